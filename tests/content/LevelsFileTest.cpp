// The levels file: the shipped one is sound, and every kind of broken file is
// refused with an error naming the file, the level and the field.
#include "content/Content.h"
#include "content/LevelTable.h"
#include "content/LevelsFile.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using nlohmann::json;

TEST(LevelsFile, TheShippedFileHasRisingLevelsOfBothWeapons) {
    const auto levels = content::loadLevelsFile(content::contentDirectory() / "levels.json",
                                                content::contentDirectory() / "texts" / "en.json");
    // Fatal because the code below indexes four levels from either end and calls front and back;
    // with fewer than four levels, size() - 4 would wrap round to a huge index.
    ASSERT_GE(levels.size(), 12u);
    int minigun = 0, rocket = 0, cutScenes = 0;
    for (const content::LevelDesign& level : levels) {
        (level.weapon == content::LevelWeapon::MiniGun ? minigun : rocket)++;
        cutScenes += level.cutScene ? 1 : 0;
    }
    EXPECT_GT(minigun, 0);
    EXPECT_GT(rocket, 0);
    EXPECT_GE(cutScenes, 2);
    // Sums the targets over a half-open range: from is counted, to is not.
    auto targetsOf = [&](std::size_t from, std::size_t to) {
        int sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += levels[i].targets();
        return sum;
    };
    // Compares the last four levels with the first four; with twelve levels those are indices 8 to
    // 11 and 0 to 3. If the first four held 10 targets in all, the last four would need at least
    // 21.
    EXPECT_GT(targetsOf(levels.size() - 4, levels.size()), 2 * targetsOf(0, 4)) << "the last levels ask far more";
    EXPECT_LT(levels.back().timeMax, levels.front().timeMax) << "and give less time for it";

    // The first level plays as the demo and the tutorial-goers know it.
    const content::LevelDesign& first = levels.front();
    // Two aircraft and two targets together mean the level has no other kind of target, and six
    // rockets leave four to spare for misses.
    EXPECT_EQ(first.weapon, content::LevelWeapon::Rocket);
    EXPECT_EQ(first.aircraftCount(), 2);
    EXPECT_EQ(first.targets(), 2);
    EXPECT_EQ(first.rockets, 6);
    EXPECT_EQ(first.instruction, "Instruction/Level1");
    EXPECT_FALSE(first.cutScene);
}

// A sound one-level file that each case below breaks in one place.
json soundFile() {
    // The level has two targets, one aircraft and one spawner, against four rockets. The cases
    // rely on these numbers: cutting the rockets to 1 is what makes them fewer than the targets.
    return json::parse(R"({"levels": [{
        "description": "Base", "weapon": "rocket", "rockets": 4, "time": [60, 90],
        "start": {"position": [0, 4.6, -14], "yaw": 0},
        "cutScene": {"duration": 4, "keys": [{"time": 0, "position": [0, 20, 0], "rotation": [20, 0, 0]},
                                             {"time": 4, "position": [0, 10, 0], "rotation": [10, 0, 0]}]},
        "instruction": "Instruction/Level1",
        "targets": {"aircraft": [{"path": [[0, 20, 0], [20, 20, 0], [20, 20, 20]], "count": 1}],
                    "spawners": [{"enemy": "tank", "position": [0, 0, 30]}]}
    }]})");
}

// Takes the place of a texts file, knowing just the one term that the sound level uses, so any
// other instruction is unknown.
bool knownTerm(std::string_view term) { return term == "Instruction/Level1"; }

// One way to break the sound file. breakIt is given the whole file and its first level; the level
// is a reference into the file, so a change through either one ends up in the text that gets
// parsed.
struct BrokenFile {
    const char* name;
    std::function<void(json& file, json& level)> breakIt;
    std::string error; // the whole message, after the file name
};

// Turns the outcome into a string, so that a wrongly accepted file shows up as a plain mismatch
// with the expected message. Only LevelsFileError is caught: any other exception escapes and fails
// the test.
std::string run(const std::string& text) {
    try {
        content::parseLevels(text, "broken.json", knownTerm);
    } catch (const content::LevelsFileError& e) {
        return e.what();
    }
    return "accepted";
}

