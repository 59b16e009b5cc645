/*
 * Turns the JSON text of a levels file into LevelDesign rows and gives up on the whole file at the
 * first fault. loadLevelsFile reads the text and builds the check for instruction terms;
 * parseLevels parses it, then passes each row to readLevel with a Reader that names the file and
 * the level in its messages. The Reader's checks throw LevelsFileError, so code after a check can
 * rely on it. checkConsistent comes last for each level because it compares fields with one
 * another. levelDesigns keeps the shipped rows once read, while the levels tool reads its file
 * afresh.
 */
#include "content/LevelsFile.h"

#include "content/Content.h"
#include "platform/store/DataDirectory.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ostream>

namespace content {
namespace {

using nlohmann::json;

// Levels nest a few containers deep; far deeper is a damaged file, refused
// before it is built.
constexpr int maxNesting = 16;
// Far past any level a designer makes, and small enough that a hostile file
// cannot make the scene build millions of objects.
constexpr int maxCount = 200;
// Limits whatever goes through Reader::number, so times, speeds and headings as well as
// coordinates.
constexpr double maxCoordinate = 10000;

// Walks one level, naming every field it complains about.
class Reader {
public:
    // The file name is held by reference and must outlive the Reader; the level's name is its own
    // copy.
    Reader(const std::string& file, std::string level) : file_(file), level_(std::move(level)) {}

    // Builds "file: level: field: problem" and leaves the field part out when it is empty. Being
    // noreturn, it can end a function that returns a value, as in weaponNamed.
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const {
        throw LevelsFileError(file_ + ": " + level_ + (field.empty() ? "" : ": " + field) + ": " + problem);
    }

    // Refusing unknown keys catches a misspelt optional field: "chase" for "chases" would
    // otherwise pass unseen and leave the default in place. It also proves that the value is an
    // object, which the lookups after it count on.
    void onlyKnown(const json& object, const std::string& field, std::initializer_list<const char*> known) const {
        if (!object.is_object()) fail(field, "must be an object");
        for (const auto& [key, value] : object.items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) fail(join(field, key), "unknown field");
        }
    }

    // The result refers into the parsed document, so it is good for as long as that document is.
    const json& required(const json& object, const std::string& field, const char* key) const {
        const auto it = object.find(key);
        if (it == object.end()) fail(join(field, key), "missing");
        return *it;
    }

    double number(const json& value, const std::string& field) const {
        if (!value.is_number()) fail(field, "must be a number");
        const double n = value.get<double>();
        // The limit itself passes: 10000 and -10000 are accepted, 10000.5 is not. Testing the
        // double before callers narrow it to float keeps the message about the number as written.
        if (!std::isfinite(n) || std::abs(n) > maxCoordinate) fail(field, "out of range");
        return n;
    }

    float nonNegative(const json& value, const std::string& field) const {
        const double n = number(value, field);
        if (n < 0) fail(field, "must not be negative");
        return static_cast<float>(n);
    }

    // Takes whole numbers from `least` to 200000 (maxCount * 1000). A value written 3.0 is a
    // floating-point number to the parser and is refused.
    int count(const json& value, const std::string& field, int least = 0) const {
        constexpr std::int64_t most = maxCount * 1000; // rounds of ammunition, at the most
        if (!value.is_number_integer()) fail(field, "must be a whole number");
        // Read unsigned values as such: a huge one must not wrap to a small one.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(most))
            fail(field, "too large");
        // Large unsigned values are gone by now, so the signed read cannot wrap. With a `least` of
        // 1, -3 is reported as negative and 0 as below the minimum.
        const std::int64_t n = value.get<std::int64_t>();
        if (n < 0) fail(field, "must not be negative");
        if (n < least) fail(field, "must be at least " + std::to_string(least));
        if (n > most) fail(field, "too large");
        return static_cast<int>(n);
    }

    std::string text(const json& value, const std::string& field) const {
        if (!value.is_string()) fail(field, "must be a text");
        return value.get<std::string>();
    }

    bool flag(const json& value, const std::string& field) const {
        if (!value.is_boolean()) fail(field, "must be true or false");
        return value.get<bool>();
    }

