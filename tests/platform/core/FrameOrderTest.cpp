// One whole frame, recorded step by step, against the order Engine::frame
// states, whichever system the game happened to touch first.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Record = std::vector<std::string>;

// Stand-ins for the real systems, each at its own place in the frame. The
// physics one calls the contact callbacks from inside its step, as the real
// one does.
template <SystemOrder Place>
struct ProbeSystem : System {
    static constexpr SystemOrder frameOrder = Place;
    explicit ProbeSystem(Engine&) {}
    Record* record = nullptr;
    std::string name;
    std::function<void()> contacts;
    void onFixedStep(float) override {
        record->push_back(name + " step");
        if (contacts) contacts();
    }
    void onPoll() override { record->push_back(name + " poll"); }
    void onLateFrame() override { record->push_back(name + " late frame"); }
};
using PhysicsProbe = ProbeSystem<SystemOrder::Physics>;
using UiProbe = ProbeSystem<SystemOrder::Ui>;
using NavigationProbe = ProbeSystem<SystemOrder::Navigation>;
using DownloadsProbe = ProbeSystem<SystemOrder::Downloads>;
using RenderProbe = ProbeSystem<SystemOrder::Render>;
using AudioProbe = ProbeSystem<SystemOrder::Audio>;

struct RecordingVideo : VideoBackend {
    Record* record = nullptr;
    void render(Engine&) override { record->push_back("render"); }
    Vec2 screenSize() const override { return {1280, 720}; }
    bool saveScreenshot(const std::filesystem::path&) override { return false; }
};

struct Probe : Component {
    Record* record = nullptr;
    void onStart() override {
        record->push_back("start");
        startRoutine(waitAFrame());
        startRoutine(untilEndOfFrame());
        invokeAfter(time().fixedDeltaTime / 4, [this] { record->push_back("delayed call"); });
    }
    void onFixedUpdate() override { record->push_back("fixed update"); }
    void onUpdate() override { record->push_back("update"); }
    void onLateUpdate() override { record->push_back("late update"); }
    void onDestroy() override { record->push_back("destroyed"); }
    Routine waitAFrame() {
        co_await NextFrame{};
        record->push_back("routine");
    }
    Routine untilEndOfFrame() {
        co_await NextFrame{};
        co_await EndOfFrame{};
        record->push_back("end of frame");
    }
};

template <class S>
void touch(Engine& engine, Record& record, const char* name) {
    auto& s = engine.system<S>();
    s.record = &record;
    s.name = name;
}

// Systems are touched in `firstUse` order, then one frame of a fixed step's
// length is recorded (the frame that creates the probe starts nothing yet).
Record recordFrame(const std::vector<std::function<void(Engine&, Record&)>>& firstUse) {
    Record record;
    Engine engine;
    RecordingVideo video;
    video.record = &record;
    engine.setVideo(&video);
    for (const auto& use : firstUse) use(engine, record);
    auto& object = engine.createObject("probe");
    auto& probe = object.addComponent<Probe>();
    probe.record = &record;
    engine.system<PhysicsProbe>().contacts = [&] { record.push_back("contacts"); };
    // Started in the first frame, so its fixed update first runs in the second.
    engine.frame(engine.time().fixedDeltaTime / 2);
    engine.destroy(object, engine.time().fixedDeltaTime);
    record.clear();
    engine.frame(engine.time().fixedDeltaTime);
    return record;
}

} // namespace

TEST(FrameOrder, AWholeFrameRunsInTheStatedOrderWhateverWasTouchedFirst) {
    const std::vector<std::function<void(Engine&, Record&)>> uses = {
        [](Engine& e, Record& r) { touch<PhysicsProbe>(e, r, "physics"); },
        [](Engine& e, Record& r) { touch<UiProbe>(e, r, "ui"); },
        [](Engine& e, Record& r) { touch<NavigationProbe>(e, r, "navigation"); },
        [](Engine& e, Record& r) { touch<DownloadsProbe>(e, r, "downloads"); },
        [](Engine& e, Record& r) { touch<RenderProbe>(e, r, "render lists"); },
        [](Engine& e, Record& r) { touch<AudioProbe>(e, r, "audio"); },
    };
    const Record expected = {
        // fixed steps: components, then each system, physics with its contacts
        "fixed update", "physics step", "contacts", "ui step", "navigation step", "downloads step", "render lists step",
        "audio step", "update",
        // finished work, then due routines, then delayed calls
        "physics poll", "ui poll", "navigation poll", "downloads poll", "render lists poll", "audio poll", "routine",
        "delayed call", "late update", "physics late frame", "ui late frame", "navigation late frame",
        "downloads late frame", "render lists late frame", "audio late frame", "render", "end of frame",
        "destroyed", // end of frame: routines, then removals
    };
    auto reversed = uses;
    std::reverse(reversed.begin(), reversed.end());
    auto shuffled = uses;
    std::swap(shuffled[0], shuffled[4]);
    std::swap(shuffled[1], shuffled[3]);

    const struct Case {
        const char* name;
        const std::vector<std::function<void(Engine&, Record&)>>& firstUse;
    } cases[] = {{"in frame order", uses}, {"reversed", reversed}, {"shuffled", shuffled}};
    for (const auto& c : cases) EXPECT_EQ(recordFrame(c.firstUse), expected) << c.name;
}
