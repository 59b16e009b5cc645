#include "content/Demo.h"

#include "game/play/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace content {
namespace {

// Plays the game the way a first-time player would: through the menus and
// the tutorial (its welcome read, then skipped) to the level selection, into
// the first level, a look around, a pause, and on to the end panel; a retry,
// then back to the menu.
// It presses the same buttons a player presses and steers with the same
// virtual sticks.
//
// It has no script to follow from the start: each move comes from what is on
// screen, so it takes over wherever a run begins (a level started directly
// gets its instruction dismissed and is played).
class DemoPlayer : public engine::Component {
public:
    void onStart() override { startRoutine(play()); }

    void onUpdate() override {
        // A slow sweep of the view, as a player scanning the sky would.
        const float t = time().unscaledTime;
        engine().input().setVirtualAxis("Mouse X", 0.35f * std::sin(t * 0.6f));
    }

private:
    struct Move {
        const char* button;
        float readSeconds; // real time: the game may be crawling under a panel
    };

    static constexpr int attemptsPerVisit = 2; // the first try and one retry

    engine::Ref<GameManager> level_; // the attempt being played
    int attempts_ = 0;               // of the level, since it was entered
    bool paused_ = false;            // in this attempt

    engine::Button* activeButton(const std::string& name) {
        engine::GameObject* object = engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->interactable ? button : nullptr;
    }

    // A new controller is a new attempt: the scene was entered or reloaded.
    void noteAttempt() {
        if (!GameManager::ins) {
            attempts_ = 0;
            level_.reset();
        } else if (level_.get() != GameManager::ins) {
            level_ = *GameManager::ins;
            ++attempts_;
            paused_ = false;
        }
    }

    // The next button to press, from what is on screen: a panel over the
    // level comes before the level under it. Nothing while there is only
    // something to watch (a loading screen, a fly-over, the level's clock).
    std::optional<Move> nextMove() {
        static constexpr Move screens[] = {
            {"btnPlay", 1.5f},   // main menu
            {"btnSkipTutorial", 6.0f}, // the tutorial: its welcome read, the drills skipped
            {"1", 1.5f},         // level selection: the first level
            {"btnOk", 4.0f},     // the level's instruction
            {"btnResume", 1.5f}, // the pause panel
        };
        for (const Move& move : screens)
            if (activeButton(move.button)) return move;
        if (engine().find("pnlFail"))
            return Move{attempts_ < attemptsPerVisit ? "btnRestart" : "btnMainMenu", 2.0f};
        if (!paused_ && activeButton("btnPause")) return Move{"btnPause", 3.0f};
        return std::nullopt;
    }

    engine::Routine play() {
        for (;;) {
            noteAttempt();
            const std::optional<Move> move = nextMove();
            if (move) {
                co_await engine::WaitRealSeconds{move->readSeconds};
                // Look again: a panel may have come up, or gone, while reading.
                const std::optional<Move> still = nextMove();
                engine::Button* button = still && std::string_view(still->button) == move->button
                                             ? activeButton(move->button)
                                             : nullptr;
                if (button) {
                    engine::Log::info(std::string("Demo: pressing ") + move->button);
                    if (std::string(move->button) == "btnPause") paused_ = true;
                    button->click();
                }
            }
            // A scene asked for by a press is switched to at the end of the frame.
            co_await engine::NextFrame{};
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
