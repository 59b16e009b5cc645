#include "app/GameBackends.h"

#include "app/WindowIcon.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/backend/sdl/GamepadMappings.h"
#include "platform/backend/sdl/OpenAlAudioBackend.h"
#include "platform/backend/sdl/SdlInputBackend.h"
#include "platform/backend/sdl/SdlVideoBackend.h"

GameBackends headlessBackends() {
    GameBackends b;
    b.video = std::make_unique<engine::NullVideoBackend>();
    b.input = std::make_unique<engine::ScriptedInputBackend>();
    b.audio = std::make_unique<engine::NullAudioBackend>();
    b.description = "headless";
    return b;
}

GameBackends windowedBackends(const engine::WindowConfig& config, const std::filesystem::path& dataDir) {
    GameBackends b;
    // Sound first: finding the sound card runs in a short-lived child
    // process, which is safest before the window brings its own threads.
    b.audio = engine::OpenAlAudioBackend::open();
    engine::WindowConfig withIcon = config;
    if (withIcon.iconPng.empty()) withIcon.iconPng = windowIcon();
    auto video = engine::SdlVideoBackend::create(withIcon);
    // At this point only the sound is set: input, description and `window` are still empty, so
    // test `video` first.
    if (!video) return b;
    b.description = std::string("window, ") + video->rendererName() + ", sound " + std::string(b.audio->name());
    // Taken before the move, which hands over ownership but leaves the object in place, so the
    // pointer lives as long as `video`.
    b.window = video.get();
    b.video = std::move(video);
    b.input = std::make_unique<engine::SdlInputBackend>();
    engine::addPlayersGamepadMappings(dataDir);
    return b;
}
