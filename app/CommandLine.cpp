#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc{} && ptr == end;
}

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    if (!args.empty() && args[0] == "save") {
        line.saveTool = true;
        line.saveArgs.assign(args.begin() + 1, args.end());
        return parsed;
    }
    if (!args.empty() && args[0] == "ads") {
        line.adsTool = true;
        line.adsArgs.assign(args.begin() + 1, args.end());
        return parsed;
    }
    if (!args.empty() && args[0] == "levels") {
        line.levelsTool = true;
        line.levelsArgs.assign(args.begin() + 1, args.end());
        return parsed;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                parsed.error = arg + " needs a value";
                return false;
            }
            // An empty path or name would quietly mean the default (for
            // --data-dir: the player's own saves), never what was meant.
            if (args[i + 1].empty()) {
                parsed.error = arg + " needs a value, not an empty one";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        // A count of frames of at least `least`, or an error naming what it must be.
        auto frameCount = [&](long least, const char* wanted, std::optional<long>& out) {
            long frames = 0;
            if (!value(text)) return false;
            if (!parseNumber(text, frames) || frames < least) {
                parsed.error = arg + " needs " + wanted + ", not '" + text + "'";
                return false;
            }
            out = frames;
            return true;
        };
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--demo") {
            line.demo = true;
        } else if (arg == "--autoplay") {
            line.autoplay = true;
        } else if (arg == "--person") {
            line.person = true;
        } else if (arg == "--ads") {
            line.ads = true;
        } else if (arg == "--level") {
            int level = 0;
            if (!value(text)) break;
            if (!parseNumber(text, level) || level < 1) {
                parsed.error = "--level needs a level number from 1, not '" + text + "'";
                break;
            }
            line.level = level;
        } else if (arg == "--seeds") {
            if (!value(text)) break;
            const auto dash = text.find('-');
            std::uint64_t first = 0, last = 0;
            if (dash == std::string::npos || !parseNumber(text.substr(0, dash), first) ||
                !parseNumber(text.substr(dash + 1), last) || last < first) {
                parsed.error = "--seeds needs a range FIRST-LAST such as 1-10, not '" + text + "'";
                break;
            }
            line.seeds = std::pair{first, last};
        } else if (arg == "--record") {
            if (!value(text)) break;
            line.record = text;
        } else if (arg == "--replay") {
            if (!value(text)) break;
            line.replay = text;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--verbose" || arg == "-v") {
            line.verbosity = std::max(line.verbosity, 0) + 1;
        } else if (arg == "-vv") {
            line.verbosity = std::max(line.verbosity, 0) + 2;
        } else if (arg == "--quiet" || arg == "-q") {
            line.verbosity = -1;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--frames") {
            if (!frameCount(0, "a whole number of frames", line.frames)) break;
        } else if (arg == "--bench-frames") {
            if (!frameCount(1, "a whole number of frames above 0", line.benchFrames)) break;
        } else if (arg == "--seed") {
            if (!value(text)) break;
            if (!parseNumber(text, line.seed)) {
                parsed.error = "--seed needs a whole number, not '" + text + "'";
                break;
            }
        } else if (arg == "--scene") {
            if (!value(line.scene)) break;
        } else if (arg == "--data-dir") {
            if (!value(text)) break;
            line.dataDir = text;
        } else if (arg == "--ads-config") {
            if (!value(line.adsConfig)) break;
        } else if (arg == "--screenshot") {
            if (!value(text)) break;
            line.screenshot = text;
        } else {
            parsed.error = "unknown option '" + arg + "' (try --help)";
            break;
        }
    }
    if (parsed.error.empty() && !line.replay.empty()) {
        // The stored run says how it started; anything else would change it.
        for (const auto& [given, name] : {std::pair{line.autoplay, "--autoplay"}, {!line.record.empty(), "--record"},
                                          {!line.scene.empty(), "--scene"}, {line.seed != 1, "--seed"}})
            if (given) parsed.error = std::string("--replay plays a stored run as it was recorded; leave out ") + name;
    }
    // A taped run starts from no saves at all, in a directory of its own:
    // saves it did not start from would send its replay another way.
    if (parsed.error.empty() && !line.dataDir.empty() && (!line.record.empty() || !line.replay.empty()))
        parsed.error = std::string(line.record.empty() ? "--replay" : "--record") +
                       " runs with saves of its own, from none; leave out --data-dir";
    // The person's options shape how the bot plays; a table is of person runs.
    if (parsed.error.empty() && line.seeds) {
        line.person = line.autoplay = line.headless = true;
        if (!line.record.empty() || !line.replay.empty() || !line.scene.empty())
            parsed.error = "--seeds plays a table of runs of its own; leave out --record, --replay and --scene";
    }
    if (parsed.error.empty() && (line.person || line.ads || line.level) && !line.autoplay && line.record.empty())
        parsed.error = std::string(line.person ? "--person" : line.ads ? "--ads" : "--level") +
                       " is for the bot's runs: add --autoplay";
    if (parsed.error.empty() && line.ads && !line.person) parsed.error = "--ads lets the person bot watch videos: add --person";
    if (parsed.error.empty() && line.level && (!line.record.empty() || !line.scene.empty()))
        parsed.error = "--level starts the level itself; leave out --record and --scene";
    // Only the bot's hand is taped: recording a run means the bot plays it.
    if (!line.record.empty()) line.autoplay = true;
    if (line.headless || line.autoplay || !line.replay.empty()) line.demo = true;
    return parsed;
}

