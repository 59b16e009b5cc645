// Every button and slider a click could work on the shipped screens is
// reached by the pad's d-pad, and by the arrow keys: the main menu, its settings, controls
// and profile screens, the level selection and its reset question, a
// level's mission card, pause (and its settings), rockets shop and end
// panels, and the tutorial's pause. The walk tries every direction from
// every button it reached, as a player would go round a screen. In play the
// pad has a button of its own for each on-screen one (Start pauses, and the
// tutorial's SKIP is on its pause panel); over a full-screen ad its back
// key does what the ad's button on show does.

#include "content/Content.h"
#include "content/Settings.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::Key;
using engine::PadButton;
using testing_support::TestWorld;

enum class Direction { Up, Down, Left, Right };
constexpr Direction directions[] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

struct Device {
    const char* name;
    std::function<void(TestWorld&, Direction)> press;
};

const Device devices[] = {
    {"Dpad",
     [](TestWorld& w, Direction d) {
         constexpr PadButton pads[] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                       PadButton::DpadRight};
         w.tapPad(pads[static_cast<int>(d)]);
         w.step();
     }},
    {"ArrowKeys",
     [](TestWorld& w, Direction d) {
         constexpr Key keys[] = {Key::Up, Key::Down, Key::Left, Key::Right};
         w.tapKey(keys[static_cast<int>(d)]);
         w.step();
     }},
};

void PrintTo(const Device& d, std::ostream* out) { *out << d.name; }

class Screens;

struct Screen {
    const char* name;
    const char* among; // a button the screen must show, to know it opened as meant
    std::function<void(Screens&)> open;
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }

class Screens : public ::testing::TestWithParam<std::tuple<Screen, Device>> {
public:
    TestWorld world;

    void SetUp() override {
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
        // Ads come in the frame they are answered, not whenever the worker runs:
        // the screen stays as it settled while the walk goes round it.
        world.engine().system<engine::SimulatedAdNetworks>().callbacksInStep = true;
    }

    bool shown(const std::string& name) { return world.engine().find(name) != nullptr; }
    void click(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* button = found ? found->getComponent<engine::Button>() : nullptr;
        ASSERT_TRUE(button && button->click()) << name;
        world.step(3);
    }
    void menu() {
        world.prefs().setInt("Tutorial", 1);
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
        world.step(3);
    }
    void levelSelection() {
        menu();
        ASSERT_TRUE(world.engine().scenes().loadImmediately("LevelSelection"));
        world.step(5);
    }
    void missionCard() {
        menu(); // the menus come along from it, as in the game
        world.prefs().setInt("CurrentLevel", 1);
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
        ASSERT_TRUE(world.stepUntil([&] { return shown("btnOk"); }, 10)) << "no mission card";
    }
    void inPlay() {
        missionCard();
        if (::testing::Test::HasFatalFailure()) return;
        click("btnOk");
        ASSERT_TRUE(world.stepUntil([&] { return !GameManager::ins->timeStop; }, 5));
        world.advance(1.5f);
    }
    void tutorial() {
        menu();
        ASSERT_TRUE(world.engine().scenes().loadImmediately("Tutorial"));
        world.advance(1);
    }

    // The buttons and sliders a click could work now: shown, interactable,
    // and the one a press at their middle reaches.
    std::set<engine::PointerHandler*> clickable() {
        auto& ui = world.engine().system<engine::UiSystem>();
        std::set<engine::PointerHandler*> found;
        const auto add = [&](engine::PointerHandler& control, bool interactable) {
            auto* rect = control.gameObject().getComponent<engine::RectTransform>();
            if (interactable && control.isActiveAndEnabled() && rect &&
                ui.handlerAt(rect->screenRect().center()) == &control)
                found.insert(&control);
        };
        for (auto* button : world.engine().findObjectsOfType<engine::Button>()) add(*button, button->interactable);
        for (auto* slider : world.engine().findObjectsOfType<engine::Slider>()) add(*slider, slider->interactable);
        return found;
    }

    engine::PointerHandler* focused() {
        auto* focus = world.engine().findObjectOfType<engine::ButtonFocus>();
        return focus ? focus->focused() : nullptr;
    }

