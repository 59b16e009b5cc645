#include "content/Demo.h"

#include "content/PersonBrain.h"
#include "content/PersonSenses.h"
#include "content/RocketFlight.h"

#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/RPG.h"
#include "game/tutorial/TutorialManager.h"
#include "game/player/camerarotate.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/physics/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace content {
namespace {

// Plays the game the way a first-time player would: through the menus and
// the tutorial (its welcome read, then skipped) to the level selection, into
// the first level, a look around, a pause, and on to the end panel; retries,
// then back to the menu. Playing every level, it goes on from each level won
// to the next one, and stops the game after the last, or after a level lost
// on its retries too.
// It presses the same buttons a player presses and steers with the same
// virtual sticks.
//
// It has no script to follow from the start: each move comes from what is on
// screen, so it takes over wherever a run begins (a level started directly
// gets its instruction dismissed and is played).
class DemoPlayer : public engine::Component {
public:
    DemoRun run = DemoRun::Tour;
    InputTape* tape = nullptr;
    DemoHands hands;

    void onStart() override {
        hand_ = Hand(tape);
        if (hands.person) person_.emplace(hands.seed);
        startRoutine(play());
        startRoutine(aimAndFire());
    }

private:
    struct Move {
        std::string button;
        float readSeconds; // real time: the game may be crawling under a panel
    };

    static constexpr int attemptsPerVisit = 3; // the first try and two retries, as a player would

    Hand hand_;
    Gunner gunner_;
    std::optional<PersonBrain> person_;
    bool personHolding_ = false;     // the person's hands are on the level's controls
    bool videoAsked_ = false;        // WATCH VIDEO pressed in this visit to the shop
    engine::Ref<GameManager> level_; // the attempt being played
    int attempts_ = 0;               // of the level, since it was entered
    bool paused_ = false;            // in this attempt
    int nextLevel_ = 1;              // playing every level: the one to pick on the selection
    std::string drillControl_;       // the tutorial control lit up, and for how many frames
    int drillFrames_ = 0;

    bool everyLevel() const { return run != DemoRun::Tour; }

    engine::Button* activeButton(const std::string& name) {
        engine::GameObject* object = engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->interactable && object->activeInHierarchy() ? button : nullptr;
    }

    // A new controller is a new attempt: the scene was entered or reloaded.
    void noteAttempt() {
        if (!GameManager::ins) {
            attempts_ = 0;
            level_.reset();
        } else if (level_.get() != GameManager::ins) {
            level_ = *GameManager::ins;
            nextLevel_ = GameManager::levelNo + 1;
            ++attempts_;
            paused_ = false;
            if (person_) person_->newAttempt();
        }
    }

    // The next button to press, from what is on screen: a panel over the
    // level comes before the level under it. Nothing while there is only
    // something to watch (a loading screen, a fly-over, the level's clock).
    std::optional<Move> nextMove() {
        // Reading time: a viewer watches the demo; a run of every level
        // only waits for each panel's words to be typed out.
        const float read = everyLevel() ? 0.6f : 1.0f;
        if (!activeButton("btnBuy")) videoAsked_ = false;
        if (activeButton("btnBuy")) {
            const bool afford = GlobalValue::Cash(engine()) > GameManager::ins->buyRocketPrice;
            // A video once a visit, for an empty stock: with rockets in hand,
            // or none shown, the shop is closed again.
            const bool video =
                hands.ads && !videoAsked_ && GlobalValue::SeekerRockets(engine()) == 0 && activeButton("btnWatch");
            return Move{afford ? "btnBuy" : video ? "btnWatch" : "btnClose", read};
        }
        const Move screens[] = {
            {"btnPlay", 1.5f * read}, // main menu
            // The tutorial: the demo reads the welcome and skips the drills;
            // a run of every level does them, pressing Next where it is asked.
            {everyLevel() ? "btnTutorialNext" : "btnSkipTutorial", 6.0f * read},
            {everyLevel() ? std::to_string(nextLevel_) : "1", 1.5f * read}, // level selection
            {"btnOk", 4.0f * read},                                         // the level's instruction
            {"btnResume", 1.5f * read},                                     // the pause panel
            {"btnNext", 2.5f * read},                                       // the level won: on to the next
            {"btnContinue", 1.5f * read},                                   // the rating card
        };
        for (const Move& move : screens)
            if (activeButton(move.button)) return move;
        if (engine().find("pnlFail"))
            return Move{attempts_ < attemptsPerVisit ? "btnRestart" : "btnMainMenu", 2.0f * read};
        if (!everyLevel() && !paused_ && activeButton("btnPause")) return Move{"btnPause", 3.0f};
        return std::nullopt;
    }

