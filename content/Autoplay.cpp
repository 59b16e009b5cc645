/*
 * Watches a run from inside the engine, whoever is at the controls, and turns each finished
 * attempt into a LevelResult. A late-update component samples the current GameManager every frame,
 * passes running levels to a shot counter, and on the first frame with an end panel up appends the
 * result to the shared report and prints it. A bot run and a tape replay both install this
 * reporter first and then their own source of input, so their digests can be compared line by
 * line. The report's own methods then judge the whole run from the list of attempts.
 */
#include "content/Autoplay.h"

#include "content/LevelTable.h"
#include "content/SteadyRun.h"
#include "game/enemies/EnemyStats.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/Projectile.h"
#include "game/player/RPG.h"
#include "game/player/minigun.h"
#include "game/player/rocket.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Fnv1a.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <utility>

namespace content {
namespace {

// A fingerprint of the numbers that make up a level's state.
class Digest {
public:
    void add(std::uint64_t value) { hash_.addLittleEndian(value); }
    // The exact bit pattern goes in, not a rounded value, so two runs agree only if their floats
    // match to the last bit; even 0.0 and -0.0 differ.
    void add(float value) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void add(const engine::Vec3& v) { add(v.x), add(v.y), add(v.z); }
    std::uint64_t value() const { return hash_.value(); }

private:
    engine::Fnv1a hash_;
};

// The order of the adds is part of the fingerprint: moving, adding or dropping one changes every
// digest, and digests kept from earlier runs no longer compare. The frame count is in it too, so a
// replay must end the level on the very same frame. A player object that isn't found adds nothing.
std::uint64_t levelDigest(engine::Engine& engine, const GameManager& level) {
    Digest d;
    d.add(static_cast<std::uint64_t>(GameManager::levelNo));
    d.add(static_cast<std::uint64_t>(GameManager::levelUpInProgress));
    d.add(static_cast<std::uint64_t>(level.countRemainingTargets));
    d.add(level.myTimer);
    d.add(level.baseHealth);
    d.add(static_cast<std::uint64_t>(GlobalValue::Cash(engine)));
    d.add(static_cast<std::uint64_t>(GlobalValue::SeekerRockets(engine)));
    d.add(static_cast<std::uint64_t>(engine.time().frameCount));
    if (const engine::GameObject* player = engine.find("playerController")) d.add(player->transform().position());
    for (const EnemyStats* enemy : engine.findObjectsOfType<EnemyStats>()) {
        d.add(static_cast<std::uint64_t>(enemy->isDead()));
        d.add(enemy->gameObject().transform().position());
    }
    return d.value();
}

bool showing(engine::Engine& engine, const char* name) {
    const engine::GameObject* object = engine.find(name);
    return object && object->activeInHierarchy();
}

// The shots of one attempt, as the referee counts them (the players see
// none of this): rounds and rockets spent, and the ones that did damage. A
// round hits in the frame it is fired; a rocket when a target lost health
// within a few frames of its burst.
class ShotCounter {
public:
    // Call once a frame while the level runs. Nothing reports a shot directly: each is inferred
    // from the difference between this frame's totals and the last frame's, so the first call only
    // stores a baseline.
    void watch(engine::Engine& engine, const GameManager& level) {
        ++frame_;
        // The highest reading of the clock seen so far stands for the time limit, so no separate
        // figure for the start is needed.
        limit_ = std::max(limit_, level.myTimer);
        const auto* launcher = level.rpg.get();
        const auto* gun = level.miniGun.get();
        // Loaded and spare ammunition are summed, so a reload that moves rounds from one to the
        // other doesn't look like a shot.
        const int plain = launcher ? launcher->currentammo + launcher->ammo : 0;
        const int rounds = gun ? gun->currentammo + gun->ammo : 0;
        const int guided = GlobalValue::SeekerRockets(engine);
        const int flying =
            static_cast<int>(engine.findObjectsOfType<rocket>().size() + engine.findObjectsOfType<Projectile>().size());
        float health = 0;
        for (const EnemyStats* enemy : engine.findObjectsOfType<EnemyStats>()) health += std::max(enemy->Health, 0.0f);
        if (started_) {
            // The small margin keeps float noise in the summed health from passing for damage.
            const bool hurt = health < health_ - 1e-3f;
            if (hurt) lastHurt_ = frame_;
            const int roundsFired = std::max(rounds_ - rounds, 0);
            // Only a drop counts as firing. Ammunition that goes up, say from 4 to 10, gives -6
            // and is clamped to 0 instead of cancelling earlier shots.
            fired_ += std::max(plain_ - plain, 0) + std::max(guided_ - guided, 0) + roundsFired;
            guidedFired_ += std::max(guided_ - guided, 0);
            if (roundsFired > 0 && hurt) ++hit_;
            if (flying < flying_) bursts_.push_back({frame_, flying_ - flying});
            // A burst stays open until damage is seen within three frames of it, on either side,
            // or until it is too old. For a burst at frame 100, damage at 98 or 103 scores its
            // rockets; with none by 104 it is dropped as a miss. Erasing it when it scores keeps
            // it from being counted twice.
            std::erase_if(bursts_, [&](const Burst& b) {
                if (lastHurt_ >= 0 && std::abs(lastHurt_ - b.frame) <= burstFrames) return hit_ += b.rockets, true;
                return frame_ - b.frame > burstFrames;
            });
        }
        started_ = true;
        plain_ = plain, rounds_ = rounds, guided_ = guided, flying_ = flying, health_ = health;
    }
    void tell(LevelResult& result) const {
        result.timeLimit = limit_;
        result.shotsFired = fired_;
        result.shotsHit = hit_;
        result.guidedFired = guidedFired_;
    }

private:
    static constexpr long burstFrames = 3;
    struct Burst {
        long frame;
        int rockets;
    };
    bool started_ = false;
    long frame_ = 0, lastHurt_ = -1;
    int plain_ = 0, rounds_ = 0, guided_ = 0, flying_ = 0;
    float health_ = 0, limit_ = 0;
    int fired_ = 0, hit_ = 0, guidedFired_ = 0;
    std::vector<Burst> bursts_;
};

// Tells each level's end once, when its end panel comes up (the level has
// been paid by then), whoever is playing.
class LevelReporter : public engine::Component {
public:
    std::shared_ptr<AutoplayReport> report;

