// The include graph of the sources: scripts/check-includes.py passes on the
// tree as it is, and on small made-up trees it finds each kind of fault it
// is there for (an include against the layers, two files or two game classes
// including each other, a media header outside the SDL backend) and lets
// pass what the layers allow.

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

const std::string checker = std::string(BRASMOOR_SOURCE_DIR) + "/scripts/check-includes.py";

TEST(IncludeCheck, TheSourcesIncludeAlongTheLayersAndInNoCircle) {
    auto run = runProgram({"/usr/bin/env", "python3", checker, BRASMOOR_SOURCE_DIR});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

struct File {
    const char* path;
    const char* text;
};

struct TreeCase {
    const char* name;
    std::vector<File> files;
    const char* finding; // a line the checker prints, or null when the tree is clean
};

class IncludeCheckTree : public testing::TestWithParam<TreeCase> {};

TEST_P(IncludeCheckTree, FindsWhatBreaksTheRules) {
    const TreeCase& c = GetParam();
    TempDir root;
    for (const File& file : c.files) {
        std::filesystem::create_directories((root / file.path).parent_path());
        std::ofstream(root / file.path) << file.text;
    }
    auto run = runProgram({"/usr/bin/env", "python3", checker, root.path().string()});
    if (!c.finding) {
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_EQ(run.out, "");
    } else {
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.out.find(c.finding), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    IncludeCheck, IncludeCheckTree,
    testing::Values(
        TreeCase{"GameClassesIncludingEachOther",
                 {{"game/play/A.h", ""},
                  {"game/play/A.cpp", "#include \"game/play/A.h\"\n#include \"game/play/B.h\"\n"},
                  {"game/play/B.h", ""},
                  {"game/play/B.cpp", "#include \"game/play/B.h\"\n#include \"game/play/A.h\"\n"}},
                 "game/play/A and game/play/B include each other"},
        TreeCase{"GameClassesIncludingOneWay",
                 {{"game/play/A.h", ""},
                  {"game/play/A.cpp", "#include \"game/play/A.h\"\n#include \"game/play/B.h\"\n"},
                  {"game/play/B.h", ""},
                  {"game/play/B.cpp", "#include \"game/play/B.h\"\n"}},
                 nullptr},
        // A system and the components it manages declare each other: allowed
        // in the platform as long as no file includes one that includes it.
        TreeCase{"PlatformSystemAndItsComponents",
                 {{"platform/core/Engine.h", "class GameObject;\n"},
                  {"platform/core/Engine.cpp",
                   "#include \"platform/core/Engine.h\"\n#include \"platform/core/GameObject.h\"\n"},
                  {"platform/core/GameObject.h", "class Engine;\n"},
                  {"platform/core/GameObject.cpp",
                   "#include \"platform/core/GameObject.h\"\n#include \"platform/core/Engine.h\"\n"}},
                 nullptr},
        TreeCase{"PlatformFilesIncludingEachOther",
                 {{"platform/core/Engine.h", "#include \"platform/core/GameObject.h\"\n"},
                  {"platform/core/GameObject.h", "#include \"platform/core/Engine.h\"\n"}},
                 "platform/core/Engine.h and platform/core/GameObject.h include each other"},
        TreeCase{
            "PlatformIncludingTheGame",
            {{"platform/core/Engine.cpp", "#include \"game/play/GameManager.h\"\n"}, {"game/play/GameManager.h", ""}},
            "platform/core/Engine.cpp: includes game/play/GameManager.h (platform/core may not include game)"},
        TreeCase{"PlatformPartIncludingOneAboveIt",
                 {{"platform/physics/Collider.cpp", "#include \"platform/render/Camera.h\"\n"},
                  {"platform/render/Camera.h", ""}},
                 "platform/physics may not include platform/render"},
        TreeCase{"GameIncludingABackend",
                 {{"game/play/A.cpp", "#include \"platform/backend/sdl/SdlVideoBackend.h\"\n"},
                  {"platform/backend/sdl/SdlVideoBackend.h", ""}},
                 "game may not include platform/backend/sdl"},
        TreeCase{"MediaHeaderOutsideTheSdlBackend",
                 {{"platform/render/Camera.cpp", "#include <SDL2/SDL.h>\n"}},
                 "platform/render/Camera.cpp: includes <SDL2/SDL.h>, which only the SDL backend may"},
        TreeCase{
            "MediaHeaderInTheSdlBackend", {{"platform/backend/sdl/Window.cpp", "#include <SDL2/SDL.h>\n"}}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