engine::LogLevel logThreshold(const CommandLine& line, const char* environment, std::string& problem) {
    if (line.verbosity < 0) return engine::LogLevel::Error;
    if (line.verbosity == 1) return engine::LogLevel::Info;
    if (line.verbosity > 1) return engine::LogLevel::Debug;
    if (!environment || !*environment) return engine::LogLevel::Warning;
    if (const auto level = engine::Log::levelNamed(environment)) return *level;
    problem = std::string("BRASMOOR_LOG=") + environment +
        " is not a level (error, warning, info or debug); showing warnings";
    return engine::LogLevel::Warning;
}

const char* commandLineHelp() {
    return "Usage: brasmoor [options]\n"
           "       brasmoor save show FILE\n"
           "       brasmoor save write FILE JSON\n"
           "       brasmoor ads check URL\n"
           "       brasmoor levels check [FILE]\n"
           "\n"
           "Options:\n"
           "  --headless         run without a window or sound, playing the demo\n"
           "  --demo             play the scripted demo in the window\n"
           "  --autoplay         the bot plays the tutorial and every level, printing a line\n"
           "                     per level and a summary; exit 0 only when every level was won\n"
           "  --person           (with --autoplay) the bot sees only what the screen shows and\n"
           "                     plays with a person's reaction, turning speed and aim\n"
           "  --ads              (with --person) the bot may watch rewarded videos\n"
           "  --level N          (with --autoplay) play only level N, from fresh saves, with its\n"
           "                     retries\n"
           "  --seeds A-B        the person bot plays every level (or --level N) once for each\n"
           "                     seed from A to B and prints a level x seed table with the goals\n"
           "  --record FILE      play with the bot and store its input, frame by frame, in FILE\n"
           "  --replay FILE      play a run stored by --record back (same version only) and\n"
           "                     check each level's digest against the recording's\n"
           "  --frames N         stop after N frames (headless default: 7200; autoplay: an hour)\n"
           "  --bench-frames N   draw N frames without the frame-rate cap or vsync, then\n"
           "                     print the median and 99th-percentile frame time and fps\n"
           "                     (paused frames left on the window unchanged do not count)\n"
           "  --scene NAME       start in the scene NAME\n"
           "  --seed N           seed of the random source (default 1)\n"
           "  --data-dir DIR     where settings and saves live\n"
           "                     (default: $XDG_DATA_HOME/brasmoor)\n"
           "  --screenshot FILE  write a PNG of the last frame drawn (at full size unless\n"
           "                     the RenderScale setting says otherwise)\n"
           "  --ads-config URL   base address of the ad configuration server (its document\n"
           "                     is URL/AdsXML/com.orvatek.brasmoor.xml; default: the\n"
           "                     AdsConfigBase setting, else the copy shipped in content/)\n"
           "  -v, --verbose      also log what the game does (info); twice: debug lines too\n"
           "  -q, --quiet        log errors only\n"
           "  --help             show this text\n"
           "  --version          show the version\n"
           "\n"
           "The save tool prints LevelData.dat or player.dat as JSON, or writes\n"
           "one from JSON in the exact file layout. The ads tool fetches and reads an\n"
           "ad configuration document as the game does and prints the result as JSON.\n"
           "The levels tool checks a levels file (default: the shipped one) as the game\n"
           "does at start, and names the file, level and field of what is wrong.\n"
           "\n"
           "Environment:\n"
           "  BRASMOOR_LOG       the log's threshold when neither -v nor -q is given:\n"
           "                     error, warning (the default), info or debug\n";
}