    // From a dropped focus (the mouse moved), `path` pressed after the press
    // that shows the focus; the button focused at its end.
    engine::PointerHandler* after(const std::vector<Direction>& path) {
        pointerAt_ = pointerAt_.x == 1 ? engine::Vec2{2, 2} : engine::Vec2{1, 1};
        const engine::Vec2 at = pointerAt_;
        dynamic_cast<engine::ScriptedInputBackend&>(*world.engine().inputBackend()).queue([at](engine::InputState& s) {
            s.pointerPosition = at;
        });
        world.step();
        const Device& device = std::get<1>(GetParam());
        device.press(world, Direction::Down); // shows the focus where it starts
        for (Direction d : path) device.press(world, d);
        return focused();
    }

    // Every button the presses reach, from the first one shown.
    std::set<engine::PointerHandler*> reached() {
        std::map<engine::PointerHandler*, std::vector<Direction>> pathTo;
        engine::PointerHandler* first = after({});
        if (!first) return {};
        pathTo[first] = {};
        std::vector<engine::PointerHandler*> toTry{first};
        while (!toTry.empty()) {
            engine::PointerHandler* from = toTry.back();
            toTry.pop_back();
            for (Direction d : directions) {
                std::vector<Direction> path = pathTo[from];
                path.push_back(d);
                engine::PointerHandler* to = after(path);
                if (to && !pathTo.count(to)) {
                    pathTo[to] = path;
                    toTry.push_back(to);
                }
            }
        }
        std::set<engine::PointerHandler*> buttons;
        for (const auto& [button, path] : pathTo) buttons.insert(button);
        return buttons;
    }

    bool focusedIs(const std::string& name) {
        auto* control = focused();
        return control && control->gameObject().name() == name;
    }

private:
    engine::Vec2 pointerAt_{1, 1};
};

// The settings alone, worked from the pad.
class PadSettings : public Screens {};

TEST_P(Screens, EveryButtonAClickReachesTheKeysReachToo) {
    std::get<0>(GetParam()).open(*this);
    if (HasFatalFailure()) return;
    // Settled: the ads on it have come, and the buttons that wait for a
    // rewarded video know whether there is one.
    std::set<engine::PointerHandler*> wanted = clickable();
    for (int same = 0, i = 0; same < 3 && i < 20; ++i) {
        world.advance(1);
        const std::set<engine::PointerHandler*> now = clickable();
        same = now == wanted ? same + 1 : 0;
        wanted = now;
    }
    const char* among = std::get<0>(GetParam()).among;
    ASSERT_TRUE(std::any_of(wanted.begin(), wanted.end(),
                            [&](engine::PointerHandler* b) { return b->gameObject().name() == among; }))
        << among << " is not there to press: the screen did not open as meant";
    const std::set<engine::PointerHandler*> got = reached();
    ASSERT_EQ(clickable(), wanted) << "the screen changed during the walk";
    for (engine::PointerHandler* button : wanted)
        EXPECT_TRUE(got.count(button)) << button->gameObject().name() << " cannot be reached";
    for (engine::PointerHandler* button : got)
        EXPECT_TRUE(wanted.count(button)) << button->gameObject().name() << " has the focus but no click reaches it";
}

// The pad works a setting's slider as a mouse drags it: right and left by a
// twentieth of the range, the value kept, up and down on to the next row.
TEST_F(PadSettings, TheDpadMovesTheMusicSliderAndTheValueIsKept) {
    menu();
    click("btnSettings");
    const float before = content::Settings::load(&world.prefs()).musicVolume;
    const Device& pad = devices[0];
    for (int i = 0; i < 20 && !focusedIs("musicSlider"); ++i) pad.press(world, Direction::Down);
    ASSERT_TRUE(focusedIs("musicSlider"));
    pad.press(world, Direction::Right);
    EXPECT_NEAR(content::Settings::load(&world.prefs()).musicVolume, before + 0.05f, 1e-4f);
    pad.press(world, Direction::Left);
    pad.press(world, Direction::Left);
    EXPECT_NEAR(content::Settings::load(&world.prefs()).musicVolume, before - 0.05f, 1e-4f);
    EXPECT_TRUE(focusedIs("musicSlider")) << "left and right stay on the slider";
    world.tapPad(PadButton::A), world.step();
    EXPECT_TRUE(shown("btnCloseSettings")) << "A on a slider presses nothing";
    pad.press(world, Direction::Down);
    EXPECT_TRUE(focusedIs("soundSlider"));
}

