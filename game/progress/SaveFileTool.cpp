/*
 * Turns save files into JSON text and JSON text into save files, driven by command-line words.
 * runSaveTool picks the command: show reads through SaveFile and prints what toJson builds, while
 * write hands its text to saveFromJson, checks the encoded size and lets SaveFile store the
 * record. On the JSON side the helpers report bad input by throwing JsonError, which saveFromJson
 * turns into an error string, so the target file is not touched until the whole JSON has been
 * accepted.
 */
#include "game/progress/SaveFileTool.h"

#include "game/progress/SaveFile.h"
#include "game/progress/SaveFileFormat.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;

// The shapes described here are kept by hand in step with toJson, fromJson and its key lists; a
// field changed in one place has to change in all of them.
constexpr std::string_view helpText = R"(usage: save show FILE
       save write FILE JSON     (JSON text, or - to read it from standard input)
       save help

show   prints a save file, level progress or player profile, as JSON.
write  replaces FILE, atomically, with the save described by JSON: one object of
       one of these two shapes (show prints the same shapes):
         {"type": "LevelData", "Stars": [3, 0, 0], "highScore": 0,
          "Levels": [true, true, false], "IsGameStartedFirstTime": false}
         {"type": "PlayerData", "level": 3, "health": 40, "xp": 10, "stamina": 50}
       Every field is required. "Stars" and "Levels" may be null for an absent
       array; their lengths need not match. Integers are 32-bit signed. An optional
       "library" string sets the library name written into the file.

Exit status: 0 on success, 1 when a file or the JSON is not valid or FILE cannot be
written, 2 on wrong usage.
)";

constexpr std::string_view usageLine = "usage: save show FILE | save write FILE JSON|- (see \"save help\")";

// Thrown inside this file only, turned into the one error line by runSaveTool.
struct JsonError {
    std::string message;
};

// Shortest decimal that reads back as the same float, so 0.1f shows as 0.1.
Json floatToJson(float value) {
    // The default Json is null, which toFloat refuses, so such a value has to be replaced by a
    // number before the output can be written back.
    if (!std::isfinite(value)) return Json(); // JSON has no NaN or infinity
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    // Widening 0.1f straight to double would print 0.10000000149011612. Here to_chars gives "0.1"
    // and strtod reads that as the double 0.1, which prints as 0.1 again. The string copy adds the
    // terminating zero that strtod needs and to_chars does not write.
    return Json(std::strtod(std::string(text.data(), end).c_str(), nullptr));
}

Json toJson(const SaveFileFormat::Decoded& decoded) {
    // Fields come out in the order they are assigned, because ordered_json keeps insertion order.
    Json json;
    if (const auto* level = std::get_if<LevelData>(&decoded.record)) {
        json["type"] = SaveFileFormat::levelDataClassName;
        json["Stars"] = level->getStars() ? Json(*level->getStars()) : Json();
        json["highScore"] = level->getHighScore();
        json["Levels"] = level->getLevels() ? Json(*level->getLevels()) : Json();
        json["IsGameStartedFirstTime"] = level->getIsGameStartedFirstTime();
    } else {
        // Record has just two alternatives, so this get cannot fail; a third kind of save would
        // need its own branch, or std::get would throw here.
        const auto& player = std::get<PlayerData>(decoded.record);
        json["type"] = SaveFileFormat::playerDataClassName;
        json["level"] = player.level;
        json["health"] = player.health;
        json["xp"] = player.xp;
        json["stamina"] = floatToJson(player.stamina);
    }
    json["library"] = decoded.libraryName;
    return json;
}

const Json& field(const Json& object, const char* name) {
    const auto it = object.find(name);
    // A field that is present with the value null passes this check; that is how "Stars": null
    // differs from leaving "Stars" out. The returned reference points into the caller's object.
    if (it == object.end()) throw JsonError{std::string("missing field \"") + name + "\""};
    return *it;
}

int32_t toInt32(const Json& value, const std::string& what) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and the parser stores non-negative integers as unsigned. So 3000000000 is compared as
    // uint64_t, exceeds 2147483647 and drops to the range error, -5 takes the signed branch, and
    // 1.0 is a floating-point value and therefore not an integer.
    if (value.is_number_unsigned()) {
        const auto n = value.get<uint64_t>();
        if (n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(n);
    } else if (value.is_number_integer()) {
        const auto n = value.get<int64_t>();
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(n);
        }
    } else {
        throw JsonError{what + " must be an integer"};
    }
    throw JsonError{what + " is out of the 32-bit range"};
}

bool toBool(const Json& value, const std::string& what) {
    if (!value.is_boolean()) throw JsonError{what + " must be true or false"};
    return value.get<bool>();
}

float toFloat(const Json& value, const std::string& what) {
    if (!value.is_number()) throw JsonError{what + " must be a number"};
    const double n = value.get<double>();
    // Checked while still a double, since converting a value beyond the float range is undefined.
    // An integer such as 50 is accepted, and 1e39 is refused.
    if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max()) {
        throw JsonError{what + " is out of the 32-bit float range"};
    }
    return static_cast<float>(n);
}

// Null gives a null pointer and [] gives an empty array, so absent and empty stay distinct. Each
// element goes through convert together with a label such as "Stars"[2], so an error names the
// exact position.
template <typename Array, typename Convert>
std::shared_ptr<Array> toArray(const Json& value, const char* name, Convert convert) {
    if (value.is_null()) return nullptr;
    if (!value.is_array()) throw JsonError{std::string("\"") + name + "\" must be an array or null"};
    auto array = std::make_shared<Array>();
    array->reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        array->push_back(convert(value[i], std::string("\"") + name + "\"[" + std::to_string(i) + "]"));
    }
    return array;
}

