#pragma once
// A headless world with the game's content, playing one level of
// "MainScene" from its start, past the cut scene and the instruction.

#include "content/Content.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

// Steps a loaded "MainScene" past its cut scene and mission card (OK is
// clicked as soon as it shows) until the level's clock runs; false if it
// never does.
inline bool playPastTheMissionCard(testing_support::TestWorld& world) {
    return world.stepUntil(
        [&] {
            if (auto* ok = world.engine().find("btnOk")) ok->getComponent<engine::Button>()->click();
            return GameManager::ins && !GameManager::ins->timeStop;
        },
        30);
}

class LevelFixture : public ::testing::Test {
protected:
    testing_support::TestWorld world;

    void SetUp() override {
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
    }

    void play(int level) {
        world.prefs().setInt("CurrentLevel", level);
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
        world.step(2);
        ASSERT_TRUE(playPastTheMissionCard(world));
    }

    bool okClicked() {
        auto* ok = world.engine().find("btnOk");
        auto* button = ok ? ok->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
};
