// The save files across real processes: a game killed with SIGKILL in the
// middle of saving its progress, and a disk that refuses to grow. Either way
// the file holds a whole save, the old one or the new one, and the next start
// reads it.
#include "game/progress/LevelManger.h"
#include "game/progress/Player.h"
#include "game/progress/SaveFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/game/progress/ProgressScenes.h"
#include "tests/game/progress/SaveTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

using namespace progresstest;
using testing_support::ChildProcess;
using testing_support::KillPoint;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Big enough that writing one save takes a while, so kills land inside writes.
constexpr int manyLevels = 20000;

// A running game in a child process: the level selection with its store on
// `dataDir`, nothing logged.
struct ChildGame {
    explicit ChildGame(const std::filesystem::path& dataDir, int totalLevels) {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        engine::EngineConfig config;
        config.dataDirectory = dataDir;
        engine = std::make_unique<engine::Engine>(config);
        SelectionSetup setup;
        setup.totalLevels = totalLevels;
        setup.zigzag = false;
        registerScenes(*engine, setup);
        engine->scenes().loadImmediately("LevelSelection");
    }
    std::unique_ptr<engine::Engine> engine;
};

class ProgressKill : public ::testing::TestWithParam<KillPoint> {};

} // namespace

// Save i records i stars on level 1 and only then is reported, so after the
// kill the file holds the last reported save or the one after it, whole.
TEST_P(ProgressKill, LeavesTheOldOrTheNewFileNeverABrokenOne) {
    TempDir dir;
    const auto file = dir.path() / "LevelData.dat";
    ChildProcess game([&](int reports) {
        ChildGame child(dir.path(), manyLevels);
        if (!LevelManger::ins || LevelManger::ins->currentLevel != 1) return 1;
        for (std::int64_t i = 1; i < 10'000'000; ++i) {
            LevelManger::ins->Completed(static_cast<int>(i));
            if (!ChildProcess::report(reports, i)) return 2;
        }
        return 3;
    });

    const auto kill = game.killAt(GetParam());
    ASSERT_FALSE(kill.stoppedEarly) << "the game stopped early";
    ASSERT_TRUE(kill.killedBySigkill);
    const std::int64_t lastReported = kill.lastReported;

    const auto saved = SaveFile::readLevelData(file);
    ASSERT_TRUE(saved.has_value()) << "the progress file is broken";
    const auto stars = starsOf(*saved);
    ASSERT_EQ(stars.size(), static_cast<std::size_t>(manyLevels));
    EXPECT_TRUE(stars[0] == lastReported || stars[0] == lastReported + 1)
        << "level 1 has " << stars[0] << " stars, last reported save " << lastReported;
    EXPECT_TRUE(flagsOf(*saved)[1]);

    // The next start takes that progress instead of starting over.
    TestWorld world;
    std::filesystem::copy_file(file, levelFile(world));
    SelectionSetup setup;
    setup.totalLevels = manyLevels;
    setup.zigzag = false;
    registerScenes(world.engine(), setup);
    world.engine().scenes().loadImmediately("LevelSelection");
    ASSERT_NE(LevelManger::ins, nullptr);
    EXPECT_EQ(LevelManger::ins->currentLevel, 2);
    EXPECT_EQ((*LevelManger::ins->Stars)[0], stars[0]);
}

// Many points: a kill lands inside the short write of one save only now and then.
INSTANTIATE_TEST_SUITE_P(KillPoints, ProgressKill,
                         ::testing::Values(KillPoint{1, 0}, KillPoint{2, 37}, KillPoint{3, 150}, KillPoint{5, 0},
                                           KillPoint{8, 700}, KillPoint{13, 40}, KillPoint{20, 0}, KillPoint{30, 90},
                                           KillPoint{45, 300}, KillPoint{60, 0}, KillPoint{80, 15},
                                           KillPoint{100, 1000}),
                         testing_support::killPointName);

// A full disk, imitated with a file size limit of zero for the game: each
// save fails, and the saves from before stay as they were.
TEST(SaveProcess, AFailedSaveLeavesThePreviousSave) {
    TempDir dir;
    const auto levelData = dir.path() / "LevelData.dat";
    const auto profile = dir.path() / "player.dat";
    ASSERT_TRUE(SaveFile::write(levelData, progress({3, 0, 0}, {true, true, false})));
    ASSERT_TRUE(SaveFile::write(profile, PlayerData(5, 6, 7, 8)));
    const auto levelBytes = savetest::readBytes(levelData);
    const auto profileBytes = savetest::readBytes(profile);

    ChildProcess game([&](int) {
        ChildGame child(dir.path(), 3);
        if (!LevelManger::ins || LevelManger::ins->currentLevel != 2) return 1;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit noGrowth{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &noGrowth) != 0) return 2;
        LevelManger::ins->Completed(3);
        LevelManger::ins->Reset();
        engine::GameObject& holder = child.engine->createObject("Profile");
        holder.addComponent<Player>().SavePlayer();
        return 0;
    });
    ASSERT_TRUE(game.exitedWith(0)) << "status " << game.wait();

    EXPECT_EQ(savetest::readBytes(levelData), levelBytes);
    EXPECT_EQ(savetest::readBytes(profile), profileBytes);
}
