// The HUD's cues, through the real player rig, weapons, targets and physics:
// markers for hits and kills, brackets and edge arrows, the rocket's lead
// ring, the out-of-range note, the bomber warning, the view's recoil and bob.

#include "tests/content/LevelFixture.h"
#include "tests/game/player/PlayerFixture.h"

#include "content/CueLayer.h"
#include "content/Effects.h"
#include "content/LevelTargets.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/play/CueBoard.h"
#include "game/play/CueHud.h"
#include "game/player/RocketFlight.h"
#include "game/player/explosive.h"
#include "game/player/camerarotate.h"
#include "game/player/playerrotate.h"
#include "platform/anim/WaypointFollower.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <string>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The player on a field with the HUD and its cue layer.
struct CueField : player_test::Field {
    CueBoard* board = nullptr;

    explicit CueField(int weapon = 1) : Field(weapon, {0, 0.02f, 0}, true) {
        board = &content::addCueLayer(engine(), *engine().find("HUD"), rig);
        run(1.2f); // the weapon drawn and ready
    }
    const CueState& cues() const { return board->state(); }
    Vec3 eye() { return rig.eye->transform().position(); }

    // A target of `health` standing at `at`: a box with an EnemyStats.
    EnemyStats& target(const Vec3& at, float health = 100, const Vec3& size = {2, 2, 2}, bool prop = false) {
        auto& object = world.create("Target");
        object.setActive(false);
        object.setTag("Enemy");
        object.transform().setPosition(at);
        object.addComponent<engine::BoxCollider>().size = size;
        auto& stats = object.addComponent<EnemyStats>();
        stats.Health = stats.MaxHealth = health;
        if (prop) object.addComponent<explosive>();
        object.setActive(true);
        return stats;
    }

    // An aircraft crossing straight at `speed`, its middle at `from`: an
    // EnemyStats, a bomber's controller, a trigger box rockets fly through
    // (so a rocket's closest pass can be measured) and a straight path.
    GameObject& crossing(const Vec3& from, const Vec3& velocity) {
        auto& plane = world.create("Crossing");
        plane.setActive(false);
        plane.setTag("Enemy");
        plane.transform().setPosition(from);
        auto& box = plane.addComponent<engine::BoxCollider>();
        box.size = Vec3{1};
        box.isTrigger = true;
        plane.addComponent<EnemyStats>();
        plane.addComponent<PlaneCntrl>();
        const float speed = glm::length(velocity);
        if (speed > 0) {
            auto& path = plane.addComponent<engine::WaypointFollower>();
            path.points = {from, from + velocity * 100.0f};
            path.speed = speed;
            path.loop = false;
            path.faceDirection = false;
        }
        plane.setActive(true);
        return plane;
    }
};

} // namespace

// ---- Hits and kills ----

struct MarkerCase {
    const char* name;
    float health;
    bool blast; // an explosion (150 on each collider within 5) rather than one ray (50)
    int colliders;
    int hits, kills;
};

void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

class Markers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(Markers, AHitGivesOneMarkerAndAKillOneKillCue) {
    const MarkerCase c = GetParam();
    CueField f(0);
    EnemyStats& stats = f.target(f.eye() + Vec3{0, 0, 12}, c.health);
    for (int i = 1; i < c.colliders; ++i) {
        auto& part = f.world.create("Part", &stats.transform());
        part.transform().setLocalPosition(Vec3{0, 1.5f * static_cast<float>(i), 0});
        part.addComponent<engine::BoxCollider>().size = Vec3{1};
    }
    f.world.step();
    if (c.blast) {
        f.engine().instantiate(*content::effectTemplates(f.engine()).explosion,
                               stats.transform().position() + Vec3{0, 0, -2}, engine::identityRotation());
    } else {
        f.rig.firer->inaccuracy = 0;
        f.rig.firer->firebullet();
    }
    f.world.step(3);
    EXPECT_EQ(f.cues().hitMarkers, c.hits);
    EXPECT_EQ(f.cues().killMarkers, c.kills);
    ASSERT_EQ(f.cues().markers.size(), 1u) << "one marker on the crosshair";
    EXPECT_EQ(f.engine().find("Cues")->getComponent<engine::AudioSource>()->oneShotCount(), 1u) << "and one sound";
    EXPECT_EQ(f.cues().markers[0].kind, c.kills ? CueMarkerKind::Kill : CueMarkerKind::Hit);
    f.world.advance(1);
    EXPECT_TRUE(f.cues().markers.empty()) << "a marker goes again";
}