TEST(LevelsFile, BrokenFilesAreRefusedNamingLevelAndField) {
    // Levels are numbered from 1 in messages, with the description in quotes, though the JSON
    // array counts from 0. Fields inside a level keep the array's own indices, as in
    // targets.aircraft[0].
    const std::string level1 = "level 1 (\"Base\"): ";
    const BrokenFile cases[] = {
        {"unknown top field", [](json& f, json&) { f["extra"] = 1; }, "the file: extra: unknown field"},
        {"no levels", [](json& f, json&) { f["levels"] = json::array(); }, "the file: levels: no levels"},
        {"unknown level field", [](json&, json& l) { l["colour"] = "red"; }, level1 + "colour: unknown field"},
        // The field's name is quoted in a one-line message: no line of its own, no escape.
        {"field named with controls", [](json&, json& l) { l["a\nerror: b\x1b[2J"] = 1; },
         level1 + "a\\nerror: b\\x1b[2J: unknown field"},
        {"unknown weapon", [](json&, json& l) { l["weapon"] = "laser"; },
         level1 + "weapon: unknown weapon \"laser\" (minigun or rocket)"},
        {"weapon missing", [](json&, json& l) { l.erase("weapon"); }, level1 + "weapon: missing"},
        {"negative rockets", [](json&, json& l) { l["rockets"] = -3; }, level1 + "rockets: must not be negative"},
        {"fractional rockets", [](json&, json& l) { l["rockets"] = 2.5; }, level1 + "rockets: must be a whole number"},
        {"fewer rockets than targets", [](json&, json& l) { l["rockets"] = 1; },
         level1 + "rockets: fewer rockets (1) than targets (2)"},
        {"negative wave count", [](json&, json& l) { l["targets"]["aircraft"][0]["count"] = -1; },
         level1 + "targets.aircraft[0].count: must not be negative"},
        {"empty wave", [](json&, json& l) { l["targets"]["aircraft"][0]["count"] = 0; },
         level1 + "targets.aircraft[0].count: must be at least 1"},
        {"a wave too big to build",
         [](json&, json& l) {
             // The rockets go up together with the count. 5000 aircraft and one spawner make 5001
             // targets, which 6000 rockets cover, so the limit on targets is the only thing left
             // to complain about.
             l["targets"]["aircraft"][0]["count"] = 5000;
             l["rockets"] = 6000;
         },
         level1 + "targets: more than 200 targets"},
        {"a count past any integer",
         [](json&, json& l) { l["targets"]["aircraft"][0]["count"] = std::numeric_limits<std::uint64_t>::max(); },
         level1 + "targets.aircraft[0].count: too large"},
        {"path of one point", [](json&, json& l) { l["targets"]["aircraft"][0]["path"] = json::parse("[[0, 20, 0]]"); },
         level1 + "targets.aircraft[0].path: needs at least 2 points"},
        {"point of two numbers", [](json&, json& l) { l["targets"]["aircraft"][0]["path"][1] = json::parse("[1, 2]"); },
         level1 + "targets.aircraft[0].path[1]: must be [x, y, z]"},
        {"text for a coordinate", [](json&, json& l) { l["start"]["position"][2] = "far"; },
         level1 + "start.position[2]: must be a number"},
        {"unknown target kind", [](json&, json& l) { l["targets"]["zeppelins"] = json::array(); },
         level1 + "targets.zeppelins: unknown field"},
        {"unknown spawned enemy", [](json&, json& l) { l["targets"]["spawners"][0]["enemy"] = "dragon"; },
         level1 + "targets.spawners[0].enemy: unknown enemy \"dragon\" (tank, barrel or soldier)"},
        {"nothing to destroy", [](json&, json& l) { l["targets"] = json::object(); },
         level1 + "targets: a level needs at least one target"},
        {"time range reversed", [](json&, json& l) { l["time"] = json::parse("[90, 60]"); },
         level1 + "time: the shortest time is longer than the longest"},
        {"no time on the clock", [](json&, json& l) { l["time"] = json::parse("[0, 0]"); },
         level1 + "time: a level needs time on its clock"},
        {"negative time", [](json&, json& l) { l["time"][0] = -5; }, level1 + "time[0]: must not be negative"},
        {"cut scene keys out of order", [](json&, json& l) { l["cutScene"]["keys"][1]["time"] = 0; },
         level1 + "cutScene.keys[1].time: keys must be in time order"},
        {"cut scene of one key", [](json&, json& l) { l["cutScene"]["keys"].erase(1); },
         level1 + "cutScene.keys: needs at least 2 keys"},
        {"instruction not in the texts", [](json&, json& l) { l["instruction"] = "Instruction/Nope"; },
         level1 + "instruction: no text \"Instruction/Nope\" in the texts file"},
        {"minigun level without rounds",
         [](json&, json& l) {
             // The sound file gives no clipSize, so changing the weapon is enough to leave the
             // minigun with nothing loaded, and the message names clipSize.
             l["weapon"] = "minigun";
             l.erase("rockets");
         },
         level1 + "clipSize: must be at least 1"},
        {"more loaded than the reserve",
         [](json&, json& l) {
             l["weapon"] = "minigun";
             l.erase("rockets");
             // 30 rounds loaded against a reserve of 20; both numbers would be fine alone, and it
             // is the pair that is refused.
             l["ammo"] = 20;
             l["clipSize"] = 30;
         },
         level1 + "clipSize: more rounds loaded than the whole reserve"},
        {"the second level is named",
         [](json& f, json& l) {
             // A copy, so the first level stays sound and the error has to name level 2. It is
             // also made before push_back, which may move the array's elements and leave the
             // reference l dangling.
             json second = l;
             second["description"] = "Second";
             second["rockets"] = -1;
             f["levels"].push_back(second);
         },
         "level 2 (\"Second\"): rockets: must not be negative"},
        {"a level that is not an object", [](json& f, json&) { f["levels"].push_back(7); },
         "level 2: must be an object"},
    };
    // Without this check a fault in the shared file could make cases fail for a reason that has
    // nothing to do with what they break.
    EXPECT_EQ(run(soundFile().dump()), "accepted") << "the file the cases break is sound";
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly parsed file, so no breakage carries over to the next one.
        json file = soundFile();
        c.breakIt(file, file["levels"][0]);
        // The whole message is compared, not a part of it, so changing the wording of an error
        // means changing its case here too.
        EXPECT_EQ(run(file.dump()), "broken.json: " + c.error);
    }
}