    engine::Vec3 point(const json& value, const std::string& field) const {
        if (!value.is_array() || value.size() != 3) fail(field, "must be [x, y, z]");
        return {static_cast<float>(number(value[0], field + "[0]")),
                static_cast<float>(number(value[1], field + "[1]")),
                static_cast<float>(number(value[2], field + "[2]"))};
    }

    // The cap holds for one list at a time, 200 entries passing and 201 not; checkConsistent
    // limits the targets of all lists together.
    const json& list(const json& value, const std::string& field) const {
        if (!value.is_array()) fail(field, "must be a list");
        if (value.size() > static_cast<std::size_t>(maxCount))
            fail(field, "more than " + std::to_string(maxCount) + " entries");
        return value;
    }

    // `least` also decides whether an empty list is allowed: callers pass 2 for a flight path and
    // 1 for checkpoints and barrels, so none of them accepts one.
    std::vector<engine::Vec3> points(const json& value, const std::string& field, std::size_t least) const {
        std::vector<engine::Vec3> out;
        const json& items = list(value, field);
        if (items.size() < least) fail(field, "needs at least " + std::to_string(least) + " points");
        for (std::size_t i = 0; i < items.size(); ++i) out.push_back(point(items[i], at(field, i)));
        return out;
    }

    // An empty field stands for the level itself: join("", "time") gives "time", join("start",
    // "yaw") gives "start.yaw".
    static std::string join(const std::string& field, const std::string& key) {
        return field.empty() ? key : field + "." + key;
    }
    // Indexes count from 0 as in JSON, so the third tank is "targets.tanks[2]", while parseLevels
    // numbers the levels from 1.
    static std::string at(const std::string& field, std::size_t index) {
        return field + "[" + std::to_string(index) + "]";
    }

private:
    const std::string& file_;
    std::string level_;
};

// Names must match exactly, capitals included; another spelling ends in fail, so no default weapon
// slips in.
LevelWeapon weaponNamed(const Reader& r, const json& value) {
    const std::string name = r.text(value, "weapon");
    if (name == "minigun") return LevelWeapon::MiniGun;
    if (name == "rocket") return LevelWeapon::Rocket;
    r.fail("weapon", "unknown weapon \"" + name + "\" (minigun or rocket)");
}

SpawnedEnemy enemyNamed(const Reader& r, const json& value, const std::string& field) {
    const std::string name = r.text(value, field);
    if (name == "tank") return SpawnedEnemy::Tank;
    if (name == "barrel") return SpawnedEnemy::Barrel;
    if (name == "soldier") return SpawnedEnemy::Soldier;
    r.fail(field, "unknown enemy \"" + name + "\" (tank, barrel or soldier)");
}

// A heading left out means 0 degrees. One that is given may be negative or beyond 360 and is kept
// as written.
float heading(const Reader& r, const json& object, const std::string& field) {
    const auto it = object.find("heading");
    return it == object.end() ? 0.0f : static_cast<float>(r.number(*it, Reader::join(field, "heading")));
}

CutScene readCutScene(const Reader& r, const json& value) {
    const std::string field = "cutScene";
    r.onlyKnown(value, field, {"duration", "keys"});
    CutScene scene;
    scene.duration = r.nonNegative(r.required(value, field, "duration"), "cutScene.duration");
    // nonNegative lets 0 through, so it is refused here. The test is on the float, which also
    // catches a tiny value such as 1e-60 that rounds to zero.
    if (scene.duration <= 0) r.fail("cutScene.duration", "must be more than 0");
    const json& keys = r.list(r.required(value, field, "keys"), "cutScene.keys");
    if (keys.size() < 2) r.fail("cutScene.keys", "needs at least 2 keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string key = Reader::at("cutScene.keys", i);
        r.onlyKnown(keys[i], key, {"time", "position", "rotation"});
        CameraKey k;
        k.time = r.nonNegative(r.required(keys[i], key, "time"), key + ".time");
        k.position = r.point(r.required(keys[i], key, "position"), key + ".position");
        k.rotation = r.point(r.required(keys[i], key, "rotation"), key + ".rotation");
        // Times must rise strictly, and the last key may fall on the end but not after it. With a
        // duration of 4, keys at 0, 2, 4 pass; 0, 2, 2 fails at keys[2] here, and 0, 2, 5 fails at
        // the next check.
        if (!scene.keys.empty() && k.time <= scene.keys.back().time)
            r.fail(key + ".time", "keys must be in time order");
        if (k.time > scene.duration) r.fail(key + ".time", "after the end of the cut scene");
        scene.keys.push_back(k);
    }
    return scene;
}

void readTargets(const Reader& r, const json& value, LevelDesign& level) {
    const std::string field = "targets";
    r.onlyKnown(value, field, {"aircraft", "tanks", "explosives", "soldiers", "spawners"});
    // Runs `read` on each entry of the named list, with a field name such as "targets.tanks[0]"
    // for its messages. A list left out adds nothing, so a level names just the kinds of target it
    // has.
    auto each = [&](const char* name, auto&& read) {
        const auto it = value.find(name);
        if (it == value.end()) return;
        const std::string listField = Reader::join(field, name);
        const json& items = r.list(*it, listField);
        for (std::size_t i = 0; i < items.size(); ++i) read(items[i], Reader::at(listField, i));
    };
    each("aircraft", [&](const json& item, const std::string& f) {
        r.onlyKnown(item, f, {"path", "count", "speed"});
        AircraftWave wave;
        wave.path = r.points(r.required(item, f, "path"), f + ".path", 2);
        wave.count = r.count(r.required(item, f, "count"), f + ".count", 1);
        // Without a speed the wave keeps the default from AircraftWave; a given speed must stay
        // above 0 after narrowing to float.
        if (const auto speed = item.find("speed"); speed != item.end()) {
            wave.speed = r.nonNegative(*speed, f + ".speed");
            if (wave.speed <= 0) r.fail(f + ".speed", "must be above 0");
        }
        level.aircraft.push_back(std::move(wave));
    });
    each("tanks", [&](const json& item, const std::string& f) {
        r.onlyKnown(item, f, {"position", "heading"});
        level.tanks.push_back({r.point(r.required(item, f, "position"), f + ".position"), heading(r, item, f)});
    });
    // Each entry is one chain, but its barrels count singly as targets: chains of 3 and 2 barrels
    // add 5.
    each("explosives", [&](const json& item, const std::string& f) {
        r.onlyKnown(item, f, {"barrels"});
        level.explosiveChains.push_back(r.points(r.required(item, f, "barrels"), f + ".barrels", 1));
    });
    each("soldiers", [&](const json& item, const std::string& f) {
        r.onlyKnown(item, f, {"position", "heading", "chases"});
        Soldier s{r.point(r.required(item, f, "position"), f + ".position"), heading(r, item, f), false};
        if (const auto it = item.find("chases"); it != item.end()) s.chases = r.flag(*it, f + ".chases");
        level.soldiers.push_back(s);
    });
    each("spawners", [&](const json& item, const std::string& f) {
        r.onlyKnown(item, f, {"enemy", "position", "heading"});
        level.spawners.push_back({enemyNamed(r, r.required(item, f, "enemy"), f + ".enemy"),
                                  r.point(r.required(item, f, "position"), f + ".position"), heading(r, item, f)});
    });
}

// The fields that only make sense together: a level must be winnable with
// what it hands the player and losable by its clock.
void checkConsistent(const Reader& r, const LevelDesign& level) {
    if (level.targets() < 1) r.fail("targets", "a level needs at least one target");
    // Lists that pass their own cap can still be too many together: 150 tanks and 60 soldiers make
    // 210. Before this test the largest sum comes from 200 waves of 200000 aircraft, 40 million,
    // which still fits an int.
    if (level.targets() > maxCount) r.fail("targets", "more than " + std::to_string(maxCount) + " targets");
    // readLevel has already refused a shortest time above the longest, so 0 here means that both
    // ends are 0.
    if (level.timeMax <= 0) r.fail("time", "a level needs time on its clock");
    if (level.weapon == LevelWeapon::Rocket) {
        if (level.ammo != 0 || level.clipSize != 0)
            r.fail(level.ammo != 0 ? "ammo" : "clipSize", "rocket levels carry no minigun rounds");
        // Asks for at least one rocket per target, each barrel of a chain included: 3 tanks and a
        // chain of 4 barrels need 7 rockets.
        if (level.rockets < level.targets())
            r.fail("rockets",
                   "fewer rockets (" + std::to_string(level.rockets) + ") than targets (" +
                       std::to_string(level.targets()) + ")");
    } else {
        if (level.rockets != 0) r.fail("rockets", "minigun levels carry no rockets");
        if (level.clipSize < 1) r.fail("clipSize", "must be at least 1");
        // A full clip equal to the reserve passes. As clipSize is at least 1 here, this also
        // refuses a minigun level whose ammo was left out and so reads as 0.
        if (level.clipSize > level.ammo) r.fail("clipSize", "more rounds loaded than the whole reserve");
    }
}

// Reads the fields one by one, then the targets, then checks them together; checkConsistent needs
// the weapon, the rounds, the clock and the target lists all filled in.
LevelDesign readLevel(const Reader& r, const json& value, const TermCheck& hasTerm) {
    r.onlyKnown(value, "",
                {"description", "weapon", "ammo", "clipSize", "rockets", "time", "start", "checkpoints", "cutScene",
                 "instruction", "targets"});
    LevelDesign level;
    level.description = r.text(r.required(value, "", "description"), "description");
    level.weapon = weaponNamed(r, r.required(value, "", "weapon"));
    // A count left out reads as 0, the same as writing 0, so a rocket level may omit the minigun
    // fields and a minigun level the rockets.
    auto optionalCount = [&](const char* key) {
        const auto it = value.find(key);
        return it == value.end() ? 0 : r.count(*it, key);
    };
    level.ammo = optionalCount("ammo");
    level.clipSize = optionalCount("clipSize");
    level.rockets = optionalCount("rockets");

    const json& time = r.required(value, "", "time");
    if (!time.is_array() || time.size() != 2) r.fail("time", "must be [shortest, longest] in seconds");
    level.timeMin = r.nonNegative(time[0], "time[0]");
    level.timeMax = r.nonNegative(time[1], "time[1]");
    // Equal ends are allowed and fix the countdown: [90, 90] leaves one value to draw.
    if (level.timeMin > level.timeMax) r.fail("time", "the shortest time is longer than the longest");

    const json& start = r.required(value, "", "start");
    r.onlyKnown(start, "start", {"position", "yaw"});
    level.start.position = r.point(r.required(start, "start", "position"), "start.position");
    if (const auto it = start.find("yaw"); it != start.end())
        level.start.yaw = static_cast<float>(r.number(*it, "start.yaw"));

    if (const auto it = value.find("checkpoints"); it != value.end())
        level.checkpoints = r.points(*it, "checkpoints", 1);
    if (const auto it = value.find("cutScene"); it != value.end()) level.cutScene = readCutScene(r, *it);
    if (const auto it = value.find("instruction"); it != value.end()) {
        level.instruction = r.text(*it, "instruction");
        // In LevelDesign an empty instruction means none, so an empty text in the file is refused
        // instead of passing for a field left out.
        if (level.instruction.empty()) r.fail("instruction", "empty (leave the field out for no instruction)");
        // An empty hasTerm means there are no texts to compare with, and the term is then accepted
        // unchecked.
        if (hasTerm && !hasTerm(level.instruction))
            r.fail("instruction", "no text \"" + level.instruction + "\" in the texts file");
    }
    // The object itself is required although its lists are not; an empty one gets through
    // readTargets and is refused by checkConsistent for having no target.
    readTargets(r, r.required(value, "", "targets"), level);
    checkConsistent(r, level);
    return level;
}

} // namespace

