// The level progress store through the real engine: first start, recording a
// completed level, all levels unlocked, reset, re-entering the level selection,
// and the file it keeps.
#include "game/progress/LevelManger.h"

#include "ads/AdsSequence.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/progress/ProgressScenes.h"
#include "tests/game/progress/SaveTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <climits>
#include <optional>

using namespace progresstest;
using testing_support::TestWorld;

namespace {

// Gives each test its own world with its own progress file. A test sets the number of levels in
// setup before it first enters the selection, because the scenes are registered only once.
struct Store : ::testing::Test {
    TestWorld world;
    SelectionSetup setup;

    engine::Engine& engine() { return world.engine(); }
    // Builds the scenes and enters the level selection; the icons fill in on the first frame.
    void enterSelection() {
        // The check lets a test enter the selection several times in one world, as the loop over
        // unreadable files does.
        if (!engine().scenes().hasScene("LevelSelection")) registerScenes(engine(), setup);
        engine().scenes().loadImmediately("LevelSelection");
        world.step();
    }
    void goTo(const std::string& scene) {
        engine().scenes().load(scene);
        world.step(2); // the switch, then the new scene's first frame
    }
    // The assertion ends only this helper, not the test that called it. The test goes on with the
    // failure recorded.
    void writeFile(const LevelData& data) { ASSERT_TRUE(SaveFile::write(levelFile(world), data)); }
    LevelData readFile() {
        auto data = SaveFile::readLevelData(levelFile(world));
        // A function that returns a value cannot use ASSERT, so a missing file is recorded as a
        // failure and empty data is returned. The comparisons that follow then fail in the
        // ordinary way.
        EXPECT_TRUE(data.has_value()) << "no readable progress file";
        return data.value_or(LevelData{});
    }
    // Counts the live store components. The store outlives scene changes and the level selection
    // brings one of its own, so two can exist for a moment; only one may remain.
    std::size_t storeCount() { return engine().findObjectsOfType<LevelManger>().size(); }
};

} // namespace

TEST_F(Store, FirstStartWritesTheFileWithLevelOneUnlocked) {
    enterSelection();
    ASSERT_NE(LevelManger::ins, nullptr);
    EXPECT_EQ(LevelManger::ins->currentLevel, 1);

    const LevelData file = readFile();
    EXPECT_EQ(starsOf(file), std::vector<int32_t>(20, 0));
    std::vector<bool> flags(20, false);
    flags[0] = true;
    EXPECT_EQ(flagsOf(file), flags);
    // The first start has to clear this flag in the file. Left set, it would make the next
    // creation of the store start over and wipe the progress made in between.
    EXPECT_FALSE(file.getIsGameStartedFirstTime());
    EXPECT_EQ(file.getHighScore(), 0);
    // Each level takes 5 bytes, so the 20 levels add 100 to the fixed part and the library name.
    // An exact size catches a change of layout that reading the file back with the same code would
    // not show.
    EXPECT_EQ(std::filesystem::file_size(levelFile(world)), 136 + SaveFileFormat::defaultLibraryName.size() + 5 * 20);

    std::vector<IconLook> expected(20, locked);
    expected[0] = current();
    EXPECT_EQ(looks(engine(), 20), expected);
    EXPECT_TRUE(world.log().errors().empty());
}

// The damaged copies of the progress file kept beside it, oldest first.
std::vector<std::filesystem::path> damagedProgressCopies(TestWorld& world) {
    std::vector<std::filesystem::path> copies;
    // The prefix includes the dash, so the progress file itself is not counted among its copies.
    for (const auto& entry : std::filesystem::directory_iterator(world.dataDir()))
        if (entry.path().filename().string().starts_with("LevelData.dat.damaged-")) copies.push_back(entry.path());
    // Directory order is unspecified. The test takes the last entry as the newest copy, which
    // works only with the names in order.
    std::sort(copies.begin(), copies.end());
    return copies;
}

