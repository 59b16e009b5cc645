#pragma once
// A benchmark's real level: the game's content in a headless world, level
// `level` of "MainScene" loaded and its mission card passed.

#include "content/Content.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

inline void startBenchLevel(testing_support::TestWorld& world, int level) {
    content::registerContent(world.engine());
    world.prefs().setInt("CurrentLevel", level);
    world.engine().scenes().loadImmediately("MainScene");
    world.stepUntil([&] { return GameManager::ins && !GameManager::ins->timeStop; }, 30);
    if (auto* ok = world.engine().find("btnOk")) ok->getComponent<engine::Button>()->click();
}