TEST(LevelsFile, TextThatIsNotJsonIsRefusedNamingTheFile) {
    // A number too large for a double is the parser's own kind of failure.
    for (const char* text : {"", "{\"levels\": [", "levels = 3", "[1, 2]", "{\"levels\": [3E400]}"}) {
        SCOPED_TRACE(text);
        const std::string error = run(text);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file's name.
        EXPECT_EQ(error.rfind("broken.json: ", 0), 0u) << error;
        EXPECT_NE(error, "accepted");
    }
    // The hundred brackets are properly closed, so the text is valid JSON and it is the depth
    // alone that gets it refused.
    EXPECT_NE(run(std::string(100, '[') + std::string(100, ']')).find("nested deeper"), std::string::npos);
}

TEST(LevelsFile, AFileThatCannotBeReadIsNamed) {
    try {
        content::loadLevelsFile("/nonexistent/levels.json");
        // FAIL records a failure and returns; it throws nothing, so the catch below does not
        // swallow it.
        FAIL() << "a missing file was read";
    } catch (const content::LevelsFileError& e) {
        // The end of the message is the system's own wording for a missing file, so the path must
        // not exist on the machine running the test.
        EXPECT_EQ(std::string(e.what()), "/nonexistent/levels.json: cannot be read: No such file or directory");
    }
}

} // namespace
