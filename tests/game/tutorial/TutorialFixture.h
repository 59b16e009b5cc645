#pragma once
// A small tutorial for the sequencer tests: the sequencer with its Next
// button, instruction panel, overlay and text, a step list built per test,
// a sound player whose clicks can be counted, and the scenes it leaves for.

#include "game/tutorial/TutorialManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tutorial_test {

using namespace engine;
using testing_support::TestWorld;

class TutorialWorld : public ::testing::Test {
protected:
    TestWorld world;
    GameObject* hud = nullptr; // parent of the overlay and the steps' UI elements
    TutorialManager* manager = nullptr;

    void SetUp() override {
        auto& scenes = world.engine().scenes();
        for (const char* name : {"Tutorial", "LevelSelection"})
            scenes.registerScene(name, [name](Engine& e) { e.createObject(std::string(name) + " content"); });
        auto& sounds = world.create("Sounds").addComponent<SoundPlayer>();
        sounds.playMusicOnStart = false;
        sounds.sounds = {
            {"Music", {}, 1},
            {"ButtonSound", {std::make_shared<AudioClip>("click", std::vector<float>(8000 * 60), 8000)}, 1}};
        hud = &world.create("HUD");
    }

    GameObject& element(const std::string& name, bool active = false) {
        auto& o = world.create(name, &hud->transform());
        o.setActive(active);
        return o;
    }

    // The sequencer over `steps`, built inactive so its fields are set before it wakes.
    TutorialManager& start(std::vector<TutorialManager::Tutorial> steps) {
        auto& object = world.create("TutorialManager");
        object.setActive(false);
        manager = &object.addComponent<TutorialManager>();
        manager->tutorial = std::move(steps);
        manager->pnlOverlay = element("pnlOverlay");
        manager->btnNext = world.create("btnNext");
        manager->btnNext->setActive(false);
        auto& panel = world.create("pnlIns");
        panel.setActive(false);
        manager->pnlIns = panel;
        manager->txtIns = world.create("txtIns", &panel.transform()).addComponent<Text>();
        object.setActive(true);
        return *manager;
    }

    static TutorialManager::Tutorial say(std::string text, bool nextButton = false) {
        TutorialManager::Tutorial step;
        step.hasIns = true;
        step.ins = std::move(text);
        step.nxtBtn = nextButton;
        return step;
    }
    static TutorialManager::Tutorial last(std::string text) {
        TutorialManager::Tutorial step = say(std::move(text));
        step.finishBtn = true;
        return step;
    }
    // Plain steps with an instruction each, the last one finishing.
    static std::vector<TutorialManager::Tutorial> steps(int count) {
        std::vector<TutorialManager::Tutorial> list;
        for (int i = 0; i + 1 < count; ++i) list.push_back(say("Step " + std::to_string(i)));
        list.push_back(last("Done"));
        return list;
    }

    const std::string& typed() const { return manager->txtIns->text; }
    bool active(const Ref<GameObject>& o) const { return o && o->activeInHierarchy(); }
    std::size_t clicks() {
        auto* player = SoundPlayer::current(world.engine());
        return player && player->effectsSource() ? player->effectsSource()->oneShotCount() : 0;
    }
    // Past the first instruction's wait.
    void pastStartDelay() { world.advance(manager->startDelay + 0.05f); }
    // Runs frames until game time has moved by `seconds`.
    void advanceGame(float seconds) {
        const float end = world.time().time + seconds;
        while (world.time().time < end) world.step();
    }
    std::string scene() { return world.engine().scenes().activeSceneName(); }
};

} // namespace tutorial_test