    void onLateUpdate() override {
        tellTutorial();
        GameManager* level = GameManager::ins;
        // Another GameManager means another attempt, so the counter starts afresh; otherwise the
        // new level's full ammunition and health would be compared with the old level's.
        if (level && counted_.get() != level) counted_ = *level, shots_ = ShotCounter{};
        if (level && !level->levelEnded() && !level->timeStop) shots_.watch(engine(), *level);
        // Remembering the attempt already told is what limits this to one line each, since the end
        // panel stays up for many frames.
        if (!level || told_.get() == level || !level->levelEnded()) return;
        if (!showing(engine(), "pnlFail") && !showing(engine(), "pnlSuccess") && !showing(engine(), "pnlRate")) return;
        told_ = *level;
        LevelResult result;
        // levelNo counts from 0, the report from 1: levelNo 4 is told as level 5.
        result.level = GameManager::levelNo + 1;
        result.won = GameManager::levelUpInProgress;
        const GameManager::Levels* row = level->currentRow();
        result.targets = row ? row->targets : 0;
        result.destroyed = result.targets - level->countRemainingTargets;
        result.timeLeft = std::max(level->myTimer, 0.0f);
        result.cash = GlobalValue::Cash(engine());
        result.digest = levelDigest(engine(), *level);
        shots_.tell(result);
        report->levels.push_back(result);
        if (report->print) report->print(describe(result));
    }

private:
    engine::Ref<GameManager> told_;    // the attempt told last
    engine::Ref<GameManager> counted_; // the attempt whose shots are counted
    ShotCounter shots_;
    bool toldTutorial_ = false;

    void tellTutorial() {
        // Tested on every late update, before the level is looked at, so it works in a scene
        // without a GameManager. The flag is set only once a TutorialManager says it is finished,
        // so a tutorial left early is never reported as done.
        if (toldTutorial_ || engine().scenes().activeSceneName() != "Tutorial") return;
        const auto tutorials = engine().findObjectsOfType<TutorialManager>();
        if (tutorials.empty() || !tutorials.front()->finished()) return;
        toldTutorial_ = report->tutorialDone = true;
        if (report->print) report->print("tutorial: every step done");
    }
};

// Feeds a tape back: presses where the bot's routine pressed, the sticks and
// buttons at the end of the frame where its hand set them.
class TapePlayer : public engine::Component {
public:
    InputTape tape;

    void onStart() override {
        startRoutine(pressButtons());
        startRoutine(holdAndMove());
    }

private:
    // Two cursors walk the same tape, one for presses and one for the rest, because the two kinds
    // are fed in at different points of the frame.
    std::size_t nextPress_ = 0, nextHold_ = 0;

    std::uint32_t frame() const { return static_cast<std::uint32_t>(engine().time().frameCount); }

    // The next event of a kind at or before this frame, moving `at` past the others.
    const InputEvent* due(std::size_t& at, bool presses) {
        while (at < tape.size() && (tape[at].kind == InputEvent::Kind::Press) != presses) ++at;
        // The tape must be in frame order, as the first future event ends the search. An event for
        // frame 120 seen at frame 118 leaves the cursor where it is and is found again later; one
        // whose frame has already passed is still delivered.
        if (at >= tape.size() || tape[at].frame > frame()) return nullptr;
        return &tape[at++];
    }

