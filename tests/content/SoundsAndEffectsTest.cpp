// Everything the game means to be heard or seen really is: each scene's named
// sounds and music, every clip a component or source in a scene holds, and
// the effect templates' particles and sounds, the bombers' engines and the
// menu buttons' click. A sound left unset, silent or missing, or an effect
// with nothing to show, fails here.
#include "content/Content.h"
#include "content/Effects.h"
#include "content/LevelTargets.h"
#include "game/enemies/RandomSound.h"
#include "game/player/FirstPersonWeapon.h"
#include "game/player/explosionForce.h"
#include "game/player/minigun.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

// A clip that would be heard: samples there and not (nearly) silent.
bool audible(const std::shared_ptr<engine::AudioClip>& clip) {
    // A null clip or one without samples is answered here, so callers can pass on whatever a field
    // holds.
    if (!clip || clip->samples().empty()) return false;
    float peak = 0;
    // The absolute value makes a swing below zero count as much as one above: a lowest sample of
    // -0.2 gives a peak of 0.2 and passes, while a peak of exactly 0.05 does not.
    for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
    return peak > 0.05f;
}

// Takes null as well, since it builds the failure message for a clip that may be unset.
std::string nameOf(const std::shared_ptr<engine::AudioClip>& clip) { return clip ? clip->name() : "(none)"; }

// Every component of type T in the scene, inactive ones too (the weapons not in hand).
template <class T>
std::vector<T*> everywhere(engine::Engine& engine) {
    std::vector<T*> found;
    // Walks down from the root objects and passes true to include inactive children.
    for (engine::GameObject* root : engine.rootObjects())
        for (T* c : root->getComponentsInChildren<T>(true)) found.push_back(c);
    return found;
}

// The clips the scene's components hold, each with what holds it.
struct HeldClip {
    std::string holder;
    std::shared_ptr<engine::AudioClip> clip;
};

// Unset clips are listed too, as null entries, so that the caller's audible() check fails on them
// and names the holder. Leaving them out would let a forgotten sound pass unnoticed.
std::vector<HeldClip> clipsHeld(engine::Engine& engine) {
    std::vector<HeldClip> held;
    auto add = [&](const std::string& holder, const std::shared_ptr<engine::AudioClip>& clip) {
        held.push_back({holder, clip});
    };
    for (auto* w : everywhere<FirstPersonWeapon>(engine)) {
        const std::string who = w->gameObject().name();
        add(who + " fire", w->fireSound), add(who + " empty", w->emptySound);
        add(who + " ready", w->readySound), add(who + " reload", w->reloadSound);
    }
    for (auto* m : everywhere<minigun>(engine)) add("minigun servo", m->servosound);
    for (auto* p : everywhere<playercontroller>(engine)) {
        add("walk", p->walkloop), add("run", p->runloop), add("crouch", p->crouchloop), add("climb", p->climbloop);
        add("jump", p->jumpclip), add("land", p->landclip);
        // An empty list would add nothing in the loop below and so pass; the null entry makes it
        // fail. The random clips further down are treated the same way.
        if (p->hurtsounds.empty()) add("hurt", nullptr);
        for (const auto& c : p->hurtsounds) add("hurt", c);
    }
    for (auto* s : everywhere<weaponselector>(engine)) {
        add("weapon switch", s->switchsound);
        add("switch click", s->uiswitchsound), add("switch click 2", s->uiswitchsound2);
    }
    for (auto* r : everywhere<RandomSound>(engine)) {
        if (r->randomClips.empty()) add(r->gameObject().name() + " random", nullptr);
        for (const auto& c : r->randomClips) add(r->gameObject().name() + " random", c);
    }
    // Here a missing clip is skipped and not reported, unlike the named fields above: a source may
    // stand without one.
    for (auto* source : everywhere<engine::AudioSource>(engine))
        if (source->clip()) add(source->gameObject().name() + " source", source->clip());
    return held;
}

// What the game code asks the scene's named sound player for.
const char* const namedSounds[] = {"ButtonSound", "LevelUp",   "LevelFail", "Checkpoint",
                                   "RightPunch",  "LeftPunch", "Kick"};