// Unknown keys are refused so that a misspelt field is not silently dropped.
void checkKeys(const Json& object, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (std::string_view name : allowed) known = known || key == name;
        // The key is user text, so it is dumped as ASCII-only JSON: quotes and line breaks come
        // out escaped and the message stays on one line.
        if (!known) throw JsonError{"unknown field " + Json(key).dump(-1, ' ', true, Json::error_handler_t::replace)};
    }
}

SaveFileFormat::Record fromJson(const Json& json) {
    if (!json.is_object()) throw JsonError{"the JSON must be an object"};
    const Json& type = field(json, "type");
    if (!type.is_string()) throw JsonError{"\"type\" must be \"LevelData\" or \"PlayerData\""};
    const auto& name = type.get_ref<const std::string&>();

    if (name == SaveFileFormat::levelDataClassName) {
        // Runs before the fields are read, so a misspelt "highscore" is reported as unknown rather
        // than as a missing "highScore". "library" is let through here but read by saveFromJson.
        checkKeys(json, {"type", "library", "Stars", "highScore", "Levels", "IsGameStartedFirstTime"});
        auto stars = toArray<LevelData::StarArray>(field(json, "Stars"), "Stars", toInt32);
        const int32_t highScore = toInt32(field(json, "highScore"), "\"highScore\"");
        auto levels = toArray<LevelData::FlagArray>(field(json, "Levels"), "Levels", toBool);
        const bool firstTime = toBool(field(json, "IsGameStartedFirstTime"), "\"IsGameStartedFirstTime\"");
        return LevelData(std::move(stars), highScore, std::move(levels), firstTime);
    }
    if (name == SaveFileFormat::playerDataClassName) {
        checkKeys(json, {"type", "library", "level", "health", "xp", "stamina"});
        // The order in which these arguments are evaluated is unspecified, so with several bad
        // fields any one of them may be the one reported.
        return PlayerData(toInt32(field(json, "level"), "\"level\""), toInt32(field(json, "health"), "\"health\""),
                          toInt32(field(json, "xp"), "\"xp\""), toFloat(field(json, "stamina"), "\"stamina\""));
    }
    throw JsonError{"\"type\" must be \"LevelData\" or \"PlayerData\""};
}

int show(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string whyNot;
    const auto decoded = SaveFile::read(file, &whyNot);
    if (!decoded) {
        err << "save: " << file << ": not a valid save file: " << whyNot << '\n';
        return 1;
    }
    // One field per line with arrays kept on theirs, so a long level list stays
    // readable. A library name from a damaged file may not be UTF-8: show it with
    // replacement characters rather than fail.
    const Json json = toJson(*decoded);
    out << "{";
    // Holds what goes before the next field: a bare line break for the first, a comma and line
    // break after that, so no comma trails the last one.
    const char* separator = "\n";
    for (const auto& [key, value] : json.items()) {
        out << separator << "  " << Json(key).dump() << ": "
            << value.dump(-1, ' ', false, Json::error_handler_t::replace);
        separator = ",\n";
    }
    out << "\n}\n";
    return 0;
}

int write(const std::string& file, const std::string& argument, std::istream& in, std::ostream& err) {
    std::string text = argument;
    // Reads to the end of the stream, line breaks included; they are plain whitespace to the
    // parser.
    if (argument == "-") text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());

    std::string error;
    const auto save = saveFromJson(text, &error);
    if (!save) {
        err << "save: invalid JSON: " << error << '\n';
        return 1;
    }
    const auto& [record, library] = *save;

    // Encoded here only to measure the size before the existing file is replaced; SaveFile::write
    // below is given the record, not these bytes.
    const auto bytes = SaveFileFormat::encode(record, library);
    if (bytes.size() > SaveFileFormat::maxFileSize) {
        err << "save: the record is too large: the game reads at most " << SaveFileFormat::maxFileSize << " bytes\n";
        return 1;
    }
    if (!SaveFile::write(file, record, library)) {
        err << "save: cannot write " << file << '\n';
        return 1;
    }
    return 0;
}

} // namespace

std::optional<SaveFileFormat::Decoded> saveFromJson(std::string_view text, std::string* error) {
    try {
        const Json json = Json::parse(text);
        // Starts with the default library name, which stays unless the JSON has its own. A
        // "library" of null counts as given and is refused as not a string.
        SaveFileFormat::Decoded save{fromJson(json), std::string(SaveFileFormat::defaultLibraryName)};
        if (const auto it = json.find("library"); it != json.end()) {
            if (!it->is_string()) throw JsonError{"\"library\" must be a string"};
            save.libraryName = it->get<std::string>();
        }
        return save;
    } catch (const JsonError& e) {
        // Covers values of the wrong shape or range; the handler below covers text that does not
        // parse. Other exceptions, such as running out of memory, pass through to the caller.
        if (error) *error = e.message;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
    }
    return std::nullopt;
}

int runSaveTool(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Only one leading "save" is dropped, and the emptiness test has to come before front(). A
    // lone "save" leaves no words and ends in the usage line.
    if (!args.empty() && args.front() == "save") args = args.subspan(1);
    if (args.empty()) {
        err << "save: " << usageLine << '\n';
        return 2;
    }
    const std::string& command = args.front();
    // The word count is part of each match, so "help" with an extra word falls through to the
    // usage error.
    if ((command == "help" || command == "--help" || command == "-h") && args.size() == 1) {
        out << helpText;
        return 0;
    }
    if (command == "show" && args.size() == 2) return show(args[1], out, err);
    if (command == "write" && args.size() == 3) return write(args[1], args[2], in, err);
    err << "save: " << usageLine << '\n';
    return 2;
}

int runSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    return runSaveTool(args, std::cin, out, err);
}