std::vector<LevelDesign> parseLevels(std::string_view text, const std::string& fileName, const TermCheck& hasTerm) {
    bool tooDeep = false;
    // The outermost container has depth 0, so 16 nested containers pass and the seventeenth sets
    // the flag. From then on the callback returns false and the parser drops what it reads instead
    // of keeping it.
    const json::parser_callback_t limitDepth = [&tooDeep](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        if (opens && depth >= maxNesting) tooDeep = true;
        return !tooDeep;
    };
    json document;
    try {
        document = json::parse(text.begin(), text.end(), limitDepth);
    } catch (const json::exception& e) { // bad syntax, and numbers too large to hold
        throw LevelsFileError(fileName + ": not valid JSON: " + e.what());
    }
    // Dropping values does not make the parser throw, so the flag has to be tested before the
    // document is used.
    if (tooDeep) throw LevelsFileError(fileName + ": nested deeper than " + std::to_string(maxNesting) + " levels");

    // Faults outside a single level are reported under "the file" in place of a level's name.
    const Reader top(fileName, "the file");
    top.onlyKnown(document, "", {"levels"});
    const json& rows = top.list(top.required(document, "", "levels"), "levels");
    if (rows.empty()) top.fail("levels", "no levels");
    std::vector<LevelDesign> levels;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string name = "level " + std::to_string(i + 1);
        // Nothing in the row has been checked yet, so the description is looked at with care and
        // joins the name just when it is a text, as in level 3 ("Harbour"). Otherwise the number
        // alone identifies the level, and readLevel reports what is wrong.
        if (rows[i].is_object())
            if (const auto it = rows[i].find("description"); it != rows[i].end() && it->is_string())
                name += " (\"" + it->get<std::string>() + "\")";
        levels.push_back(readLevel(Reader(fileName, name), rows[i], hasTerm));
    }
    return levels;
}