INSTANTIATE_TEST_SUITE_P(Cases, Markers,
                         ::testing::Values(MarkerCase{"RayHit", 100, false, 1, 1, 0},
                                           MarkerCase{"RayKill", 40, false, 1, 0, 1},
                                           MarkerCase{"BlastOnThreeCollidersHits", 1000, true, 3, 1, 0},
                                           MarkerCase{"BlastOnThreeCollidersKills", 300, true, 3, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cues, AMissGivesNoMarker) {
    CueField f(0);
    f.target(f.eye() + Vec3{8, 0, 12});
    f.world.step();
    f.rig.firer->inaccuracy = 0;
    f.rig.firer->firebullet();
    f.world.step(3);
    EXPECT_EQ(f.cues().hitMarkers + f.cues().killMarkers, 0);
}

// ---- Where the targets are ----

struct PlaceCase {
    const char* name;
    Vec3 offset; // from the eye, which looks along +z
    bool bracket;
    Vec2 edge; // for an arrow: -1/1 on the side it must sit at, 0 anywhere between
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class TargetPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TargetPlaces, ABracketInViewAnArrowAtTheEdgeTowardsATargetOutOfIt) {
    const PlaceCase c = GetParam();
    CueField f;
    f.target(f.eye() + c.offset);
    f.world.step(2);
    const CueState& cues = f.cues();
    const Vec2 screen = cues.screenSize;
    if (c.bracket) {
        ASSERT_EQ(cues.brackets.size(), 1u);
        EXPECT_TRUE(cues.arrows.empty());
        const Vec2 p = cues.brackets[0].centre;
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.x, screen.x);
        return;
    }
    ASSERT_EQ(cues.arrows.size(), 1u);
    EXPECT_TRUE(cues.brackets.empty());
    const Vec2 at = cues.arrows[0].at;
    // Inside the edge's margin, below the HUD's top bar.
    const float margin = CueBoard::edgeShare * screen.y;
    const Vec2 low{margin, CueBoard::topShare * screen.y}, high = screen - Vec2{margin};
    for (int axis = 0; axis < 2; ++axis) {
        if (c.edge[axis] > 0) {
            EXPECT_NEAR(at[axis], high[axis], 1) << "axis " << axis;
        }
        if (c.edge[axis] < 0) {
            EXPECT_NEAR(at[axis], low[axis], 1) << "axis " << axis;
        }
        if (c.edge[axis] == 0) {
            EXPECT_GT(at[axis], low[axis] - 1) << "axis " << axis;
            EXPECT_LT(at[axis], high[axis] + 1) << "axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetPlaces,
                         ::testing::Values(PlaceCase{"Ahead", {0, 0, 30}, true, {0, 0}},
                                           PlaceCase{"Right", {30, 0, 0}, false, {1, 0}},
                                           PlaceCase{"Left", {-30, 0, 1}, false, {-1, 0}},
                                           PlaceCase{"BehindRight", {10, 0, -30}, false, {1, 0}},
                                           PlaceCase{"Overhead", {0, 40, 2}, false, {0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cues, BracketsAndArrowsSayTheKindOfTarget) {
    CueField f;
    f.target(f.eye() + Vec3{0, 0, 30});
    f.crossing(f.eye() + Vec3{-40, 10, 0}, Vec3{0});
    f.target(f.eye() + Vec3{3, -1, 30}, 100, {1, 1, 1}, true);
    f.world.step(2);
    std::vector<CueTargetKind> inView, outOfView;
    for (const CueBracket& b : f.cues().brackets) inView.push_back(b.kind);
    for (const CueArrow& a : f.cues().arrows) outOfView.push_back(a.kind);
    std::sort(inView.begin(), inView.end());
    EXPECT_EQ(inView, (std::vector<CueTargetKind>{CueTargetKind::Ground, CueTargetKind::Prop}));
    EXPECT_EQ(outOfView, std::vector<CueTargetKind>{CueTargetKind::Aircraft});
}

TEST(Cues, ADeadTargetLosesItsBracket) {
    CueField f(0);
    f.target(f.eye() + Vec3{0, 0, 12}, 40);
    f.world.step(2);
    ASSERT_EQ(f.cues().brackets.size(), 1u);
    f.rig.firer->inaccuracy = 0;
    f.rig.firer->firebullet();
    f.world.step(2);
    EXPECT_TRUE(f.cues().brackets.empty());
}

// ---- The rocket's flight and its lead ring ----

// The flight the lead ring is solved with is the one the physics flies.
TEST(RocketLead, TheWorkedOutFlightIsTheRealOne) {
    CueField f;
    const auto flight = RocketFlight::of(f.engine(), *f.rig.launcher->projectile);
    ASSERT_TRUE(flight);
    EXPECT_GT(flight->reach(), 100);
    auto& rocketObject =
        f.engine().instantiate(*f.rig.launcher->projectile, Vec3{0, 30, 0}, engine::identityRotation());
    engine::Ref<GameObject> flying(rocketObject);
    for (const float seconds : {0.5f, 1.0f, 2.0f, 3.0f}) {
        while (flying && f.world.time().time < 1.2f + seconds) f.world.step();
        ASSERT_TRUE(flying);
        const float flown = flying->transform().position().z;
        EXPECT_NEAR(flown, flight->distanceAt(f.world.time().time - 1.2f), 0.02f * flown + 0.3f) << seconds << " s";
    }
}

struct LeadCase {
    float speed;    // of the aircraft, across the view
    float distance; // ahead of the player
};

void PrintTo(const LeadCase& c, std::ostream* out) { *out << c.speed << " m/s at " << c.distance << " m"; }

class LeadRing : public ::testing::TestWithParam<LeadCase> {};

// The ring is where a plain rocket fired now meets an aircraft on a straight
// path: a rocket sent through it passes through the aircraft.
TEST_P(LeadRing, ARocketFiredThroughTheRingMeetsTheAircraft) {
    const LeadCase c = GetParam();
    CueField f;
    const Vec3 velocity{c.speed, 0, 0};
    // Starting a little to the left, so the meeting point is near the middle of the view.
    const float lead = c.speed * c.distance / 50;
    GameObject& plane = f.crossing(f.eye() + Vec3{-0.5f * lead - 0.5f * c.speed, 12, c.distance}, velocity);
    f.run(0.5f); // seen long enough for its motion to be known
    ASSERT_EQ(f.cues().leadRings.size(), 1u);
    const Vec2 ring = f.cues().leadRings[0].at;
    ASSERT_EQ(f.cues().brackets.size(), 1u);
    EXPECT_LT(glm::length(f.cues().leadRings[0].aircraft - f.cues().brackets[0].centre), 1)
        << "the ring names its aircraft";
    if (c.speed > 0) {
        EXPECT_GT(ring.x, f.cues().brackets[0].centre.x) << "ahead of it";
    }

    // Sent from the tube along the view through the ring, as a shot aimed there flies.
    const engine::Ray aim = f.rig.eye->screenPointToRay(ring);
    const engine::Transform& tube = f.rig.launcher->projectilePos->transform();
    engine::Ref<GameObject> flying(
        f.engine().instantiate(*f.rig.launcher->projectile, tube.position(), engine::lookRotation(aim.direction)));
    float closest = std::numeric_limits<float>::infinity();
    while (flying) {
        closest = std::min(closest, glm::length(flying->transform().position() - plane.transform().position()));
        f.world.step();
    }
    EXPECT_LT(closest, 1.0f) << "a bomber's hull is 9 by 1.4 by 8";
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndDistances, LeadRing,
                         ::testing::Values(LeadCase{0, 40}, LeadCase{8, 30}, LeadCase{12, 50}, LeadCase{12, 90},
                                           LeadCase{20, 60}, LeadCase{25, 120}),
                         [](const auto& info) {
                             return "Speed" + std::to_string(int(info.param.speed)) + "At" +
                                 std::to_string(int(info.param.distance));
                         });

TEST(RocketLead, NoRingBeyondTheRocketsReachOrWithTheMinigun) {
    CueField f;
    const float reach = f.board->rocketFlight() ? f.board->rocketFlight()->reach() : 300;
    f.crossing(f.eye() + Vec3{0, 20, reach + 50}, Vec3{10, 0, 0});
    f.run(0.5f);
    EXPECT_TRUE(f.cues().leadRings.empty());
    EXPECT_EQ(f.cues().brackets.size(), 1u) << "still bracketed";

    CueField g(0);
    g.crossing(g.eye() + Vec3{0, 20, 60}, Vec3{10, 0, 0});
    g.run(0.5f);
    EXPECT_TRUE(g.cues().leadRings.empty());
}

// ---- Range ----

struct RangeCase {
    const char* name;
    int weapon;
    float distance; // of the target under the crosshair
    bool beyond;
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class RangeNote : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeNote, TheCrosshairSaysWhenTheTargetUnderItIsBeyondReach) {
    const RangeCase c = GetParam();
    CueField f(c.weapon);
    f.target(f.eye() + Vec3{0, 0, c.distance}, 100, Vec3{12, 12, 2});
    f.world.step(2);
    EXPECT_EQ(f.cues().outOfRange, c.beyond);
    EXPECT_EQ(f.board->hud->rangeText->gameObject().activeSelf(), c.beyond) << "and the crosshair says so";
}

INSTANTIATE_TEST_SUITE_P(Cases, RangeNote,
                         ::testing::Values(RangeCase{"MinigunNear", 0, 60, false},
                                           RangeCase{"MinigunFar", 0, 140, true},
                                           RangeCase{"LauncherNear", 1, 140, false},
                                           RangeCase{"LauncherFar", 1, 400, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Aiming and the view ----

TEST(Cues, TheSightIsUpWhileTheAimButtonIsHeld) {
    CueField f;
    EXPECT_FALSE(f.cues().aiming);
    f.world.press("Aim");
    f.world.step(2);
    EXPECT_TRUE(f.cues().aiming);
    EXPECT_TRUE(f.engine().find("CueSight") && f.engine().find("CueSight")->activeSelf());
    f.world.release("Aim");
    f.world.step(2);
    EXPECT_FALSE(f.cues().aiming);
}

// A burst kicks the view up shot by shot; between bursts it settles back.
TEST(Cues, RecoilSettlesBackBetweenBursts) {
    CueField f(0);
    f.run(0.5f);
    const float start = f.rig.look->rotationY;
    f.world.press("Aim");
    f.run(1.0f); // the barrels spin up
    f.world.press("Fire1");
    float highest = start;
    for (int i = 0; i < 60; ++i) {
        f.world.step();
        highest = std::max(highest, f.rig.look->rotationY);
    }
    f.world.release("Fire1");
    ASSERT_LT(f.rig.gun->currentammo, f.rig.gun->clipSize) << "it fired";
    EXPECT_GT(highest, start + 0.2f) << "the kick is seen";
    f.run(1.0f);
    EXPECT_NEAR(f.rig.look->rotationY, start, 0.05f) << "and settles";
}

TEST(Cues, AJumpLiftsTheViewAndALandingDipsIt) {
    player_test::Field f;
    f.run(1.5f);
    const engine::Transform& eye = f.rig.eye->transform();
    const float standing = eye.localPosition().y;
    f.world.press("Jump");
    float lowest = standing, highest = standing;
    for (int i = 0; i < 40; ++i) {
        f.world.step();
        if (i == 2) f.world.release("Jump");
        lowest = std::min(lowest, eye.localPosition().y);
        highest = std::max(highest, eye.localPosition().y);
    }
    EXPECT_GT(highest, standing + 0.02f);
    EXPECT_LT(lowest, standing - 0.05f) << "the landing dips the view";
    f.run(1.0f);
    EXPECT_NEAR(eye.localPosition().y, standing, 0.01f) << "and it springs back";
}

TEST(Cues, AHurtTankSmokes) {
    testing_support::TestWorld world;
    content::registerTargetTemplates(world.engine());
    GameObject& tank = content::tankTarget(nullptr, world.engine(), Vec3{0}, 0, engine::Color::white());
    auto* smoke = tank.getComponentInChildren<engine::ParticleEmitter>();
    auto* stats = tank.getComponent<EnemyStats>();
    ASSERT_TRUE(smoke && stats);
    world.step();
    EXPECT_FALSE(smoke->isPlaying());
    stats->Deal(stats->MaxHealth * 0.4f);
    world.step();
    EXPECT_FALSE(smoke->isPlaying()) << "not yet under half";
    stats->Deal(stats->MaxHealth * 0.2f);
    world.step();
    EXPECT_TRUE(smoke->isPlaying());
}

// ---- The base ----

class LevelReadouts : public LevelFixture {};

// A bomb on the base flashes its bar and a kill makes the TARGETS count
// swell; both come back as they were.
TEST_F(LevelReadouts, TheBaseBarFlashesAndTheTargetsCountPulses) {
    play(1);
    GameManager& level = *GameManager::ins;
    ASSERT_TRUE(level.imgBaseHealth && level.txtRequiredAmount);
    const engine::Color bar = level.imgBaseHealth->color;
    level.TakeDamage(10);
    world.step();
    EXPECT_NE(level.imgBaseHealth->color, bar) << "lit on the hit";
    world.advance(1);
    EXPECT_EQ(level.imgBaseHealth->color, bar);

    const auto& count = level.txtRequiredAmount->transform();
    EnemyStats* bomber = world.engine().findObjectsOfType<EnemyStats>().at(0);
    bomber->Deal(bomber->MaxHealth);
    world.step();
    EXPECT_GT(count.localScale().x, 1.2f);
    world.advance(1);
    EXPECT_FLOAT_EQ(count.localScale().x, 1);
}

class BomberWarning : public LevelFixture, public ::testing::WithParamInterface<int> {};

// Every bomb of a level comes from a bomber that was announced well before
// it dropped, also one that starts its first lap over the base or just short
// of it; and while a bomber is on its run, the view marks it red.
TEST_P(BomberWarning, PrecedesTheFirstBombOfALap) {
    // Watched from the level's first frame, cut scene and mission card included.
    std::map<const PlaneCntrl*, float> announced;
    engine::ScopedConnection runs = PlaneCntrl::bombingRunBegun.connect(
        [&](PlaneCntrl& plane) { announced[&plane] = world.time().timeSinceLevelLoad; });
    std::map<const PlaneCntrl*, bool> loaded;
    int bombs = 0, redFrames = 0;
    const auto watch = [&] {
        const float now = world.time().timeSinceLevelLoad;
        for (PlaneCntrl* plane : world.engine().findObjectsOfType<PlaneCntrl>()) {
            const bool wasLoaded = !loaded.contains(plane) || loaded[plane];
            loaded[plane] = !plane->deployed();
            if (!wasLoaded || plane->deployed() == false) {
                if (!plane->onBombingRun()) announced.erase(plane); // a new lap
                continue;
            }
            ++bombs;
            ASSERT_TRUE(announced.contains(plane)) << "a bomb without a warning at " << now << " s";
            EXPECT_GE(now - announced[plane], 0.8f) << "the warning comes in time to act";
        }
        auto* board = world.engine().findObjectOfType<CueBoard>();
        if (!board || !GameManager::ins || GameManager::ins->timeStop) return;
        const CueState& s = board->state();
        const bool red = std::any_of(s.brackets.begin(), s.brackets.end(), [](auto& b) { return b.inbound; }) ||
            std::any_of(s.arrows.begin(), s.arrows.end(), [](auto& a) { return a.inbound; });
        EXPECT_EQ(red, s.bomberInbound) << "the warning and the red mark go together, at " << now << " s";
        EXPECT_EQ(board->hud->warningText->gameObject().activeSelf(), s.bomberInbound) << "shown as it holds";
        redFrames += red;
    };
    world.prefs().setInt("CurrentLevel", GetParam());
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    world.step();
    if (world.engine().findObjectsOfType<PlaneCntrl>().empty()) GTEST_SKIP() << "no aircraft in this level";
    world.stepUntil(
        [&] {
            okClicked();
            watch();
            return bombs >= 3 || GameManager::ins->levelEnded() || HasFatalFailure();
        },
        90);
    EXPECT_GE(bombs, 1);
    EXPECT_GT(redFrames, 0);
}

// Bombers fly through the cut scene and behind the mission card, but none
// begins its run, and none bombs, before the player can act: the clock runs.
// The player reads the card for a while before pressing OK.
TEST_P(BomberWarning, NoRunAndNoBombBeforeTheClockStarts) {
    int runs = 0;
    engine::ScopedConnection begun = PlaneCntrl::bombingRunBegun.connect([&](PlaneCntrl&) { ++runs; });
    world.prefs().setInt("CurrentLevel", GetParam());
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    world.step();
    if (world.engine().findObjectsOfType<PlaneCntrl>().empty()) GTEST_SKIP() << "no aircraft in this level";
    const float readUntil = world.time().unscaledTime + 12;
    const bool started = world.stepUntil(
        [&] {
            GameManager& level = *GameManager::ins;
            if (!level.timeStop) return true;
            EXPECT_EQ(runs, 0) << "a run announced at " << world.time().unscaledTime << " s, before the clock";
            for (PlaneCntrl* plane : world.engine().findObjectsOfType<PlaneCntrl>())
                EXPECT_FALSE(plane->deployed()) << "a bomb at " << world.time().unscaledTime << " s, before the clock";
            EXPECT_FLOAT_EQ(level.baseHealth, level.baseMaxHealth);
            auto* board = world.engine().findObjectOfType<CueBoard>();
            EXPECT_FALSE(board && board->hud->warningText->gameObject().activeSelf()) << "warned under the card";
            if (world.time().unscaledTime > readUntil) okClicked();
            return HasFailure();
        },
        40);
    ASSERT_TRUE(started && !HasFailure());
    // Once it runs, the bombers come in as before.
    EXPECT_TRUE(world.stepUntil([&] { return runs > 0; }, 30));
}

INSTANTIATE_TEST_SUITE_P(Levels, BomberWarning, ::testing::Range(1, 13),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A player who keeps the crosshair on the lead ring and fires when it sits
// there brings down level 1's bombers on their real circuits with plain rockets.
class LeadRingInPlay : public LevelFixture {};

TEST_F(LeadRingInPlay, RocketsFiredOnTheRingBringDownLevelOnesBombers) {
    play(1);
    GameManager& level = *GameManager::ins;
    auto* board = world.engine().findObjectOfType<CueBoard>();
    auto* turn = level.player->getComponent<playerrotate>();
    auto* look = world.engine().findObjectOfType<camerarotate>();
    ASSERT_TRUE(board && turn && look && level.rpg && level.fpsCam);
    const float startYaw = engine::toEuler(turn->originalRotation).y;
    const int rockets = level.rpg->currentammo + level.rpg->ammo;
    const int targets = level.countRemainingTargets;
    int fired = 0;
    world.stepUntil(
        [&] {
            world.release("Fire1");
            const CueState& s = board->state();
            if (s.leadRings.empty()) {
                turn->rotationX += 1.5f; // look round for a bomber
                return level.levelEnded();
            }
            // The nearest ring to the crosshair, as a player keeps to the bomber he tracks.
            const Vec2 middle = s.screenSize * 0.5f;
            const auto ring = std::min_element(s.leadRings.begin(), s.leadRings.end(), [&](auto& a, auto& b) {
                return glm::length(a.at - middle) < glm::length(b.at - middle);
            });
            const Vec3 way = level.fpsCam->screenPointToRay(ring->at).direction;
            turn->rotationX = glm::degrees(std::atan2(way.x, way.z)) - startYaw;
            look->rotationY = glm::degrees(std::asin(glm::clamp(way.y, -1.0f, 1.0f)));
            // The view follows a moving ring a little behind, as a hand does:
            // on the ring means within half its width.
            if (glm::length(ring->at - middle) < 12 && level.rpg->readyToFire()) {
                world.press("Fire1");
                ++fired;
            }
            return level.levelEnded();
        },
        120);
    const int downed = targets - level.countRemainingTargets;
    EXPECT_EQ(downed, targets) << fired << " of " << rockets << " rockets fired";
    EXPECT_LE(fired, rockets);
}
