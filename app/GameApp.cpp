#include "app/GameApp.h"

#include "app/FramePacer.h"
#include "app/FrameTimes.h"
#include "app/GameBackends.h"
#include "app/RenderScale.h"
#include "app/ReplayFile.h"
#include "app/ReplayInput.h"
#include "ads/AdsConfigSource.h"
#include "content/Autoplay.h"
#include "content/BalanceTable.h"
#include "content/Content.h"
#include "content/LevelTable.h"
#include "content/LevelsFile.h"
#include "content/Settings.h"
#include "game/play/GlobalValue.h"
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
#include <sstream>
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

// Everything a run holds from its start to its last line.
struct GameRun::State {
    CommandLine line;
    std::ostream& out;
    std::ostream& err;
    std::optional<Replay> replay;
    std::uint64_t seed = 0;
    std::optional<DemoDataDirectory> demoDir;
    std::filesystem::path dataDir;
    std::unique_ptr<engine::PrefsStore> prefs;
    GameBackends backends;
    bool taped = false;
    std::optional<engine::Engine> engine;
    std::shared_ptr<content::AutoplayReport> report = std::make_shared<content::AutoplayReport>();
    content::InputTape tape;
    std::string scene;
    std::optional<float> fixedScale;
    RenderScaleGovernor governor;
    long frames = 0;
    FrameTimes times;
    Clock::time_point started, ended;
    FramePacer pacer;
    std::optional<WindowFollower> windowFollower;
    long frame = 0;

    State(const CommandLine& l, std::ostream& o, std::ostream& e) : line(l), out(o), err(e) {}

    // A benchmark's frames are the ones drawn: a paused frame left on the
    // window as it was costs next to nothing and would stand for none.
    long counted() const { return line.benchFrames ? static_cast<long>(times.count()) : frame; }

    // The steps of a start, in order (GameRun::start). Each says on `err` why
    // the run cannot go on and returns the exit status; 0 goes on.
    int loadReplay();
    int openDataDirectory();
    int openBackends();
    int startEngine();
    int chooseScene();
    int startPlaying();
    int planFrames();
    // The closing lines (GameRun::finish); each returns 0, or 1 for a failure.
    int tellOutcome();
    int checkTape();
    int saveScreenshot();
    int tellTimes();
};

GameRun::GameRun(std::unique_ptr<State> state) : s_(std::move(state)) {}
GameRun::~GameRun() = default;

namespace {

// What the command line names that cannot be used, before anything of the
// run is made: the exit status (0: none).
int refusedBeforeTheRun(const CommandLine& line, std::ostream& err) {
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
    return 0;
}

} // namespace

int GameRun::State::loadReplay() {
    if (!line.replay.empty()) {
        replay_file::Decoded loaded = replay_file::load(line.replay, BRASMOOR_VERSION);
        if (!loaded.replay) {
            err << "brasmoor: " << loaded.error << "\n";
            return 2;
        }
        replay = std::move(loaded.replay);
    }
    seed = replay ? replay->seed : line.seed;
    taped = replay || !line.record.empty();
    return 0;
}

int GameRun::State::openDataDirectory() {
    dataDir = chooseDataDirectory(line, demoDir);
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
    prefs = engine::PrefsStore::open(dataDir / "prefs.sqlite");
    if (!prefs) {
        err << "brasmoor: cannot create the settings store in " << dataDir
            << " (the line above says why): free some disk space or make the directory writable,"
               " or start with --data-dir DIR to keep settings and saves elsewhere\n";
        return 1;
    }
    return 0;
}

int GameRun::State::openBackends() {
    const content::Settings settings = content::Settings::load(prefs.get());
    engine::WindowConfig window;
    // A benchmark measures the frames, not the display's refresh.
    window.vsync = !line.benchFrames && settings.vsync;
    window.fullscreen = settings.fullscreen && line.screenshot.empty();
    window.readBack = !line.screenshot.empty();
    backends = line.headless ? headlessBackends() : windowedBackends(window, dataDir);
    if (!backends.video) {
        err << "brasmoor: no window could be opened (see the log above); run with --headless to play without one\n";
        return 1;
    }
    if (taped) backends.input = std::make_unique<DevicesShutOut>(std::move(backends.input));
    return 0;
}

int GameRun::State::startEngine() {
    engine::Engine& e = engine.emplace(engine::EngineConfig{seed, dataDir, 0.02f});
    e.setPrefs(prefs.get());
    e.setVideo(backends.video.get());
    e.setInputBackend(backends.input.get());
    e.setAudio(backends.audio.get());
    content::registerContent(e);
    content::addSaveNotice(e);
    if (!line.adsConfig.empty())
        e.resources().getOrAdd<AdsConfigSource>(AdsConfigSource::resourceName)->baseAddress = line.adsConfig;
    // In a window the player closes the ads; the demo's viewer does it alone.
    e.system<engine::SimulatedAdNetworks>().autoDismiss = line.demo;
    return 0;
}

