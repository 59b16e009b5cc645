#pragma once
// The "save" command of the game executable: shows a save file as JSON and writes
// one from JSON, for testers and support. See the help text in SaveFileTool.cpp
// (printed by "save help") for the JSON shape.
//
// args are the command-line words from "save" on, e.g. {"save", "show", "LevelData.dat"};
// the leading "save" may be left out. Returns the exit status: 0 on success, 1 when a
// file or the JSON is not valid or a file cannot be written, 2 on wrong usage. Every
// error is one line on err.

#include "game/progress/SaveFileFormat.h"

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

int runSaveTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// Same, reading the JSON of "save write FILE -" from in instead of standard input.
int runSaveTool(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

// The save that "save write" makes of its JSON, without touching a file: the
// record and the library name. On failure, error (when given) receives the
// reason shown after "save: invalid JSON: ".
std::optional<SaveFileFormat::Decoded> saveFromJson(std::string_view json, std::string* error = nullptr);
