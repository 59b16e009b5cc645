/*
 * Builds the engine, its prefs store and its scripted input for a test, and drives them frame by
 * frame. The engine is given plain pointers to the store, video and input, so the store is
 * detached or the engine destroyed before the store goes away. Time moves only through step(), on
 * which the waiting and tapping helpers are built.
 */
#include "tests/support/TestWorld.h"

#include "platform/store/PrefsStore.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brasmoor-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

LogCapture::LogCapture() {
    // The sink holds this, so the capture must stay in place until its destructor restores the
    // previous sink. Nested captures have to end in reverse order. Both vectors grow together, so
    // one index gives a line and its level.
    previous_ = engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
        lines_.emplace_back(line);
        levels_.push_back(level);
    });
}

LogCapture::~LogCapture() { engine::Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, so a fragment that occurs twice in one line counts once.
std::size_t LogCapture::count(std::string_view fragment) const {
    std::size_t n = 0;
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

int LogCapture::count(engine::LogLevel level) const {
    int n = 0;
    for (engine::LogLevel l : levels_) n += l == level;
    return n;
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == engine::LogLevel::Error) found.push_back(lines_[i]);
    return found;
}

TestWorld::TestWorld(std::uint64_t seed) : seed_(seed) { startEngine(); }

TestWorld::~TestWorld() { engine_.reset(); }

void TestWorld::startEngine() {
    engine::EngineConfig config;
    config.seed = seed_;
    config.dataDirectory = dataDir_.path();
    engine_ = std::make_unique<engine::Engine>(config);
    engine_->setVideo(&video_);
    engine_->setInputBackend(&input_);
    reopenPrefs();
}

void TestWorld::restart() {
    // The engine goes first because it still points at the store.
    engine_.reset();
    prefs_.reset();
    startEngine();
}

void TestWorld::reopenPrefs() {
    // Detaches the store before destroying it, and destroys it before opening the same file again.
    engine_->setPrefs(nullptr);
    prefs_.reset();
    prefs_ = engine::PrefsStore::open(dataDir_.path() / "prefs.sqlite");
    if (!prefs_) throw std::runtime_error("cannot open the test PrefsStore");
    engine_->setPrefs(prefs_.get());
}

void TestWorld::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame(frameSeconds);
}

void TestWorld::advance(float seconds) {
    // Stopping half a frame early absorbs float rounding. For one second from time 0 the end is
    // about 0.9917: 59 frames reach 0.9833, so a 60th runs, and no 61st.
    const float end = engine_->time().unscaledTime + seconds - frameSeconds * 0.5f;
    while (engine_->time().unscaledTime < end) step();
}

bool TestWorld::stepUntil(const std::function<bool()>& condition, float maxSeconds) {
    const float end = engine_->time().unscaledTime + maxSeconds;
    // Tested before the first frame, so a condition that already holds costs no time.
    while (!condition()) {
        if (engine_->time().unscaledTime >= end) return false;
        step();
    }
    return true;
}

void TestWorld::tap(const std::string& button) {
    press(button);
    step();
    release(button);
}

void TestWorld::pressKey(engine::Key key) {
    // The change is queued, not applied here, so the key is captured by value.
    input_.queue([key](engine::InputState& s) { s.setKey(key, true); });
}

void TestWorld::releaseKey(engine::Key key) {
    input_.queue([key](engine::InputState& s) { s.setKey(key, false); });
}

void TestWorld::tapKey(engine::Key key) {
    pressKey(key);
    step();
    releaseKey(key);
}

void TestWorld::tapPad(engine::PadButton button) {
    // The press is queued before the step and the release after it, so the release waits for a
    // later frame.
    input_.queue([button](engine::InputState& s) { s.setPadButton(button, true); });
    step();
    input_.queue([button](engine::InputState& s) { s.setPadButton(button, false); });
}

} // namespace testing_support