    engine::Routine pressButtons() {
        for (;;) {
            // Loops so that several presses recorded for one frame are all made in it. A missing
            // button is logged and its event used up, so the rest of the tape goes on.
            while (const InputEvent* e = due(nextPress_, true)) {
                engine::GameObject* object = engine().find(e->name);
                auto* button = object ? object->getComponent<engine::Button>() : nullptr;
                if (button) button->click();
                else engine::Log::warning("Replay: no button {} to press at frame {}", e->name, e->frame);
            }
            co_await engine::NextFrame{};
        }
    }

    engine::Routine holdAndMove() {
        for (;;) {
            // Waiting comes first, so that even the opening events are set at the end of their
            // frame, after that frame's updates have run.
            co_await engine::EndOfFrame{};
            while (const InputEvent* e = due(nextHold_, false)) {
                if (e->kind == InputEvent::Kind::Axis) engine().input().setVirtualAxis(e->name, e->value);
                else engine().input().setVirtualButton(e->name, e->value != 0);
            }
        }
    }
};

void addReporter(engine::Engine& engine, std::shared_ptr<AutoplayReport> report) {
    shutOutTheOutside(engine); // the bot's and a replay's runs depend on seed and input alone
    // Must come before the report is moved into the component below, which leaves this pointer
    // empty.
    report->levelCount = content::levelCount();
    auto& object = engine.createObject("LevelReporter");
    object.addComponent<LevelReporter>().report = std::move(report);
    // Without this the reporter would go with the scene it was created in, and later levels would
    // go untold.
    engine.keepAcrossLoads(object);
}

} // namespace

std::string describe(const LevelResult& r) {
    char line[240];
    std::snprintf(
        line, sizeof line,
        "level %d: %s, %d of %d targets destroyed, %.1f s left, cash %d, %d shots fired, %d hit, digest %016llx",
        r.level, r.won ? "won" : "lost", r.destroyed, r.targets, static_cast<double>(r.timeLeft), r.cash, r.shotsFired,
        r.shotsHit, static_cast<unsigned long long>(r.digest));
    return line;
}

// Later attempts override earlier ones: lost then won is true, won then lost is false, and a level
// never played is false.
bool AutoplayReport::wonLevel(int level) const {
    const LevelResult* last = nullptr;
    for (const LevelResult& r : levels)
        if (r.level == level) last = &r;
    return last && last->won;
}

bool AutoplayReport::allWon() const {
    // With no levels the loop below would find nothing lost and call the run a full win.
    if (levelCount <= 0) return false;
    for (int level = 1; level <= levelCount; ++level)
        if (!wonLevel(level)) return false;
    return true;
}

std::string AutoplayReport::summary() const {
    int won = 0, attempts = 0, cash = 0;
    // One slot more than there are levels, so a level's number from 1 serves directly as its
    // index.
    std::vector<bool> cleared(static_cast<std::size_t>(std::max(levelCount, 0)) + 1);
    for (const LevelResult& r : levels) {
        ++attempts;
        cash = r.cash;
        // A level counts once however often it is won, and a later loss doesn't take it back. That
        // is looser than allWon(), so a level won and then lost is in the count while the line
        // still ends with "not every level won".
        if (r.won && r.level >= 1 && r.level <= levelCount && !cleared[static_cast<std::size_t>(r.level)])
            cleared[static_cast<std::size_t>(r.level)] = true, ++won;
    }
    return std::to_string(won) + " of " + std::to_string(levelCount) + " levels won in " + std::to_string(attempts) +
        " attempts, cash " + std::to_string(cash) + (allWon() ? ": every level won" : ": not every level won");
}

void startAutoplay(engine::Engine& engine, std::shared_ptr<AutoplayReport> report, InputTape* record, DemoHands hands,
                   bool oneLevel) {
    // The reporter goes in before the bot, so the outside is shut out before the first input is
    // made.
    addReporter(engine, std::move(report));
    addDemoPlayer(engine, oneLevel ? DemoRun::OneLevel : DemoRun::EveryLevel, record, hands);
}

void startReplay(engine::Engine& engine, std::shared_ptr<AutoplayReport> report, InputTape tape) {
    addReporter(engine, std::move(report));
    auto& object = engine.createObject("TapePlayer");
    object.addComponent<TapePlayer>().tape = std::move(tape);
    engine.keepAcrossLoads(object);
    engine::Log::info("Replay: the recorded hand is at the controls");
}

} // namespace content
