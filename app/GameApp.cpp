#include "app/GameApp.h"

#include "app/FramePacer.h"
#include "app/FrameTimes.h"
#include "app/GameBackends.h"
#include "app/RenderScale.h"
#include "app/ReplayFile.h"
#include "app/ReplayInput.h"
#include "ads/AdsConfigSource.h"
#include "content/Autoplay.h"
#include "content/Content.h"
#include "content/LevelTable.h"
#include "content/LevelsFile.h"
#include "content/Settings.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long headlessDefaultFrames = 7200; // two minutes of play: the demo reaches a level's end
// A bot stuck somewhere (a panel it has no press for) still ends: an hour at
// 60 fps, the longest run a replay file takes.
constexpr long autoplayLongestFrames = replay_file::maxFrames;
constexpr float headlessFrameSeconds = 1.0f / 60.0f;
// A stall (a debugger, a dragged window) must not become one huge step.
constexpr float longestFrameSeconds = 0.1f;

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const auto& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

// A demo plays in a directory of its own, so it never marks the player's
// tutorial as seen or touches their progress; removed when the run ends, or
// at a later start when the run was killed.
class DemoDataDirectory {
public:
    static constexpr std::string_view prefix = "brasmoor-demo-";

    DemoDataDirectory() {
        const auto parent = std::filesystem::temp_directory_path();
        engine::DataDirectory::removeLeftoverRunDirectories(parent, prefix);
        path_ = engine::DataDirectory::makeRunDirectory(parent, prefix);
    }
    ~DemoDataDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    DemoDataDirectory(const DemoDataDirectory&) = delete;
    DemoDataDirectory& operator=(const DemoDataDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::filesystem::path chooseDataDirectory(const CommandLine& line, std::optional<DemoDataDirectory>& demoDir) {
    if (!line.dataDir.empty()) return line.dataDir;
    if (!line.demo) return engine::DataDirectory::defaultPath();
    demoDir.emplace();
    return demoDir->path();
}

// Why `file` (a screenshot, a recording) could not be written, or empty when
// it can: asked before the run, so a bad path does not cost the player the
// whole run. A file made only to ask is removed again.
std::string unwritableBecause(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const bool made = fd >= 0;
    if (!made && errno == EEXIST) fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    if (made) ::unlink(file.c_str());
    return {};
}

// The window follows the stored settings, which the settings screen and
// F11 change while the game runs.
class WindowFollower {
public:
    WindowFollower(engine::SdlVideoBackend* window, const CommandLine& line)
        : window_(window), vsyncAllowed_(!line.benchFrames), modeAllowed_(line.screenshot.empty()) {}

    void follow(const engine::PrefsStore& prefs) {
        if (!window_) return;
        const content::Settings s = content::Settings::load(&prefs);
        if (modeAllowed_ && s.fullscreen != window_->fullscreen()) window_->setFullscreen(s.fullscreen);
        const bool vsync = vsyncAllowed_ && s.vsync;
        if (vsync_ != vsync) {
            window_->setVsync(vsync);
            vsync_ = vsync;
        }
    }

private:
    engine::SdlVideoBackend* window_;
    bool vsyncAllowed_, modeAllowed_;
    std::optional<bool> vsync_;
};

// Where a replay's level digests first differ from its recording's, or
// empty when they are the same.
std::string partingFrom(const std::vector<std::uint64_t>& recorded, const std::vector<std::uint64_t>& replayed) {
    auto hex = [](std::uint64_t digest) {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
        return std::string(text);
    };
    for (std::size_t i = 0; i < std::min(recorded.size(), replayed.size()); ++i)
        if (recorded[i] != replayed[i])
            return "level end " + std::to_string(i + 1) + " has digest " + hex(replayed[i]) + ", the recording " +
                   hex(recorded[i]);
    if (recorded.size() != replayed.size())
        return std::to_string(replayed.size()) + " level ends, the recording " + std::to_string(recorded.size());
    return {};
}

} // namespace

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (!line.screenshot.empty()) {
        if (const std::string problem = unwritableBecause(line.screenshot); !problem.empty()) {
            err << "brasmoor: cannot write the screenshot to " << line.screenshot << ": " << problem << "\n";
            return 2;
        }
    }
    // A broken levels file stops the game before it opens, let alone writes, any save.
    try {
        content::levelDesigns();
    } catch (const content::LevelsFileError& e) {
        err << "brasmoor: " << e.what() << "\n";
        return 1;
    }
    if (!line.record.empty()) {
        if (const std::string problem = unwritableBecause(line.record); !problem.empty()) {
            err << "brasmoor: cannot write the recording to " << line.record << ": " << problem << "\n";
            return 2;
        }
    }
    std::optional<Replay> replay;
    if (!line.replay.empty()) {
        replay_file::Decoded loaded = replay_file::load(line.replay, BRASMOOR_VERSION);
        if (!loaded.replay) {
            err << "brasmoor: " << loaded.error << "\n";
            return 2;
        }
        replay = std::move(loaded.replay);
    }
    const std::uint64_t seed = replay ? replay->seed : line.seed;
    std::optional<DemoDataDirectory> demoDir;
    const std::filesystem::path dataDir = chooseDataDirectory(line, demoDir);
    if (dataDir.empty()) {
        err << "brasmoor: cannot make a directory for the demo's saves\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        err << "brasmoor: cannot create the data directory " << dataDir << ": " << ec.message() << "\n";
        return 1;
    }
    // Before anything is saved in this run, so only a dead run's files go.
    engine::DataDirectory::removeLeftoverTemporaries(dataDir);
    auto prefs = engine::PrefsStore::open(dataDir / "prefs.sqlite");
    if (!prefs) {
        err << "brasmoor: cannot create the settings store in " << dataDir
            << " (the line above says why): free some disk space or make the directory writable,"
               " or start with --data-dir DIR to keep settings and saves elsewhere\n";
        return 1;
    }