    // Playing every level, the run is over on the level selection once the
    // next level has no button (the last was won) or after a level lost on
    // its retries as well.
    bool runOver() {
        if (!everyLevel()) return false;
        if (engine().find("pnlFail") && attempts_ >= attemptsPerVisit) return true;
        if (run == DemoRun::OneLevel)
            return GameManager::levelUpInProgress && (activeButton("btnNext") || activeButton("btnContinue"));
        if (engine().scenes().activeSceneName() != "LevelSelection" || !engine().find("1")) return false;
        const std::string next = std::to_string(nextLevel_);
        if (!engine().find(next)) return true; // the last level was won
        if (activeButton(next)) return false;
        engine::Log::warning("Demo: level {} is still locked on the level selection; the run ends here", next);
        return true;
    }

    // At the end of each frame, after the touch controls have written the
    // look axes, so the demo's hand is the one the next frame reads.
    engine::Routine aimAndFire() {
        for (;;) {
            co_await engine::EndOfFrame{};
            const auto tutorials = engine().findObjectsOfType<TutorialManager>();
            if (everyLevel() && !tutorials.empty()) drill(*tutorials.front());
            else if (person_) personPlays(PersonPercept::Drill::None);
            else gunner_.update(engine(), hand_);
        }
    }

    // The person bot: what the screen shows in, what its hands do out.
    void personPlays(PersonPercept::Drill drill) {
        const PersonPercept seen = lookAtScreen(engine(), drill);
        const PersonIntent does = person_->think(seen);
        if (!seen.playing && !personHolding_) return;
        personHolding_ = seen.playing;
        hand_.setAxis(engine(), "Mouse X", does.mouseX);
        hand_.setAxis(engine(), "Mouse Y", does.mouseY);
        hand_.setAxis(engine(), "Vertical", does.walk);
        hand_.setButton(engine(), "Fire1", does.fire);
        hand_.setButton(engine(), "Aim", does.aim);
        hand_.setButton(engine(), "Shoot", does.guided);
        hand_.setButton(engine(), "Reload", does.reload);
    }

    // The tutorial's drills, each done with the control its step lights up,
    // as the instruction says: a look around, a walk, a press of aim, a
    // rocket at the barrel, a guided one at the tank, a weapon switch, a run
    // and a jump. Nothing while a step waits to move on.
    void drill(TutorialManager& tutorial) {
        const auto at = static_cast<std::size_t>(tutorial.counter);
        const TutorialManager::Tutorial* step = at < tutorial.tutorial.size() ? &tutorial.tutorial[at] : nullptr;
        const bool acting = step && !step->isClear && !tutorial.advancePending() && !tutorial.finished();
        const std::string control = acting && step->UiElement ? step->UiElement->name() : std::string();
        if (control != drillControl_) {
            drillControl_ = control, drillFrames_ = 0;
            if (!control.empty()) engine::Log::info("Demo: the tutorial asks for {}", control);
        }
        ++drillFrames_;
        const bool pressing = drillFrames_ % 2 == 0; // a press, then a let-go
        if (control == "Fire1" || control == "Shoot") {
            if (person_) personPlays(control == "Fire1" ? PersonPercept::Drill::Rocket : PersonPercept::Drill::Guided);
            else gunner_.update(engine(), hand_, control == "Fire1" ? Gunner::Drill::Rocket : Gunner::Drill::Guided);
            return;
        }
        if (person_) personPlays(PersonPercept::Drill::None);
        else gunner_.release(engine(), hand_);
        hand_.setAxis(engine(), "Mouse X", control == "LookArea" ? 2.0f : 0.0f);
        // The stick pushed forward for half a second, then let go; forward too while running.
        const bool walking = control == "Stick" && drillFrames_ < 30;
        hand_.setAxis(engine(), "Vertical", walking || control == "Fire2" ? 1.0f : 0.0f);
        hand_.setButton(engine(), "Fire2", control == "Fire2");
        hand_.setButton(engine(), "Aim", control == "Aim" && pressing);
        hand_.setButton(engine(), "Jump", control == "Jump" && pressing);
        hand_.setButton(engine(), "CycleWeapons", control == "CycleWeapons" && drillFrames_ == 2);
    }