// Returns void because the ASSERT macros leave the function with a plain return. A failed one ends
// the check of this scene, and the calling loop still goes on to the next.
void expectEverySoundAudible(const std::string& scene) {
    TestWorld world;
    content::registerContent(world.engine());
    ASSERT_TRUE(world.engine().scenes().loadImmediately(scene));
    world.advance(0.5f);

    engine::SoundPlayer* player = engine::SoundPlayer::current(world.engine());
    ASSERT_NE(player, nullptr) << "the scene has no sound player";
    ASSERT_FALSE(player->sounds.empty());
    // The music entry has to come first in the list; the test of the levels' loops also takes its
    // clip from the front.
    EXPECT_EQ(player->sounds.front().name, "Music");
    ASSERT_FALSE(player->sounds.front().clips.empty());
    for (const auto& clip : player->sounds.front().clips) EXPECT_TRUE(audible(clip)) << nameOf(clip);
    // The music plays on an object of its own, found by name, while the effects play on the source
    // beside the SoundPlayer.
    auto* music = world.engine().find(engine::SoundPlayer::musicObjectName);
    ASSERT_NE(music, nullptr);
    auto* musicSource = music->getComponent<engine::AudioSource>();
    ASSERT_NE(musicSource, nullptr);
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_TRUE(musicSource->loop());

    for (const char* name : namedSounds) {
        SCOPED_TRACE(name);
        const engine::SoundEntry* entry = player->entry(name);
        ASSERT_NE(entry, nullptr) << "nothing by that name";
        ASSERT_FALSE(entry->clips.empty());
        for (const auto& clip : entry->clips) EXPECT_TRUE(audible(clip)) << nameOf(clip);
    }
    // Gathered after the scene has run for half a second, so clips that components set up in that
    // time are included.
    for (const HeldClip& held : clipsHeld(world.engine()))
        EXPECT_TRUE(audible(held.clip)) << held.holder << ": " << nameOf(held.clip);
}

TEST(SceneSounds, EveryNamedSoundAndHeldClipIsAudibleAndTheMusicPlays) {
    // The list comes from the content itself, so a scene added there is checked without a change
    // here.
    for (const std::string& scene : content::sceneNames()) {
        SCOPED_TRACE(scene);
        expectEverySoundAudible(scene);
    }
}

// The levels sound different from the menus.
TEST(SceneMusic, TheLevelsHaveTheirOwnLoop) {
    // Each call loads the scene in its own world, which is gone on return; the shared pointer it
    // hands back keeps the clip alive for the comparison. EXPECT is used because ASSERT can't be
    // used in a function that returns a value.
    auto musicOf = [](const std::string& scene) {
        TestWorld world;
        content::registerContent(world.engine());
        EXPECT_TRUE(world.engine().scenes().loadImmediately(scene));
        world.step(2);
        auto* player = engine::SoundPlayer::current(world.engine());
        return player ? player->sounds.front().clips.front() : nullptr;
    };
    // These compare pointers, not samples. Two levels count as having the same music only if both
    // worlds were given the very same clip object.
    EXPECT_NE(musicOf("MainMenu"), musicOf("MainScene"));
    EXPECT_EQ(musicOf("MainScene"), musicOf("Tutorial"));
}

// Every button on the menu screens answers a press with the click. Each is
// pressed in a fresh world, as some leave the scene; `opened` is pressed
// first to bring its screen up.
struct ScreenCase {
    const char* scene;
    const char* opened;
};

TEST(MenuButtons, EachClicksWhenPressed) {
    // An empty second name means the screen the scene itself starts with, so nothing is pressed
    // before its buttons are listed.
    const ScreenCase screens[] = {
        {"MainMenu", ""},       {"MainMenu", "btnSettings"},    {"MainMenu", "btnControls"},
        {"LevelSelection", ""}, {"LevelSelection", "btnReset"},
    };
    auto open = [](TestWorld& world, const ScreenCase& screen) {
        content::registerContent(world.engine());
        EXPECT_TRUE(world.engine().scenes().loadImmediately(screen.scene));
        world.step(2);
        // Tests the first character, which is the terminating zero for an empty name.
        if (*screen.opened) {
            auto* opener = world.engine().find(screen.opened);
            ASSERT_NE(opener, nullptr);
            opener->getComponent<engine::Button>()->click();
            world.advance(0.3f); // its own click is over
        }
    };
    for (const ScreenCase& screen : screens) {
        // Names are kept rather than pointers, because the buttons go with the world at the end of
        // the inner block and are looked up again by name in a new world for each press.
        std::vector<std::string> names;
        {
            TestWorld world;
            open(world, screen);
            // Buttons that aren't interactable are left out, since the press below has to succeed.
            for (auto* button : world.engine().findObjectsOfType<engine::Button>())
                if (button->interactable) names.push_back(button->gameObject().name());
        }
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(screen.scene) + " " + screen.opened + " " + name);
            TestWorld world;
            open(world, screen);
            auto* object = world.engine().find(name);
            ASSERT_NE(object, nullptr);
            auto* player = engine::SoundPlayer::current(world.engine());
            ASSERT_NE(player, nullptr);
            // The player's effects sound on the source on its own object.
            auto* effects = player->gameObject().getComponent<engine::AudioSource>();
            ASSERT_NE(effects, nullptr);
            // The source must be quiet beforehand, or finding it playing after the press would
            // prove nothing. That is why open() lets the opener's click run out.
            ASSERT_FALSE(effects->isPlaying());
            ASSERT_TRUE(object->getComponent<engine::Button>()->click());
            // Read straight after the press, with no step in between in which the scene could
            // change. The first check shows that something plays, the second that "ButtonSound"
            // was asked for.
            EXPECT_TRUE(effects->isPlaying());
            EXPECT_NE(player->lastPlayed("ButtonSound"), nullptr);
        }
    }
}