// An unreadable levels file throws, but texts that cannot be read or parsed merely leave hasTerm
// empty, so the levels load without the check on their instructions.
std::vector<LevelDesign> loadLevelsFile(const std::filesystem::path& file, const std::filesystem::path& texts) {
    // Fills `out` and returns true if the file was read; on failure `out` stays as it was.
    auto readAll = [](const std::filesystem::path& path, std::string& out, std::string* whyNot = nullptr) {
        const auto bytes = engine::DataDirectory::readFile(path, maxContentFileBytes, whyNot);
        if (bytes) out.assign(bytes->begin(), bytes->end());
        return bytes.has_value();
    };
    std::string text, whyNot;
    if (!readAll(file, text, &whyNot)) throw LevelsFileError(file.string() + ": cannot be read: " + whyNot);

    TermCheck hasTerm;
    // Declared outside the block below because hasTerm keeps a reference to it and is called
    // later, from parseLevels.
    json terms;
    if (std::string textsText; !texts.empty() && readAll(texts, textsText)) {
        // With exceptions turned off, bad JSON gives a discarded value, which is tested next.
        terms = json::parse(textsText, nullptr, false);
        if (!terms.is_discarded())
            hasTerm = [&terms](std::string_view term) {
                // Terms are paths of nested groups: "Instruction/Level1".
                const json* node = &terms;
                // For "Instruction/Level1" the first round finds the slash at 11, enters the group
                // "Instruction" and sets from to 12; the second finds no slash, looks up "Level1"
                // and accepts it if it is a text. A term that stops at a group is refused.
                std::size_t from = 0;
                while (true) {
                    const std::size_t slash = term.find('/', from);
                    const std::string part(
                        term.substr(from, slash == std::string_view::npos ? term.npos : slash - from));
                    if (!node->is_object()) return false;
                    const auto it = node->find(part);
                    if (it == node->end()) return false;
                    node = &*it;
                    if (slash == std::string_view::npos) return node->is_string();
                    from = slash + 1;
                }
            };
    }
    return parseLevels(text, file.string(), hasTerm);
}

