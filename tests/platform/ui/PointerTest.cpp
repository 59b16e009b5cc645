// The pointer events that widgets and the on-screen touch controls build on:
// one handler owns a pointer from press to release, each finger on its own,
// and a press that can no longer end normally is ended without a click.
#include "platform/ui/PointerHandler.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Writes what it receives into a log the test owns.
struct Recorder : PointerHandler {
    std::vector<std::string>* log = nullptr;
    void note(const char* what, const PointerEvent& e, const char* extra = "") {
        log->push_back(std::string(what) + " " + std::to_string(e.pointerId) + " " + std::to_string(int(e.position.x)) +
                       "," + std::to_string(int(e.position.y)) + extra);
    }
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onPointerDrag(const PointerEvent& e) override {
        note("drag", e,
             (" d" + std::to_string(int(e.delta.x)) + " from " + std::to_string(int(e.pressPosition.x))).c_str());
    }
    void onPointerUp(const PointerEvent& e, bool over) override { note("up", e, over ? " over" : " away"); }
};

struct PointerWorld : testing::Test {
    std::vector<std::string> log;
    NullVideoBackend video{{2560, 1440}}; // canvas units are two pixels
    TestWorld world;
    ui_test::UiWorld uiWorld{world};
    ui_test::UiWorld* ui = &uiWorld;
    Recorder* stick = nullptr;

    void SetUp() override {
        world.engine().setVideo(&video);
        Image& area = ui->image("Stick", {0, 0}, {400, 400});
        stick = &area.gameObject().addComponent<Recorder>();
        stick->log = &log;
    }
};

TEST_F(PointerWorld, OneHandlerFollowsThePointerFromPressToRelease) {
    ui->mouseDown({100, 200});
    ui->mouseMove({100, 200}); // no movement, no drag
    ui->mouseMove({300, 200});
    ui->mouseMove({2000, 200}); // far outside, still this handler's
    ui->mouseUp({2000, 200});
    EXPECT_EQ(log,
              (std::vector<std::string>{"down -1 50,100", "drag -1 150,100 d100 from 50",
                                        "drag -1 1000,100 d850 from 50", "up -1 1000,100 away"}));
}

TEST_F(PointerWorld, EachFingerIsItsOwnPointer) {
    Image& fire = ui->image("Fire", {1000, 0}, {200, 200});
    auto& fireButton = fire.gameObject().addComponent<Recorder>();
    std::vector<std::string> fireLog;
    fireButton.log = &fireLog;
    ui->touchDown(7, {100, 100});
    ui->touchDown(8, {2100, 100});
    ui->touchMove(7, {140, 100});
    ui->touchUp(8, {2100, 100});
    ui->touchUp(7, {140, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"down 7 50,50", "drag 7 70,50 d20 from 50", "up 7 70,50 over"}));
    EXPECT_EQ(fireLog, (std::vector<std::string>{"down 8 1050,50", "up 8 1050,50 over"}));
}

TEST_F(PointerWorld, APressThatCannotEndNormallyEndsAway) {
    ui->mouseDown({100, 100});
    ui->lockPointer(true); // mouse look takes the pointer
    ui->lockPointer(false);
    ui->touchDown(3, {200, 200});
    ui->touchLost(3);
    ui->touchLost(3);
    EXPECT_EQ(log,
              (std::vector<std::string>{"down -1 50,50", "up -1 50,50 away", "down 3 100,100", "up 3 100,100 away"}));
}

TEST_F(PointerWorld, AHandlerDisabledMidPressHearsNoMoreOfIt) {
    ui->touchDown(1, {100, 100});
    stick->setEnabled(false);
    ui->touchMove(1, {200, 100});
    stick->setEnabled(true);
    ui->touchMove(1, {300, 100});
    ui->touchUp(1, {300, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 50,50"}));
}

TEST_F(PointerWorld, NothingIsPressedWhereThereIsNoUiOrWhileLocked) {
    ui->mouseClick({1500, 1000});
    ui->lockPointer(true);
    ui->mouseClick({100, 100});
    EXPECT_TRUE(log.empty());
}

} // namespace
