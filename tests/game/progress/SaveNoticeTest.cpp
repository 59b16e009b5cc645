// The line that tells the player a save failed: hidden while every save
// reaches the disk, up with the latest reason once one does not (across a
// scene change), and gone again after a while.
#include "content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveNotice, TellsTheLatestFailedSaveAndWhyInEveryScene) {
    testing_support::TestWorld world;
    content::registerContent(world.engine());
    content::addSaveNotice(world.engine());
    world.engine().scenes().loadImmediately("MainMenu");
    world.step();
    EXPECT_EQ(world.engine().find("pnlSaveNotice"), nullptr) << "shown with nothing to tell";

    world.engine().saves().failed("settings", "database or disk is full");
    world.engine().saves().failed("progress", "No space left on device");
    world.step();
    const engine::GameObject* line = world.engine().find("txtSaveNotice");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getComponent<engine::Text>()->text, "Progress could not be saved: No space left on device");

    world.engine().scenes().load("LevelSelection");
    world.step(3);
    EXPECT_NE(world.engine().find("txtSaveNotice"), nullptr) << "gone with the scene";

    // Up for a while, in real time even while the game is paused, then out
    // of the HUD's way until the next failure.
    world.engine().time().timeScale = 0.00099f;
    world.advance(9);
    EXPECT_EQ(world.engine().find("pnlSaveNotice"), nullptr) << "still covering the top of the screen";
    world.engine().saves().failed("the profile", "Read-only file system");
    world.step();
    ASSERT_NE(world.engine().find("txtSaveNotice"), nullptr);
    EXPECT_EQ(world.engine().find("txtSaveNotice")->getComponent<engine::Text>()->text,
              "The profile could not be saved: Read-only file system");
}

} // namespace
