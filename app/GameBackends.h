#pragma once
// The devices the game runs on: a window, its input and a sound device, or
// the headless stand-ins of the demo and the tests.

#include "platform/audio/AudioBackend.h"
#include "platform/backend/sdl/WindowConfig.h"
#include "platform/core/Backends.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class SdlVideoBackend;
}

struct GameBackends {
    std::unique_ptr<engine::VideoBackend> video;
    std::unique_ptr<engine::InputBackend> input;
    std::unique_ptr<engine::AudioBackend> audio;
    std::string description;                   // what was chosen, for the player
    engine::SdlVideoBackend* window = nullptr; // the video backend when it is a window
};

GameBackends headlessBackends();
// Empty video when no window could be opened (the reason is logged).
// The data directory's gamecontrollerdb.txt adds the player's own pad mappings.
GameBackends windowedBackends(const engine::WindowConfig& config, const std::filesystem::path& dataDir = {});
