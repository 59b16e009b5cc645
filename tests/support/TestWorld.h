#pragma once
// A headless world for tests: the real engine with null backends, a fixed
// frame step (1/60 s of real time), a seeded random source, a temporary data
// directory with a real PrefsStore in it, captured log lines and scripted input.

#include "platform/backend/null/NullBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PrefsStore;
}

namespace testing_support {

// Creates a fresh directory under the system's temporary folder and removes it again.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Collects every log line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    // Lines written at exactly this level.
    int count(engine::LogLevel level) const;
    std::vector<std::string> errors() const;
    void clear() { lines_.clear(), levels_.clear(); }

private:
    std::vector<std::string> lines_;
    std::vector<engine::LogLevel> levels_;
    engine::Log::Sink previous_;
};

class TestWorld {
public:
    static constexpr float frameSeconds = 1.0f / 60.0f;

    explicit TestWorld(std::uint64_t seed = 1);
    ~TestWorld();

    engine::Engine& engine() { return *engine_; }
    engine::Time& time() { return engine_->time(); }
    engine::PrefsStore& prefs() { return *prefs_; }
    const std::filesystem::path& dataDir() const { return dataDir_.path(); }
    LogCapture& log() { return log_; }
    const engine::NullVideoBackend& video() const { return video_; }

    engine::GameObject& create(std::string name, engine::Transform* parent = nullptr) {
        return engine_->createObject(std::move(name), parent);
    }

    void step(int frames = 1);
    // Runs frames until `seconds` of real time have passed.
    void advance(float seconds);
    // Runs frames until the condition holds or `maxSeconds` of real time pass; returns whether it held.
    bool stepUntil(const std::function<bool()>& condition, float maxSeconds = 60);

    // Scripted input, seen from the next frame on.
    void press(const std::string& button) { engine_->input().setVirtualButton(button, true); }
    void release(const std::string& button) { engine_->input().setVirtualButton(button, false); }
    void axis(const std::string& name, float value) { engine_->input().setVirtualAxis(name, value); }
    // Held for exactly one frame.
    void tap(const std::string& button);
    void pressKey(engine::Key key);
    void releaseKey(engine::Key key);
    void tapKey(engine::Key key);
    void tapPad(engine::PadButton button);

    // Rebuilds the PrefsStore from its file, as a restart of the game would.
    void reopenPrefs();
    // Ends this run and starts the next one on the same data directory: a new
    // engine (scenes, resources and objects gone) over the store reopened from
    // its file. References into the old engine are dangling afterwards.
    void restart();

private:
    void startEngine();

    std::uint64_t seed_;
    TempDir dataDir_;
    LogCapture log_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    engine::NullVideoBackend video_;
    engine::ScriptedInputBackend input_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testing_support
