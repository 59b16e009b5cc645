#pragma once
// The demo's scripted player: a long-lived object that presses whatever
// button the screen in front of it calls for, and works the virtual sticks,
// the way a player's fingers would; so it plays on from any scene.

#include "content/InputTape.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Engine;
class GameObject;
} // namespace engine

class GameManager;
class RPG;

namespace content {

struct AutoplayReport;

// How long the scripted player stays: the demo's short tour (the first
// level, a pause, a retry, back to the menu), every level in turn until
// the last is won or one is lost on its retries too, or the one level it
// was started in, until won or lost on its retries.
enum class DemoRun { Tour, EveryLevel, OneLevel };

// Whose hands are on the controls in a level: the scripted gunner, which
// reads where the targets are from the scene, or the person bot, which
// sees only the screen and has a person's limits (PersonBrain). The person
// watches a rewarded video only when `ads` allows it.
struct DemoHands {
    bool person = false;
    bool ads = false;
    std::uint64_t seed = 1; // the person's own hand wanders by this seed
};

void addDemoPlayer(engine::Engine& engine, DemoRun run = DemoRun::Tour, InputTape* record = nullptr,
                   DemoHands hands = {});

// The scripted player's fingers: everything it does to the game goes through
// here, onto the virtual input layer and the on-screen buttons, and onto the
// tape when one is recording.
class Hand {
public:
    explicit Hand(InputTape* tape = nullptr) : tape_(tape) {}
    void setButton(engine::Engine& engine, const std::string& name, bool held);
    void setAxis(engine::Engine& engine, const std::string& name, float value);
    void press(engine::Engine& engine, engine::Button& button, const std::string& name);

private:
    void note(engine::Engine& engine, InputEvent::Kind kind, const std::string& name, float value);
    InputTape* tape_;
};

// The demo's trigger finger: each frame it turns the view towards the
// nearest living target with "Mouse X" and "Mouse Y" (leading a moving one
// by its flight time), walks in on far ground targets with the minigun,
// holds "Aim" with the minigun so the barrels spin,
// and holds "Fire1" once the view is on target, as a player would.
// Outside a running level (or a drill) it lets go of everything.
class Gunner {
public:
    // A drill on the training range: no level, one kind of shot asked for.
    enum class Drill { None, Rocket, Guided };
    void update(engine::Engine& engine, Hand& hand, Drill drill = Drill::None);
    void release(engine::Engine& engine, Hand& hand);
    engine::GameObject* target() const { return target_.get(); }

private:
    bool pickTarget(engine::Engine& engine, const engine::Vec3& from, bool onRange);
    // Where to aim at the target this frame: its middle, led by a rocket's
    // flight time when the launcher is in hand.
    engine::Vec3 aimPoint(const engine::Vec3& eye, float dt, bool rockets);
    // The launcher in hand, on a drill (one kind of rocket asked for) or in a level.
    void fireDrill(engine::Engine& engine, Hand& hand, Drill drill, const RPG* launcher, bool onTarget);
    void fireInLevel(engine::Engine& engine, Hand& hand, const GameManager& level, const RPG* launcher, bool onTarget);
    static bool plainRocketsLeft(const RPG* launcher);

    engine::Ref<engine::GameObject> target_;
    engine::Vec3 lastSeen_{0};
    bool seen_ = false;
    float holdFireUntil_ = 0; // a rocket is on its way to this target
    bool holding_ = false;
    bool askedShop_ = false;           // the guided button pressed with the stock spent, not yet restocked
    engine::Ref<GameManager> attempt_; // the level attempt the shop note is for
};

} // namespace content