int GameRun::State::chooseScene() {
    scene = replay           ? replay->scene
        : line.level         ? std::string("MainScene")
        : line.scene.empty() ? content::firstScene()
                             : line.scene;
    const auto names = content::sceneNames();
    if (std::find(names.begin(), names.end(), scene) == names.end()) {
        // A replay's scene comes from its file.
        err << "brasmoor: no scene named '" << engine::escapeControls(scene) << "'; the scenes are: " << joined(names)
            << "\n";
        return 2;
    }
    if (line.level) {
        if (*line.level > content::levelCount()) {
            err << "brasmoor: there is no level " << *line.level << "; the game has " << content::levelCount() << "\n";
            return 2;
        }
        GlobalValue::setCurrentLevel(*engine, *line.level);
    }
    return 0;
}

// Who plays (the tape, the bot, the demo or the player), from the first scene on.
int GameRun::State::startPlaying() {
    report->print = [this](const std::string& text) { out << "brasmoor: " << text << "\n"; };
    if (replay) content::startReplay(*engine, report, std::move(replay->events));
    else if (line.autoplay)
        content::startAutoplay(*engine, report, line.record.empty() ? nullptr : &tape,
                               content::DemoHands{line.person, line.ads, seed}, line.level.has_value());
    else if (line.demo) content::startDemo(*engine);
    engine->scenes().loadImmediately(scene);
    out << "brasmoor: " << backends.description << ", scene " << scene << ", data in " << dataDir.string()
        << (demoDir ? " (the demo's own, removed afterwards)" : "") << ", content from "
        << content::contentDirectory().string() << "\n";
    return 0;
}

int GameRun::State::planFrames() {
    // A screenshot is taken at full size unless a scale is set: a busy
    // machine must not change what the picture shows.
    fixedScale = line.screenshot.empty() ? storedRenderScale(*prefs) : storedRenderScale(*prefs).value_or(1.0f);
    if (backends.window) {
        governor = RenderScaleGovernor(backends.window->scaledViewIsCopied(), backends.window->smallestRenderScale());
        backends.window->setRenderScale(fixedScale.value_or(governor.scale()));
    }
    frames = replay        ? static_cast<long>(replay->frames)
        : line.benchFrames ? *line.benchFrames
        : line.autoplay    ? std::min(line.frames.value_or(autoplayLongestFrames), autoplayLongestFrames)
                           : line.frames.value_or(line.headless ? headlessDefaultFrames : -1);
    if (line.benchFrames) times.reserve(static_cast<std::size_t>(*line.benchFrames));
    started = Clock::now();
    windowFollower.emplace(backends.window, line);
    return 0;
}

std::unique_ptr<GameRun> GameRun::start(const CommandLine& line, std::ostream& out, std::ostream& err, int& status) {
    status = refusedBeforeTheRun(line, err);
    if (status != 0) return nullptr;
    auto run = std::make_unique<State>(line, out, err);
    for (const auto step : {&State::loadReplay, &State::openDataDirectory, &State::openBackends, &State::startEngine,
                            &State::chooseScene, &State::startPlaying, &State::planFrames}) {
        status = ((*run).*step)();
        if (status != 0) return nullptr;
    }
    return std::unique_ptr<GameRun>(new GameRun(std::move(run)));
}

bool GameRun::frame(bool paced) {
    State& s = *s_;
    engine::Engine& engine = *s.engine;
    if ((s.frames >= 0 && s.counted() >= s.frames) || engine.quitRequested() || s.backends.input->quitRequested())
        return false;
    const CommandLine& line = s.line;
    const int rate =
        !paced || line.benchFrames ? 0 : (engine.time().targetFrameRate > 0 ? engine.time().targetFrameRate : 60);
    const float since = line.headless ? headlessFrameSeconds : s.pacer.pace(rate, longestFrameSeconds);
    // A taped run steps by the same time each frame, in a window too, or
    // its replay would part from it at the first uneven frame. So does the
    // bot: it then plays the same game at any frame rate (a browser's frames
    // come as the machine allows, 20-40 ms on a busy one).
    const float delta = s.taped || line.autoplay ? headlessFrameSeconds : since;
    const auto begun = Clock::now();
    const long drawnBefore = s.backends.window ? s.backends.window->framesRendered() : 0;
    engine.frame(delta);
    s.windowFollower->follow(*s.prefs);
    const double work = std::chrono::duration<double>(Clock::now() - begun).count();
    const bool drawn = !s.backends.window || s.backends.window->framesRendered() != drawnBefore;
    if (line.benchFrames && drawn) s.times.add(work);
    // A frame whose 3D view was kept (paused), or drawn at half size under
    // a dialog's shade, says nothing of what drawing it at the scale costs.
    if (s.backends.window && !s.fixedScale && !s.backends.window->viewWasHeld() &&
        !s.backends.window->viewWasVeiled()) {
        const float scale = s.governor.addFrame(work - s.backends.window->lastSwapSeconds());
        if (scale != s.backends.window->renderScale()) engine::Log::debug("Video: render scale {:.2f}", scale);
        s.backends.window->setRenderScale(scale);
    }
    ++s.frame;
    return true;
}

