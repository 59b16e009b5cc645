#pragma once
// The `brasmoor` command line: how to run (windowed or headless, how many
// frames, which scene, which seed, where saves live, a screenshot at the end,
// frame times measured)
// or the `save` tool for looking at and repairing save files.

#include "platform/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    bool headless = false;
    bool demo = false;        // play the scripted demo (always on when headless)
    bool autoplay = false;    // the bot plays every level; the exit status says if all were won
    bool person = false;      // the autoplay bot sees only the screen and has a person's limits
    bool ads = false;         // the person bot may watch rewarded videos
    std::optional<int> level; // start in this level (from 1), from fresh saves; the bot plays only it
    std::optional<std::pair<std::uint64_t, std::uint64_t>> seeds; // a level x seed table of person runs
    std::filesystem::path record;                                 // store the autoplay run's input here
    std::filesystem::path replay;                                 // play a stored run back instead of the bot
    std::optional<long> frames;                                   // stop after this many frames
    std::optional<long> benchFrames;                              // run this many frames uncapped and print their times
    std::string scene;                                            // start in this scene instead of the first
    std::uint64_t seed = 1;
    std::filesystem::path dataDir; // empty: the XDG data home
    std::filesystem::path screenshot;
    bool help = false;
    bool version = false;
    std::vector<std::string> saveArgs; // `brasmoor save ...`: the words after "save"
    bool saveTool = false;
    std::vector<std::string> adsArgs; // `brasmoor ads ...`: the words after "ads"
    bool adsTool = false;
    std::vector<std::string> levelsArgs; // `brasmoor levels ...`: the words after "levels"
    bool levelsTool = false;
    std::string adsConfig; // base address of the ad configuration server
    int verbosity = 0;     // -q: -1; each -v: one more (info, then debug)
};

// Parsed arguments, or an error message for the player.
struct ParsedCommandLine {
    CommandLine line;
    std::string error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
// The log's threshold: -v/-q when given, else $BRASMOOR_LOG (null: unset), else
// warnings. An unknown level name in the environment is named in `problem`.
engine::LogLevel logThreshold(const CommandLine& line, const char* environment, std::string& problem);
// The help, naming the content directory in use.
std::string commandLineHelp(const std::filesystem::path& contentDirectory);