// An unreadable file counts as no data, but it is kept beside the new one
// (with one log line naming the copy) so the player can still look at it;
// a missing or empty file has nothing to keep.
TEST_F(Store, UnreadableFileCountsAsAFirstStartAndIsKept) {
    // No bytes at all means that no file is written, while empty bytes mean a file of length zero.
    // The truncated one is half of a valid save, and the player profile is a complete save holding
    // the wrong type.
    const std::vector<std::pair<const char*, std::optional<savetest::Bytes>>> files = {
        {"missing", std::nullopt},
        {"empty", savetest::Bytes{}},
        {"truncated",
         [] {
             auto bytes = SaveFileFormat::encode(progress({3, 3, 0}, {true, true, true}));
             bytes.resize(bytes.size() / 2);
             return bytes;
         }()},
        {"a player profile", SaveFileFormat::encode(PlayerData(3, 40, 10, 50))},
        {"not a save", savetest::Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    setup.totalLevels = 4;
    for (const auto& [label, bytes] : files) {
        SCOPED_TRACE(label);
        std::filesystem::remove(levelFile(world));
        if (bytes) savetest::writeBytes(levelFile(world), *bytes);
        // The store survives scene changes, so one left from the case before would keep its data
        // and not read the new file. The step after this lets the destruction take effect.
        if (LevelManger::ins) engine().destroy(LevelManger::ins->gameObject());
        world.step();
        // Copies from earlier cases stay in the directory, so each case compares with what was
        // there before it and not with a fixed count.
        const auto before = damagedProgressCopies(world);
        world.log().clear();

        enterSelection();
        EXPECT_EQ(starsOf(readFile()), std::vector<int32_t>(4, 0));
        EXPECT_EQ(flagsOf(readFile()), (std::vector<bool>{true, false, false, false}));
        EXPECT_EQ(LevelManger::ins->currentLevel, 1);

        const auto after = damagedProgressCopies(world);
        // The test for absent bytes has to come first, since the second half looks inside them.
        // Neither case may leave a copy or a log line.
        if (!bytes || bytes->empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(world.log().lines().size(), 0u);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1) << "the unreadable file was not kept";
        // The copy has to match the unreadable file byte for byte; repairing or re-encoding it
        // would lose what the player might still recover.
        EXPECT_EQ(savetest::readBytes(after.back()), *bytes);
        EXPECT_EQ(world.log().count(after.back().filename().string()), 1u);
        EXPECT_EQ(world.log().lines().size(), 1u);
    }
}

TEST_F(Store, LevelStartedFromItsIconIsRecordedWhenCompleted) {
    writeFile(progress({3, 2, 0, 0, 0, 0}, {true, true, true, false, false, false}));
    setup.totalLevels = 6;
    enterSelection();
    // currentLevel is the highest unlocked level: three flags are set, so it is 3, although that
    // level has no stars yet.
    ASSERT_EQ(LevelManger::ins->currentLevel, 3);

    // The icon stores its level number under "Complete" and starts the Loading scene.
    // LevelCompleted later reads that number to know which level was played.
    ASSERT_TRUE(iconOf(engine(), "3")->btn->click());
    world.step();
    ASSERT_EQ(engine().scenes().activeSceneName(), "Loading");
    ASSERT_NE(LevelManger::ins, nullptr) << "the store outlives the level selection";

    int loads = 0;
    // Connected only now, after the load caused by the click, so the count covers just the load
    // that LevelCompleted asks for.
    engine::ScopedConnection counting = engine().scenes().sceneLoaded.connect([&](const std::string&) { ++loads; });
    // The 3 is the number of stars, not the level. The level comes from "Complete", so entry 3
    // gets three stars and level 4 is unlocked.
    LevelManger::ins->LevelCompleted(3);
    EXPECT_EQ(starsOf(readFile()), (std::vector<int32_t>{3, 2, 3, 0, 0, 0}));
    EXPECT_EQ(flagsOf(readFile()), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(LevelManger::ins->currentLevel, 3) << "recomputed only at the next start";
    world.step();
    EXPECT_EQ(loads, 1) << "the active scene is loaded again";
    EXPECT_EQ(engine().scenes().activeSceneName(), "Loading");

    // Back in the level selection the running store still marks level 3.
    goTo("LevelSelection");
    EXPECT_EQ(looks(engine(), 6), (std::vector<IconLook>{opened(3), opened(2), current(), opened(0), locked, locked}));

    // The next start of the game computes the new highest level.
    engine().destroy(LevelManger::ins->gameObject());
    world.step();
    goTo("LevelSelection");
    EXPECT_EQ(LevelManger::ins->currentLevel, 4);
    EXPECT_EQ(looks(engine(), 6), (std::vector<IconLook>{opened(3), opened(2), opened(3), current(), locked, locked}));
}

namespace {

// The two calls differ in the level they record: LevelCompleted takes the one stored under
// "Complete", Completed the highest unlocked one. With all three levels open and "Complete" at 2,
// LevelCompleted changes level 2 and Completed level 3.
enum class Call { LevelCompleted, Completed };

// One recorded result: the save before it, the call, and the save after it. totalLevels may differ
// from the length of the arrays, which is how a save from a shorter or a longer game is described.
struct RecordCase {
    const char* name;
    int totalLevels;
    std::vector<int32_t> stars;
    std::vector<bool> flags;
    int complete; // "Complete" as stored by the icon; 0: never stored
    Call call;
    int star;
    // When both expected lists equal the starting ones, the test also demands that the bytes of
    // the file stay the same.
    std::vector<int32_t> expectStars;
    std::vector<bool> expectFlags;
    const char* expectLine; // a log line the call must write, or null for none of ours
};

// Found by gtest through the argument's type, so that a failing case is printed by its name and
// not as a dump of its bytes.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

// Unlocking goes by the recorded level and not by the highest: with "Complete" at 4 in a save of
// five, level 4 gets the stars and level 5 opens, while level 3 stays locked. A refused level
// writes nothing, so a save of three entries is not even grown to six. For the lowest int,
// subtracting one to get an index would overflow, so the range has to be checked on the number
// itself.
const RecordCase recordCases[] = {
    {"replay overwrites stars, even lower ones",
     3,
     {3, 2, 0},
     {true, true, false},
     1,
     Call::LevelCompleted,
     1,
     {1, 2, 0},
     {true, true, false},
     nullptr},
    {"Completed unlocks the level after the highest",
     3,
     {3, 0, 0},
     {true, true, false},
     0,
     Call::Completed,
     2,
     {3, 2, 0},
     {true, true, true},
     nullptr},
    {"all unlocked: a replayed level still takes its new stars",
     3,
     {3, 2, 1},
     {true, true, true},
     2,
     Call::LevelCompleted,
     0,
     {3, 0, 1},
     {true, true, true},
     nullptr},
    {"all unlocked: the last level's stars are recorded",
     3,
     {3, 2, 0},
     {true, true, true},
     3,
     Call::LevelCompleted,
     3,
     {3, 2, 3},
     {true, true, true},
     nullptr},
    {"all unlocked: Completed records the last level's stars",
     3,
     {3, 2, 1},
     {true, true, true},
     2,
     Call::Completed,
     2,
     {3, 2, 2},
     {true, true, true},
     nullptr},
    {"the last level unlocks nothing past the arrays",
     3,
     {3, 2, 0},
     {true, true, true},
     3,
     Call::Completed,
     1,
     {3, 2, 1},
     {true, true, true},
     nullptr},
    {"shorter arrays grow: their last level unlocks the first new one",
     6,
     {3, 3, 0},
     {true, true, true},
     3,
     Call::LevelCompleted,
     2,
     {3, 3, 2, 0, 0, 0},
     {true, true, true, true, false, false},
     nullptr},
    {"Complete never stored",
     3,
     {3, 0, 0},
     {true, true, false},
     0,
     Call::LevelCompleted,
     3,
     {3, 0, 0},
     {true, true, false},
     "level 0 is not one of the 3 levels"},
    {"Complete beyond the arrays",
     6,
     {3, 3, 0},
     {true, true, true},
     7,
     Call::LevelCompleted,
     3,
     {3, 3, 0},
     {true, true, true},
     "level 7 is not one of the 6 levels"},
    {"Complete in the levels a longer save keeps",
     3,
     {3, 3, 0, 0, 0},
     {true, true, false, false, false},
     4,
     Call::LevelCompleted,
     2,
     {3, 3, 0, 2, 0},
     {true, true, false, false, true},
     nullptr},
    {"Complete negative",
     3,
     {3, 0, 0},
     {true, true, false},
     -2,
     Call::LevelCompleted,
     3,
     {3, 0, 0},
     {true, true, false},
     "level -2 is not one of"},
    {"Complete the lowest int",
     3,
     {3, 0, 0},
     {true, true, false},
     INT_MIN,
     Call::LevelCompleted,
     3,
     {3, 0, 0},
     {true, true, false},
     "is not one of the 3 levels"},
    {"no level unlocked: Completed has no level to record",
     3,
     {0, 0, 0},
     {false, false, false},
     0,
     Call::Completed,
     3,
     {0, 0, 0},
     {false, false, false},
     "level 0 is not one of"},
};

// Store already derives from the gtest Test class. The parameter therefore comes through
// WithParamInterface, because TestWithParam would bring in that base a second time.
struct Record : Store, ::testing::WithParamInterface<RecordCase> {};

} // namespace

TEST_P(Record, ChangesOnlyWhatTheRulesAllow) {
    const RecordCase& c = GetParam();
    writeFile(progress(c.stars, c.flags));
    setup.totalLevels = c.totalLevels;
    enterSelection();
    // Zero leaves the key unset, so those cases run with what the store reads when no icon was
    // ever clicked.
    if (c.complete != 0) world.prefs().setInt("Complete", c.complete);
    // Taken after the selection has been entered, so that anything the store writes on creation is
    // already in these bytes. The log is cleared here for the same reason: only the call itself is
    // judged.
    const auto before = savetest::readBytes(levelFile(world));
    world.log().clear();

    if (c.call == Call::LevelCompleted) LevelManger::ins->LevelCompleted(c.star);
    else LevelManger::ins->Completed(c.star);

    const LevelData after = readFile();
    EXPECT_EQ(starsOf(after), c.expectStars);
    EXPECT_EQ(flagsOf(after), c.expectFlags);
    // Compares bytes and not just the decoded lists, so a save with equal stars and flags but some
    // other difference is noticed too.
    if (c.expectStars == c.stars && c.expectFlags == c.flags) {
        EXPECT_EQ(savetest::readBytes(levelFile(world)), before) << "the file is not rewritten";
    }
    if (c.expectLine) {
        EXPECT_TRUE(world.log().contains(c.expectLine)) << "missing line: " << c.expectLine;
    } else {
        EXPECT_FALSE(world.log().contains("nothing recorded"));
    }
    // Holds for the refused levels as well: they are reported by an ordinary line and not as an
    // error.
    EXPECT_TRUE(world.log().errors().empty());

    // The call takes effect on the scene in the next frame. Recorded or refused, the player ends
    // in the level selection with a store in place.
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection");
    EXPECT_NE(LevelManger::ins, nullptr);
}

// CaseName supplies the test names, since the spaces, commas and colons in the case names are not
// allowed in a gtest name.
INSTANTIATE_TEST_SUITE_P(Store, Record, ::testing::ValuesIn(recordCases), testing_support::CaseName{});

TEST_F(Store, CompletedLogsTheLevelItRecords) {
    writeFile(progress({3, 0, 0}, {true, true, false}));
    setup.totalLevels = 3;
    enterSelection();
    world.log().clear();
    // Two levels are unlocked, so level 2 is the one recorded, and its number alone makes up the
    // first line.
    LevelManger::ins->Completed(2);
    ASSERT_FALSE(world.log().lines().empty());
    EXPECT_EQ(world.log().lines().front(), "2");
}

// Builds the flags for a run of open levels followed by closed ones: 10 and 2 give ten true
// entries and then two false. resize keeps the existing entries and fills only the new ones.
std::vector<bool> unlockedThenLocked(std::size_t unlocked, std::size_t locked) {
    std::vector<bool> flags(unlocked, true);
    flags.resize(unlocked + locked, false);
    return flags;
}

// A save from a game of 10 levels, played with 12: levels 11 and 12 start
// locked with no stars and can be unlocked like any other.
TEST_F(Store, ShorterArraysGrowToTheGamesLevelsAndAreWrittenAtTheNextSave) {
    std::vector<int32_t> stars(10, 3);
    writeFile(progress(stars, std::vector<bool>(10, true)));
    setup.totalLevels = 12;
    enterSelection();
    // The arrays grow in memory when the store is created. The file keeps its ten entries until
    // something is saved, as checked below.
    EXPECT_EQ(*LevelManger::ins->Stars, (std::vector<int32_t>{3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0}));
    EXPECT_EQ(*LevelManger::ins->Levels, unlockedThenLocked(10, 2));
    EXPECT_EQ(LevelManger::ins->currentLevel, 10);
    EXPECT_EQ(starsOf(readFile()).size(), 10u) << "no first-start initialisation, nothing written yet";
    EXPECT_EQ(looks(engine(), 12).back(), locked);

    // Level 10 is the last one of the old save. Completing it opens level 11, an entry that exists
    // only because the arrays have grown, and so the save holds eleven open levels and one closed.
    world.prefs().setInt("Complete", 10);
    LevelManger::ins->LevelCompleted(3);
    const LevelData file = readFile();
    EXPECT_EQ(starsOf(file).size(), 12u);
    EXPECT_EQ(flagsOf(file), unlockedThenLocked(11, 1));
}

TEST_F(Store, LongerArraysKeepTheirExtraEntries) {
    writeFile(progress({3, 2, 1, 3, 3}, {true, true, true, true, true}));
    setup.totalLevels = 3;
    enterSelection();
    EXPECT_EQ(*LevelManger::ins->Stars, (std::vector<int32_t>{3, 2, 1, 3, 3}));
    EXPECT_EQ(LevelManger::ins->Levels->size(), 5u);
    // Saving without any change shows that all five entries are written back. Cutting the arrays
    // to the three levels of this game would lose the progress of levels 4 and 5.
    LevelManger::ins->Save();
    EXPECT_EQ(starsOf(readFile()), (std::vector<int32_t>{3, 2, 1, 3, 3}));
    EXPECT_EQ(flagsOf(readFile()), std::vector<bool>(5, true));
}

TEST_F(Store, ResetAsksTheNextCreationToStartOver) {
    writeFile(progress({3, 3, 2, 0}, {true, true, true, true}));
    setup.totalLevels = 4;
    enterSelection();
    LevelManger::ins->Reset();

    // Read before any frame has run, so this is the file as Reset itself leaves it: progress
    // cleared, level 1 open, and the first-start flag set for the next creation to act on.
    const LevelData file = readFile();
    EXPECT_TRUE(file.getIsGameStartedFirstTime());
    EXPECT_EQ(starsOf(file), std::vector<int32_t>(4, 0));
    EXPECT_EQ(flagsOf(file), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(LevelManger::ins->currentLevel, 1);

    // The reload brings the scene's own store, which initialises the file.
    world.step(2);
    EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection");
    // The new store has acted on the flag and cleared it, so later creations keep whatever
    // progress follows.
    EXPECT_FALSE(readFile().getIsGameStartedFirstTime());
    EXPECT_EQ(flagsOf(readFile()), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(looks(engine(), 4), (std::vector<IconLook>{current(), locked, locked, locked}));
}

TEST_F(Store, ProgressAfterAResetSurvivesTheNextCreation) {
    writeFile(progress({3, 3, 2, 0}, {true, true, true, true}));
    setup.totalLevels = 4;
    enterSelection();
    LevelManger::ins->Reset();

    // Still in the same run, level 1 is played and won.
    world.prefs().setInt("Complete", 1);
    LevelManger::ins->LevelCompleted(3);
    // Recording a level has to clear the flag that Reset set. Otherwise the next store would take
    // the file for a first start and wipe the three stars just won.
    EXPECT_FALSE(readFile().getIsGameStartedFirstTime());

    // The first pass goes back while the old store still lives, the second after it has been
    // destroyed. Either way a store is created with the scene, and neither may start the file
    // over.
    for (const char* when : {"re-entering the level selection", "the next start of the game"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "the next start of the game") {
            engine().destroy(LevelManger::ins->gameObject());
            world.step();
        }
        goTo("LevelSelection");
        EXPECT_EQ(starsOf(readFile()), (std::vector<int32_t>{3, 0, 0, 0}));
        EXPECT_EQ(flagsOf(readFile()), (std::vector<bool>{true, true, false, false}));
    }
    // Computed by the store of the second pass: levels 1 and 2 are open, so the highest is 2.
    EXPECT_EQ(LevelManger::ins->currentLevel, 2);
}

TEST_F(Store, ReenteringTheSelectionKeepsOneStoreAndTheSameIcons) {
    writeFile(progress({3, 1, 0, 0}, {true, true, true, false}));
    setup.totalLevels = 4;
    enterSelection();
    // Kept as a pointer to show that the very same store stays on and that the scene's duplicate
    // is the one to go.
    LevelManger* first = LevelManger::ins;
    const auto firstLooks = looks(engine(), 4);
    const auto fileBefore = savetest::readBytes(levelFile(world));

    for (int visit = 2; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        goTo("MainMenu");
        goTo("LevelSelection");
        world.step(); // the duplicate goes at the end of a frame
        EXPECT_EQ(LevelManger::ins, first);
        EXPECT_EQ(storeCount(), 1u);
        EXPECT_EQ(looks(engine(), 4), firstLooks);
        // One child for each of the four levels: returning must not add a second set of icons to
        // the grid.
        EXPECT_EQ(engine().find("Grid")->transform().childCount(), 4u);
    }
    // The duplicate must not write to the file on its way in or out, so the bytes are the same
    // after both visits.
    EXPECT_EQ(savetest::readBytes(levelFile(world)), fileBefore);
}

TEST_F(Store, MainMenuGoesToTheMainMenuWithOrWithoutTheAdSequencer) {
    enterSelection();
    // The pass without a sequencer comes first, because the object is created inside the loop.
    // MainMenu has to reach the menu even when there is none to find.
    for (bool withSequencer : {false, true}) {
        SCOPED_TRACE(withSequencer ? "with a sequencer" : "without one");
        if (withSequencer) engine().createObject("Ads").addComponent<AdsSequence>();
        LevelManger::ins->MainMenu();
        world.step();
        EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
        // Goes back at once so that the next pass starts from the level selection and its check is
        // not met by the menu already being open.
        engine().scenes().loadImmediately("LevelSelection");
    }
    EXPECT_TRUE(world.log().errors().empty());
}

// A save that does not reach the disk (here: a file size limit, as a full
// disk would refuse it) is reported for the player and the exit status, and
// the progress already on disk stays as it was.
TEST_F(Store, AFailedSaveIsReportedAndTheProgressOnDiskStays) {
    writeFile(progress({3, 0, 0}, {true, true, false}));
    setup.totalLevels = 3;
    enterSelection();
    // Makes sure that no save has failed so far, so the single failure counted later belongs to
    // the limited write.
    EXPECT_FALSE(engine().saves().anyFailed());
    world.prefs().setInt("Complete", 2);

    // By default this signal ends the process when a write goes past the size limit. Ignored, it
    // lets the write fail with an error instead, which is where "File too large" comes from.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit is lowered. The hard limit stays, since an ordinary process could not
    // raise it again afterwards. At 16 bytes not even the smallest progress file fits.
    const rlimit tiny{16, previous.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // Without the limit this would give level 2 three stars and open level 3. No assertion may
    // stand between setting and restoring the limit, as leaving early would keep it in force for
    // the tests that follow.
    LevelManger::ins->LevelCompleted(3);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(engine().saves().failures(), 1);
    EXPECT_EQ(engine().saves().lastProblem(), "progress could not be saved: File too large");
    // The old stars and flags have to be readable in full: a failed save may not leave a
    // half-written file in place of the good one.
    EXPECT_EQ(starsOf(readFile()), (std::vector<int32_t>{3, 0, 0}));
    EXPECT_EQ(flagsOf(readFile()), (std::vector<bool>{true, true, false}));
}