engine::Engine& GameRun::engine() { return *s_->engine; }

const content::AutoplayReport& GameRun::report() const { return *s_->report; }

long GameRun::framesDrawn() const { return s_->backends.window ? s_->backends.window->framesRendered() : s_->frame; }

int GameRun::State::tellOutcome() {
    int status = 0;
    if (line.autoplay || replay) out << "brasmoor: " << report->summary() << "\n";
    if (line.autoplay && !(line.level ? report->wonLevel(*line.level) : report->allWon())) status = 1;
    // Whatever the run achieved, what it could not keep is a failure.
    if (engine->saves().anyFailed()) {
        err << "brasmoor: " << engine->saves().failures()
            << " save(s) failed in this run; the last: " << engine->saves().lastProblem() << "\n";
        status = 1;
    }
    return status;
}

int GameRun::State::checkTape() {
    std::vector<std::uint64_t> digests;
    for (const content::LevelResult& result : report->levels) digests.push_back(result.digest);
    if (replay) {
        if (const std::string parted = partingFrom(replay->digests, digests); !parted.empty()) {
            err << "brasmoor: the replay parted from its recording: " << parted << "\n";
            return 1;
        }
        out << "brasmoor: the replay reached the recording's " << digests.size() << " level digests\n";
    }
    if (!line.record.empty()) {
        const Replay recorded{BRASMOOR_VERSION,  seed, scene, static_cast<std::uint32_t>(frame), std::move(tape),
                              std::move(digests)};
        if (const std::string problem = replay_file::save(line.record, recorded); !problem.empty()) {
            err << "brasmoor: " << problem << "\n";
            return 1;
        }
        out << "brasmoor: the run's input is stored in " << line.record.string() << "\n";
    }
    return 0;
}

int GameRun::State::saveScreenshot() {
    if (line.screenshot.empty()) return 0;
    if (!backends.video->saveScreenshot(line.screenshot)) {
        err << "brasmoor: no screenshot: "
            << (line.headless ? "nothing is drawn headless" : "the frame could not be read") << "\n";
        return 1;
    }
    out << "brasmoor: screenshot written to " << line.screenshot.string() << "\n";
    return 0;
}

int GameRun::State::tellTimes() {
    if (line.benchFrames) {
        out << "brasmoor: frame times: ";
        times.print(out);
        if (backends.window) out << ", render scale " << backends.window->renderScale();
        out << "\n";
    }
    const double seconds = std::chrono::duration<double>(ended - started).count();
    out << "brasmoor: " << frame << " frames in " << seconds << " s real time, " << engine->time().time
        << " s game time, ended in scene " << engine->scenes().activeSceneName() << "\n";
    return 0;
}

int GameRun::finish() {
    s_->ended = Clock::now();
    // Every closing line is told, whichever fails: the status is the worst.
    int status = 0;
    for (const auto step : {&State::tellOutcome, &State::checkTape, &State::saveScreenshot, &State::tellTimes})
        status = std::max(status, ((*s_).*step)());
    return status;
}

namespace {

// One person run per seed and level, each from fresh saves, summed up in a
// table with the goals each level must meet.
int runSeedTable(const CommandLine& line, std::ostream& out, std::ostream& err) {
    try {
        content::levelDesigns();
    } catch (const content::LevelsFileError& e) {
        err << "brasmoor: " << e.what() << "\n";
        return 1;
    }
    const int levels = content::levelCount();
    if (line.level && *line.level > levels) {
        err << "brasmoor: there is no level " << *line.level << "; the game has " << levels << "\n";
        return 2;
    }
    content::BalanceTable table;
    for (std::uint64_t seed = line.seeds->first; seed <= line.seeds->second; ++seed) {
        for (int level = line.level.value_or(1); level <= line.level.value_or(levels); ++level) {
            CommandLine one = line;
            one.seeds.reset();
            one.seed = seed;
            one.level = level;
            std::ostringstream quiet;
            int status = 0;
            auto run = GameRun::start(one, quiet, err, status);
            if (!run) return status;
            while (run->frame(true)) {}
            if (run->finish() > 1) return 2;
            table.add(level, seed, run->report().levels);
        }
    }
    table.print(out);
    return table.goalsMet() ? 0 : 1;
}

} // namespace

int runGame(const CommandLine& line, std::ostream& out, std::ostream& err) {
    if (line.seeds) return runSeedTable(line, out, err);
    int status = 0;
    auto run = GameRun::start(line, out, err, status);
    if (!run) return status;
    while (run->frame(true)) {}
    return run->finish();
}
