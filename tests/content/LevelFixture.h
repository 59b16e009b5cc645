/*
 * Gives each test a fresh world and, through play(), a level whose clock is running. The level
 * number must be stored before the scene loads; okClicked() then presses the instruction's button
 * if there is one. Asserts in play() end only play(), so a caller has to check HasFatalFailure()
 * before it relies on the level.
 */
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
        // Ends either when the level starts by itself or at the first accepted click, so levels
        // with and without an instruction both pass. After a click the clock may still be held,
        // hence the second wait.
        ASSERT_TRUE(world.stepUntil([&] { return !GameManager::ins->timeStop || okClicked(); }, 30));
        ASSERT_TRUE(world.stepUntil([&] { return !GameManager::ins->timeStop; }, 30));
    }

    bool okClicked() {
        auto* ok = world.engine().find("btnOk");
        auto* button = ok ? ok->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
};