    engine::Routine play() {
        for (;;) {
            noteAttempt();
            if (runOver()) {
                engine::Log::info("Demo: every level played, stopping");
                co_await engine::NextFrame{}; // the last level's end is told first
                engine().quit();
                co_return;
            }
            const std::optional<Move> move = nextMove();
            if (move) {
                co_await engine::WaitRealSeconds{move->readSeconds};
                // Look again: a panel may have come up, or gone, while reading.
                const std::optional<Move> still = nextMove();
                engine::Button* button = still && still->button == move->button ? activeButton(move->button) : nullptr;
                if (button) {
                    engine::Log::info("Demo: pressing {}", move->button);
                    if (move->button == "btnPause") paused_ = true;
                    if (move->button == "btnNext" && everyLevel()) ++nextLevel_;
                    if (move->button == "btnWatch") videoAsked_ = true;
                    hand_.press(engine(), *button, move->button);
                }
            }
            // A scene asked for by a press is switched to at the end of the frame.
            co_await engine::NextFrame{};
        }
    }
};

constexpr float turnPerFrame = 6;  // degrees: a quick hand, not a snap
constexpr float rocketCone = 1.5f; // degrees off the aim point a rocket may leave at
constexpr float bulletCone = 3;
constexpr float walkInBeyond = 40; // metres: a ground target farther than this is walked towards with the minigun

float degreesBetween(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A level's target lives while its health does; a range target (no health,
// gone when hit) while it stands.
bool alive(const engine::GameObject* target, bool onRange) {
    if (!target || target->destructionPending() || !target->activeInHierarchy() || !target->compareTag("Enemy"))
        return false;
    const auto* stats = target->getComponent<EnemyStats>();
    return stats ? !stats->isDead() : onRange;
}

bool isAircraft(const engine::GameObject& target) { return target.getComponent<PlaneCntrl>() != nullptr; }

// Where a shot at the target should go: the middle of its collider.
engine::Vec3 aimPointOf(const engine::GameObject& target) {
    if (const auto* shape = target.getComponent<engine::Collider>())
        return target.transform().transformPoint(shape->center);
    return target.transform().position();
}

// Turns the view towards `to` as a mouse would, by at most turnPerFrame a frame.
void turnTowards(engine::Engine& engine, Hand& hand, const playerrotate& turn, const camerarotate& look,
                 const engine::Vec3& to) {
    const engine::Vec3 base = turn.originalRotation * engine::axis::forward;
    const float wantedYaw =
        engine::wrapAngle(glm::degrees(std::atan2(to.x, to.z)) - glm::degrees(std::atan2(base.x, base.z)));
    const float wantedPitch = glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
    const float yawStep = std::clamp(engine::wrapAngle(wantedYaw - turn.rotationX), -turnPerFrame, turnPerFrame);
    const float pitchStep = std::clamp(wantedPitch - look.rotationY, -turnPerFrame, turnPerFrame);
    hand.setAxis(engine, "Mouse X", yawStep / std::max(turn.sensitivityX, 0.1f));
    hand.setAxis(engine, "Mouse Y", pitchStep / std::max(look.sensitivityY, 0.1f));
}

} // namespace

bool Gunner::pickTarget(engine::Engine& engine, const engine::Vec3& from, bool onRange) {
    if (alive(target_.get(), onRange)) return true;
    target_.reset();
    seen_ = false;
    // Bombers first, nearest first: they are what wears the base down.
    float best = 1e9f;
    engine.forEachWithTag("Enemy", [&](engine::GameObject& candidate) {
        if (!alive(&candidate, onRange)) return;
        const float distance = glm::length(aimPointOf(candidate) - from) - (isAircraft(candidate) ? 1e6f : 0.0f);
        if (distance < best) best = distance, target_ = candidate;
    });
    return static_cast<bool>(target_);
}

void Gunner::release(engine::Engine& engine, Hand& hand) {
    if (!holding_) return;
    for (const char* button : {"Fire1", "Aim", "Shoot", "CycleWeapons"}) hand.setButton(engine, button, false);
    for (const char* axis : {"Mouse X", "Mouse Y", "Vertical"}) hand.setAxis(engine, axis, 0);
    holding_ = false;
}

void Gunner::update(engine::Engine& engine, Hand& hand, Drill drill) {
    GameManager* level = GameManager::ins;
    engine::GameObject* player = engine.find("playerController");
    const auto* selector = player ? player->getComponent<weaponselector>() : nullptr;
    auto* turn = player ? player->getComponent<playerrotate>() : nullptr;
    auto* look = player ? player->getComponentInChildren<camerarotate>() : nullptr;
    if (attempt_.get() != level) {
        askedShop_ = false;
        if (level) attempt_ = *level;
        else attempt_.reset();
    }
    // Only in a level under way (or a drill), at full speed, with a weapon in hand.
    const bool underWay = drill != Drill::None || (level && !level->levelEnded() && !level->timeStop);
    if (!underWay || engine.time().timeScale < 0.5f || !selector || !turn || !look || !player->activeInHierarchy() ||
        selector->drawnWeapon() < 0 || !pickTarget(engine, look->transform().position(), drill != Drill::None)) {
        release(engine, hand);
        return;
    }
    holding_ = true;
    const bool rockets = selector->drawnWeapon() == 1;

    // The level's own weapon in hand: switch when another is drawn.
    const GameManager::Levels* row = level && drill == Drill::None ? level->currentRow() : nullptr;
    const bool wrongWeapon = row && selector->drawnWeapon() != static_cast<int>(row->weaponType);
    hand.setButton(engine, "CycleWeapons", wrongWeapon && !engine.input().getButton("CycleWeapons"));

    const engine::Vec3 eye = look->transform().position();
    const engine::Vec3 to = aimPoint(eye, std::max(engine.time().deltaTime, 1e-4f), rockets) - eye;
    turnTowards(engine, hand, *turn, *look, to);

    // Feet: with the minigun, walk in on a far ground target (a rocket goes
    // the distance by itself). A drill stands still.
    const bool walkIn =
        drill == Drill::None && !rockets && !isAircraft(*target_) && std::hypot(to.x, to.z) > walkInBeyond;
    hand.setAxis(engine, "Vertical", walkIn ? 1.0f : 0.0f);

    const float offTarget = degreesBetween(look->transform().forward(), to);
    if (!rockets) {
        hand.setButton(engine, "Aim", true); // the barrels spin only while aiming
        hand.setButton(engine, "Fire1", offTarget < bulletCone && !wrongWeapon);
        return;
    }
    hand.setButton(engine, "Aim", false);
    const auto* launcher = player->getComponentInChildren<RPG>();
    const bool onTarget = offTarget < rocketCone && engine.time().time > holdFireUntil_ && launcher && !wrongWeapon;
    if (drill != Drill::None) fireDrill(engine, hand, drill, launcher, onTarget);
    else fireInLevel(engine, hand, *level, launcher, onTarget);
    if (onTarget && !launcher->isreloading && launcher->canfire)
        holdFireUntil_ =
            engine.time().time + rocketFlightTime(glm::length(to)) + 0.3f; // see where this one lands first
}

engine::Vec3 Gunner::aimPoint(const engine::Vec3& eye, float dt, bool rockets) {
    const engine::Vec3 aim = aimPointOf(*target_);
    const engine::Vec3 velocity = seen_ ? (aim - lastSeen_) / dt : engine::Vec3{0};
    lastSeen_ = aim;
    seen_ = true;
    if (!rockets) return aim;
    engine::Vec3 lead = aim;
    for (int i = 0; i < 3; ++i) lead = aim + velocity * rocketFlightTime(glm::length(lead - eye));
    return lead;
}

bool Gunner::plainRocketsLeft(const RPG* launcher) {
    return launcher && (launcher->currentammo > 0 || launcher->ammo > 0);
}

void Gunner::fireDrill(engine::Engine& engine, Hand& hand, Drill drill, const RPG* launcher, bool onTarget) {
    hand.setButton(engine, "Fire1", onTarget && plainRocketsLeft(launcher) && drill == Drill::Rocket);
    hand.setButton(engine, "Shoot", onTarget && drill == Drill::Guided && !engine.input().getButton("Shoot"));
}

void Gunner::fireInLevel(engine::Engine& engine, Hand& hand, const GameManager& level, const RPG* launcher,
                         bool onTarget) {
    // A guided rocket for a bomber, or when the plain ones are spent. With
    // the stock spent, the same button opens the shop, once, when there is
    // the cash to buy.
    const bool plain = plainRocketsLeft(launcher);
    const int stock = GlobalValue::SeekerRockets(engine);
    if (stock > 0) askedShop_ = false;
    const bool wantGuided = isAircraft(*target_) || !plain;
    const bool canBuy = GlobalValue::Cash(engine) > level.buyRocketPrice;
    const bool guided = wantGuided && (stock > 0 || (!askedShop_ && canBuy));
    // Pressed only with a rocket ready: during the wait the shop would open
    // mid-reload.
    const bool shoot = onTarget && guided && launcher->readyToFire() && !engine.input().getButton("Shoot");
    if (shoot && stock <= 0) askedShop_ = true;
    hand.setButton(engine, "Fire1", onTarget && plain && !guided);
    hand.setButton(engine, "Shoot", shoot);
}

void Hand::note(engine::Engine& engine, InputEvent::Kind kind, const std::string& name, float value) {
    // Every write is taped, a repeated one too: the touch controls write the
    // same axes each frame, so a value the hand holds must be written again.
    if (!tape_) return;
    tape_->push_back(InputEvent{static_cast<std::uint32_t>(engine.time().frameCount), kind, name, value});
}

void Hand::setButton(engine::Engine& engine, const std::string& name, bool held) {
    note(engine, InputEvent::Kind::Button, name, held ? 1.0f : 0.0f);
    engine.input().setVirtualButton(name, held);
}

void Hand::setAxis(engine::Engine& engine, const std::string& name, float value) {
    note(engine, InputEvent::Kind::Axis, name, value);
    engine.input().setVirtualAxis(name, value);
}

void Hand::press(engine::Engine& engine, engine::Button& button, const std::string& name) {
    note(engine, InputEvent::Kind::Press, name, 0);
    button.click();
}

void addDemoPlayer(engine::Engine& engine, DemoRun run, InputTape* record, DemoHands hands) {
    auto& object = engine.createObject("DemoPlayer");
    auto& player = object.addComponent<DemoPlayer>();
    player.run = run;
    player.tape = record;
    player.hands = hands;
    engine.keepAcrossLoads(object);
    engine::Log::info("Demo: the scripted player is at the controls");
}

} // namespace content
