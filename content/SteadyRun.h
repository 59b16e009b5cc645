#pragma once
// What a bot or replay run shuts out so that its outcome depends on its seed
// and its input alone: the player's look settings (the bot plays with the
// defaults, the store left as it is), the ad configuration (the shipped
// document, whatever the stored server or --ads-config say, so a server that
// is up, down or slow changes nothing) and the moment an ad network's answer
// reaches the game (within the frame that asked, not whenever its thread ran).

namespace engine {
class Engine;
}

namespace content {

void shutOutTheOutside(engine::Engine& engine);

} // namespace content