    const content::Settings settings = content::Settings::load(prefs.get());
    engine::WindowConfig window;
    // A benchmark measures the frames, not the display's refresh.
    window.vsync = !line.benchFrames && settings.vsync;
    window.fullscreen = settings.fullscreen && line.screenshot.empty();
    window.readBack = !line.screenshot.empty();
    GameBackends backends = line.headless ? headlessBackends() : windowedBackends(window, dataDir);
    if (!backends.video) {
        err << "brasmoor: no window could be opened (see the log above); run with --headless to play without one\n";
        return 1;
    }

    const bool taped = replay || !line.record.empty();
    if (taped) backends.input = std::make_unique<DevicesShutOut>(std::move(backends.input));

    engine::Engine engine(engine::EngineConfig{seed, dataDir, 0.02f});
    engine.setPrefs(prefs.get());
    engine.setVideo(backends.video.get());
    engine.setInputBackend(backends.input.get());
    engine.setAudio(backends.audio.get());

    content::registerContent(engine);
    content::addSaveNotice(engine);
    if (!line.adsConfig.empty())
        engine.resources().getOrAdd<AdsConfigSource>(AdsConfigSource::resourceName)->baseAddress = line.adsConfig;
    // In a window the player closes the ads; the demo's viewer does it alone.
    engine.system<engine::SimulatedAdNetworks>().autoDismiss = line.demo;
    const std::string scene = replay ? replay->scene : line.scene.empty() ? content::firstScene() : line.scene;
    const auto names = content::sceneNames();
    if (std::find(names.begin(), names.end(), scene) == names.end()) {
        err << "brasmoor: no scene named '" << scene << "'; the scenes are: " << joined(names) << "\n";
        return 2;
    }
    auto report = std::make_shared<content::AutoplayReport>();
    report->print = [&out](const std::string& text) { out << "brasmoor: " << text << "\n"; };
    content::InputTape tape;
    if (replay) content::startReplay(engine, report, std::move(replay->events));
    else if (line.autoplay) content::startAutoplay(engine, report, line.record.empty() ? nullptr : &tape);
    else if (line.demo) content::startDemo(engine);
    engine.scenes().loadImmediately(scene);

    out << "brasmoor: " << backends.description << ", scene " << scene << ", data in " << dataDir.string()
        << (demoDir ? " (the demo's own, removed afterwards)" : "") << ", content from "
        << content::contentDirectory().string() << "\n";

    // A screenshot is taken at full size unless a scale is set: a busy
    // machine must not change what the picture shows.
    const std::optional<float> fixedScale =
        line.screenshot.empty() ? storedRenderScale(*prefs) : storedRenderScale(*prefs).value_or(1.0f);
    RenderScaleGovernor governor;
    if (backends.window) backends.window->setRenderScale(fixedScale.value_or(governor.scale()));