// A flag set to true is a demand; false asks for nothing, so a rocket that did make a sound on
// appearing would still pass.
struct EffectCase {
    const char* name;
    bool particles;     // shows itself with particles
    bool soundOnAppear; // something audible plays as soon as it appears
};

// A source on the effect that plays an audible clip, or an explosion's own sounds.
bool soundsOnAppear(engine::GameObject& root) {
    // One source that is both playing and audible is enough. A silent one doesn't fail the effect,
    // as another source or an explosion may still supply the sound.
    for (auto* source : root.getComponentsInChildren<engine::AudioSource>(true))
        if (source->isPlaying() && audible(source->clip())) return true;
    // The first explosionForce found settles the answer, since every path through the body
    // returns. All its clips have to be audible, not just one, and an empty list counts as
    // silence.
    for (auto* blast : root.getComponentsInChildren<explosionForce>(true)) {
        if (blast->explodeSounds.empty()) return false;
        for (const auto& clip : blast->explodeSounds)
            if (!audible(clip)) return false;
        return true;
    }
    return false;
}

TEST(EffectTemplates, EachShowsParticlesAndSoundsWhereItShould) {
    const EffectCase cases[] = {
        {"Explosion", true, true},
        {"SmallExplosion", true, true},
        {"Fireball", true, true},
        {"Rocket", true, false},
        {"GuidedRocket", true, false},
        {"ClusterRocket", true, false},
        {"ImpactDust", true, false},
        {"ImpactSparks", true, false},
        {"ImpactSplinters", true, false},
        {"ImpactBlood", true, false},
        {"ImpactSplash", true, false},
        {"ImpactGlass", true, false},
        {"Wreck", true, false},
        {content::bombTemplate, false, true}, // whistles as it falls
        {content::soldierShotTemplate, false, true},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each template keeps particles and sounds of one effect out of the next.
        TestWorld world;
        content::registerTargetTemplates(world.engine());
        engine::GameObject* made =
            world.engine().instantiate(c.name, engine::Vec3{0, 20, 0}, engine::identityRotation());
        ASSERT_NE(made, nullptr) << "no template by that name";
        // An effect may destroy itself during the step, which would leave a raw pointer dangling.
        // The Ref can be tested afterwards, as the assertion after the step does.
        engine::Ref<engine::GameObject> root(*made);
        world.step();
        ASSERT_TRUE(root);
        if (c.particles) {
            // The flag includes inactive children, so this shows that the template has emitters,
            // not that they are emitting at this moment.
            EXPECT_FALSE(root->getComponentsInChildren<engine::ParticleEmitter>(true).empty());
        }
        if (c.soundOnAppear) {
            EXPECT_TRUE(soundsOnAppear(*root));
        }
    }
}

TEST(Bomber, DronesWhileItFliesAndFallsSilentWhenShotDown) {
    TestWorld world;
    content::registerTargetTemplates(world.engine());
    // The four points are the corners of a square 60 on a side, all at height 40.
    engine::GameObject& plane =
        content::bomberTarget(nullptr, world.engine(), {{0, 40, 0}, {60, 40, 0}, {60, 40, 60}, {0, 40, 60}}, 12,
                              engine::Color{0.5f, 0.5f, 0.5f, 1});
    engine::Ref<engine::GameObject> bomber(plane);
    world.step();
    auto* drone = bomber->getComponent<engine::AudioSource>();
    ASSERT_NE(drone, nullptr);
    EXPECT_TRUE(drone->isPlaying());
    EXPECT_TRUE(drone->loop());
    EXPECT_TRUE(audible(drone->clip()));

    // A single blow far beyond ordinary damage, sent by message name to the plane's own object;
    // the steps after it give the plane time to react.
    bomber->sendMessage("Damage", 100000.0f, engine::MessageScope::Self, engine::Receiver::NotRequired);
    world.step(3);
    // The plane has to outlive the hit for the last check to mean anything: drone is a plain
    // pointer to a component on it and is valid only as long as the object is.
    ASSERT_TRUE(bomber);
    EXPECT_FALSE(drone->isPlaying());
}

} // namespace
