#pragma once
// The HUD's cue layer of a level: the CueBoard that works the cues out and
// the CueHud that draws them on the HUD canvas, with their pictures, texts
// and sounds, wired to the player's view and weapons.

namespace engine {
class Engine;
class GameObject;
} // namespace engine

class CueBoard;

namespace content {

struct PlayerRig;

CueBoard& addCueLayer(engine::Engine& engine, engine::GameObject& hudCanvas, const PlayerRig& rig);

} // namespace content