    const long frames = replay            ? static_cast<long>(replay->frames)
                        : line.benchFrames ? *line.benchFrames
                        : line.autoplay    ? std::min(line.frames.value_or(autoplayLongestFrames), autoplayLongestFrames)
                                           : line.frames.value_or(line.headless ? headlessDefaultFrames : -1);
    FrameTimes times;
    if (line.benchFrames) times.reserve(static_cast<std::size_t>(*line.benchFrames));
    const auto started = Clock::now();
    FramePacer pacer;
    WindowFollower windowFollower(backends.window, line);
    long frame = 0;
    // A benchmark's frames are the ones drawn: a paused frame left on the
    // window as it was costs next to nothing and would stand for none.
    auto counted = [&] { return line.benchFrames ? static_cast<long>(times.count()) : frame; };
    while ((frames < 0 || counted() < frames) && !engine.quitRequested() && !backends.input->quitRequested()) {
        const int rate = line.benchFrames ? 0 : (engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60);
        const float paced = line.headless ? headlessFrameSeconds : pacer.pace(rate, longestFrameSeconds);
        // A taped run steps by the same time each frame, in a window too, or
        // its replay would part from it at the first uneven frame.
        const float delta = taped ? headlessFrameSeconds : paced;
        const auto begun = Clock::now();
        const long drawnBefore = backends.window ? backends.window->framesRendered() : 0;
        engine.frame(delta);
        windowFollower.follow(*prefs);
        const double work = std::chrono::duration<double>(Clock::now() - begun).count();
        const bool drawn = !backends.window || backends.window->framesRendered() != drawnBefore;
        if (line.benchFrames && drawn) times.add(work);
        // A frame whose 3D view was kept (paused), or drawn at half size under
        // a dialog's shade, says nothing of what drawing it at the scale costs.
        if (backends.window && !fixedScale && !backends.window->viewWasHeld() && !backends.window->viewWasVeiled())
            backends.window->setRenderScale(governor.addFrame(work - backends.window->lastSwapSeconds()));
        ++frame;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    int status = 0;
    if (line.autoplay || replay) out << "brasmoor: " << report->summary() << "\n";
    if (line.autoplay && !report->allWon()) status = 1;
    // Whatever the run achieved, what it could not keep is a failure.
    if (engine.saves().anyFailed()) {
        err << "brasmoor: " << engine.saves().failures() << " save(s) failed in this run; the last: "
            << engine.saves().lastProblem() << "\n";
        status = 1;
    }
    std::vector<std::uint64_t> digests;
    for (const content::LevelResult& result : report->levels) digests.push_back(result.digest);
    if (replay) {
        if (const std::string parted = partingFrom(replay->digests, digests); !parted.empty()) {
            err << "brasmoor: the replay parted from its recording: " << parted << "\n";
            status = 1;
        } else {
            out << "brasmoor: the replay reached the recording's " << digests.size() << " level digests\n";
        }
    }
    if (!line.record.empty()) {
        const Replay recorded{BRASMOOR_VERSION, seed, scene, static_cast<std::uint32_t>(frame), std::move(tape),
                              std::move(digests)};
        if (const std::string problem = replay_file::save(line.record, recorded); !problem.empty()) {
            err << "brasmoor: " << problem << "\n";
            status = 1;
        } else {
            out << "brasmoor: the run's input is stored in " << line.record.string() << "\n";
        }
    }
    if (!line.screenshot.empty()) {
        if (backends.video->saveScreenshot(line.screenshot)) {
            out << "brasmoor: screenshot written to " << line.screenshot.string() << "\n";
        } else {
            err << "brasmoor: no screenshot: " << (line.headless ? "nothing is drawn headless" : "the frame could not be read") << "\n";
            status = 1;
        }
    }
    if (line.benchFrames) {
        out << "brasmoor: frame times: ";
        times.print(out);
        if (backends.window) out << ", render scale " << backends.window->renderScale();
        out << "\n";
    }
    out << "brasmoor: " << frame << " frames in " << seconds << " s real time, " << engine.time().time
        << " s game time, ended in scene " << engine.scenes().activeSceneName() << "\n";
    return status;
}