namespace {

std::filesystem::path shippedLevelsFile() { return contentDirectory() / "levels.json"; }
std::filesystem::path shippedTextsFile() { return contentDirectory() / "texts" / "en.json"; }

} // namespace

const std::vector<LevelDesign>& levelDesigns() {
    // Read once, at the first call, and kept until the program ends, so the reference stays good.
    // If loading throws, the static is not set and the next call tries again.
    static const std::vector<LevelDesign> levels = loadLevelsFile(shippedLevelsFile(), shippedTextsFile());
    return levels;
}

// May be the call that loads the file, and then throws as levelDesigns does.
int levelCount() { return static_cast<int>(levelDesigns().size()); }

// Returns 0 for a good file, 1 for one that is refused and 2 for wrong arguments, so a script can
// tell them apart.
int runLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] != "check" || args.size() > 2) {
        err << "usage: brasmoor levels check [FILE]\n";
        return 2;
    }
    const std::filesystem::path file = args.size() == 2 ? std::filesystem::path(args[1]) : shippedLevelsFile();
    try {
        // Loads directly instead of through levelDesigns, which knows just the shipped file.
        // Instructions are compared with the shipped texts even when FILE names another levels
        // file.
        const auto levels = loadLevelsFile(file, shippedTextsFile());
        out << file.string() << ": " << levels.size() << " levels, fine\n";
        return 0;
    } catch (const LevelsFileError& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace content