const Screen screens[] = {
    {"MainMenu", "btnPlay", [](Screens& s) { s.menu(); }},
    {"Settings", "btnCloseSettings",
     [](Screens& s) {
         s.menu();
         s.click("btnSettings");
     }},
    {"Controls", "btnCloseControls",
     [](Screens& s) {
         s.menu();
         s.click("btnControls");
     }},
    {"Profile", "btnCloseProfile",
     [](Screens& s) {
         s.menu();
         s.click("btnProfile");
     }},
    {"LevelSelection", "btnReset", [](Screens& s) { s.levelSelection(); }},
    {"ResetQuestion", "btnResetCancel",
     [](Screens& s) {
         s.levelSelection();
         s.click("btnReset");
     }},
    {"MissionCard", "btnOk", [](Screens& s) { s.missionCard(); }},
    {"Pause", "btnResume",
     [](Screens& s) {
         s.inPlay();
         s.world.tapPad(PadButton::Start);
         s.world.step(3);
     }},
    {"PauseSettings", "btnCloseSettings",
     [](Screens& s) {
         s.inPlay();
         s.world.tapPad(PadButton::Start);
         s.world.step(3);
         s.click("btnPauseSettings");
     }},
    {"RocketsShop", "btnBuy",
     [](Screens& s) {
         s.inPlay();
         GlobalValue::setSeekerRockets(s.world.engine(), 0);
         s.world.tap("Shoot");
         s.world.step(3);
     }},
    {"LevelComplete", "btn2xCoins",
     [](Screens& s) {
         s.inPlay();
         GameManager::ins->LevelUP(0);
         ASSERT_TRUE(s.world.stepUntil([&] { return s.shown("pnlSuccess"); }, 10));
     }},
    {"LevelFailedWithItsSkip", "btnSkipLevel",
     [](Screens& s) {
         GameManager::countLevelFail = 1;
         s.inPlay();
         GameManager::ins->LevelFail(0);
         ASSERT_TRUE(s.world.stepUntil([&] { return s.shown("pnlFail"); }, 10));
         s.world.step(3);
     }},
    {"TutorialPause", "btnTutorialSkip",
     [](Screens& s) {
         s.tutorial();
         s.world.tapPad(PadButton::Start);
         s.world.step(3);
     }},
};

INSTANTIATE_TEST_SUITE_P(Shipped, Screens,
                         ::testing::Combine(::testing::ValuesIn(screens), ::testing::ValuesIn(devices)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A full-screen ad takes no focus (nothing under it runs): the back key, the
// pad's B or Escape, does what its dismissing button on show does.
struct AdButton {
    const char* name;
    bool rewarded;
    float after; // seconds shown before the press
    bool watched;
};

void PrintTo(const AdButton& a, std::ostream* out) { *out << a.name; }

class AdBack : public ::testing::TestWithParam<std::tuple<AdButton, bool>> {
protected:
    TestWorld world;
};

TEST_P(AdBack, TheBackKeyPressesTheAdsButtonOnShow) {
    const auto& [ad, pad] = GetParam();
    content::registerContent(world.engine());
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
    world.step(3);
    auto& networks = world.engine().system<engine::SimulatedAdNetworks>();
    networks.autoDismiss = false;
    networks.settings(engine::SimulatedNetwork::UnityAds).showSeconds = 3;
    bool ended = false, watched = false;
    ASSERT_TRUE(networks.showFullScreen(engine::SimulatedNetwork::UnityAds, ad.rewarded, [&](bool w) {
        ended = true;
        watched = w;
    }));
    world.advance(ad.after);
    ASSERT_FALSE(ended);
    if (pad) world.tapPad(PadButton::B);
    else world.tapKey(Key::Escape);
    world.step(2);
    EXPECT_TRUE(ended) << "the ad is still up";
    EXPECT_EQ(watched, ad.watched);
}

const AdButton adButtons[] = {
    {"InterstitialClose", false, 0.5f, true},
    {"RewardedSkipDuringItsCountdown", true, 1, false},
    {"RewardedCloseOnceEarned", true, 4, true},
};

INSTANTIATE_TEST_SUITE_P(Shipped, AdBack, ::testing::Combine(::testing::ValuesIn(adButtons), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                 (std::get<1>(info.param) ? "_PadB" : "_Escape");
                         });

} // namespace
