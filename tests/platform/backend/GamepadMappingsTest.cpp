// A player's own pad mappings: the data directory's gamecontrollerdb.txt and
// the file SDL_GAMECONTROLLERCONFIG_FILE names both reach SDL; lines that are
// not mappings are skipped with one warning for the file.

#include "platform/backend/sdl/GamepadMappings.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;

// Two pads no SDL build knows, by made-up GUIDs.
constexpr const char* padA = "03000000aaaabbbb0000000000000000";
constexpr const char* padB = "03000000ccccdddd0000000000000000";

// Builds a line in SDL's own mapping format: GUID, name, then the bindings. The platform field
// matters, because SDL passes over file lines meant for another platform.
std::string mappingFor(const char* guid, const char* name) {
    return std::string(guid) + "," + name + ",a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,start:b7,platform:Linux,";
}

// SDL returns null for a GUID it has no mapping for, and otherwise a string the caller must
// release with SDL_free.
bool sdlKnows(const char* guid) {
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    const bool known = mapping != nullptr;
    SDL_free(mapping);
    return known;
}

class GamepadMappings : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override {
        // The environment belongs to the whole process, so a path left here would reach later
        // tests after its directory is gone.
        unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    TempDir dir;
};

TEST_F(GamepadMappings, GoodLinesAreAddedAndBadOnesSkippedWithOneWarning) {
    {
        // The inner scope closes the file, and so flushes it, before it is read.
        std::ofstream file(dir / "gamecontrollerdb.txt");
        file << "# my pad\n\n"
             << mappingFor(padA, "Workshop Pad") << "\nnot a mapping\n"
             << std::string(10000, 'x') << "\n";
    }
    LogCapture log;
    EXPECT_EQ(engine::addGamepadMappings(dir / "gamecontrollerdb.txt"), 1);
    EXPECT_TRUE(sdlKnows(padA));
    ASSERT_EQ(log.count(engine::LogLevel::Warning), 1) << "one warning for the file, not one a line";
    EXPECT_TRUE(log.contains("2 gamepad mapping line(s)"));
    EXPECT_TRUE(log.contains("line 4"));
}

TEST_F(GamepadMappings, TheDataDirectorysFileAndTheNamedFileBothCount) {
    std::ofstream(dir / "gamecontrollerdb.txt") << mappingFor(padA, "Pad A") << "\n";
    std::ofstream(dir / "elsewhere.txt") << mappingFor(padB, "Pad B") << "\n";
    // Must be set before the call below, which takes no path for this second file.
    setenv("SDL_GAMECONTROLLERCONFIG_FILE", (dir / "elsewhere.txt").c_str(), 1);
    LogCapture log;
    engine::addPlayersGamepadMappings(dir.path());
    EXPECT_TRUE(sdlKnows(padA));
    EXPECT_TRUE(sdlKnows(padB));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GamepadMappings, NoFileAddsNothingAndSaysNothing) {
    LogCapture log;
    EXPECT_EQ(engine::addGamepadMappings(dir / "gamecontrollerdb.txt"), 0);
    EXPECT_EQ(engine::addGamepadMappings(dir.path()), 0) << "a directory is not a mapping file";
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
