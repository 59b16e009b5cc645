#include "content/Demo.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <string>
#include <utility>

namespace content {
namespace {

// Plays the game the way a first-time player would: through the menus and
// the tutorial card to the level selection, into the first level, a look
// around, a pause, and on to the end panel, then again. It presses the same
// buttons a player presses and steers with the same virtual sticks.
class DemoPlayer : public engine::Component {
public:
    void onStart() override { startRoutine(play()); }

    void onUpdate() override {
        // A slow sweep of the view, as a player scanning the sky would.
        const float t = time().unscaledTime;
        engine().input().setVirtualAxis("Mouse X", 0.35f * std::sin(t * 0.6f));
    }

private:
    engine::Button* activeButton(const std::string& name) {
        engine::GameObject* object = engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->interactable ? button : nullptr;
    }

    // Waits for the button to be on screen, lets the player read for a
    // moment, then presses it.
    engine::Routine press(std::string name, float readSeconds) {
        // A named wait: g++ 12 destroys the captures of a temporary one twice.
        engine::WaitUntil shown{[this, name] { return activeButton(name) != nullptr; }};
        co_await std::move(shown);
        co_await engine::WaitRealSeconds{readSeconds};
        if (engine::Button* button = activeButton(name)) {
            engine::Log::info("Demo: pressing " + name);
            button->click();
        }
    }

    engine::Routine play() {
        for (;;) {
            co_await press("btnPlay", 1.5f);
            if (engine().scenes().activeSceneName() != "LevelSelection") co_await press("btnGotIt", 2.0f);
            co_await press("1", 1.5f);
            engine::WaitUntil inLevel{[this] { return engine().scenes().activeSceneName() == "MainScene"; }};
            co_await std::move(inLevel);
            co_await press("btnOk", 4.0f);
            co_await press("btnPause", 3.0f);
            co_await press("btnResume", 1.5f);
            co_await press("btnRestart", 2.0f); // the failure panel's retry, once the clock runs out
            co_await press("btnOk", 4.0f);
            co_await press("btnMainMenu", 2.0f);
        }
    }
};

} // namespace

void addDemoPlayer(engine::Engine& engine) {
    auto& object = engine.createObject("DemoPlayer");
    object.addComponent<DemoPlayer>();
    engine.keepAcrossLoads(object);
    engine::Log::info("Demo: the scripted player is at the controls");
}

} // namespace content
