/*
 * Turns the program's words into a CommandLine, or into an error text for the player. A first word
 * that names a tool passes the remaining words on unread; otherwise readOptions looks each word up
 * in a table whose rows carry the action to run, and combine then checks the options against each
 * other and fills in what they imply. The help is built from the same table, so it lists the
 * options the parser accepts. Steps report by string, empty meaning success, and the first problem
 * ends the parsing. The log threshold is worked out separately, from the finished CommandLine and
 * an environment value.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace {

// Succeeds only when the whole text is one number that fits T. from_chars skips no blanks and
// takes no leading '+', and a minus sign only for signed types, so "-1" is refused as a seed. On
// false, `out` may still have been written: "12x" leaves 12 there.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // `ec` catches empty text and overflow; `ptr == end` catches trailing characters.
    return ec == std::errc{} && ptr == end;
}

// What an option does with its value (empty for a flag): an error for the
// player, or empty when it took it.
using Apply = std::function<std::string(CommandLine&, const std::string& value)>;

struct Option {
    const char* names; // "--frames", or "-v, --verbose": each name is accepted
    // readOptions goes by this pointer, not only the help: null means that no value is taken and
    // `--name=value` is refused.
    const char* value; // what the value is called in the help ("N", "FILE"); null for a flag
    const char* help;  // lines joined by '\n'
    Apply apply;
};

// The comma expression assigns first and then yields the empty string that stands for success.
Apply set(bool CommandLine::*field) {
    return [field](CommandLine& line, const std::string&) { return (line.*field = true, std::string()); };
}

// Field is deduced from the member, so one template serves both std::string and path fields. It
// accepts any text; empty values have been turned away by readOptions before this runs.
template <class Field>
Apply store(Field CommandLine::*field) {
    return [field](CommandLine& line, const std::string& value) { return (line.*field = value, std::string()); };
}

// A count of frames of at least `least`; `wanted` says what it must be.
Apply frameCount(std::optional<long> CommandLine::*field, long least, const char* wanted) {
    // Captures copies, since the returned function outlives this call. `wanted` is copied as a
    // pointer only, so it must point to something lasting, such as the literals in the table.
    return [=](CommandLine& line, const std::string& value) {
        long frames = 0;
        // The text continues "NAME needs ": with `least` 1, the value 0 parses but gives
        // "--bench-frames needs a whole number of frames above 0, not '0'".
        if (!parseNumber(value, frames) || frames < least) return std::string(wanted) + ", not '" + value + "'";
        line.*field = frames;
        return std::string();
    };
}

std::string setSeed(CommandLine& line, const std::string& value) {
    return parseNumber(value, line.seed) ? std::string() : "a whole number, not '" + value + "'";
}

// Checks the lower end only. The upper end depends on the levels file, so it is compared with
// content::levelCount() once the run starts.
std::string setLevel(CommandLine& line, const std::string& value) {
    int level = 0;
    if (!parseNumber(value, level) || level < 1) return "a level number from 1, not '" + value + "'";
    line.level = level;
    return {};
}

// Splits at the first dash: "1-10" gives 1 and 10, and "4-4" is a range of one seed. "-3" fails on
// its empty first half, "1-2-3" on the rest "2-3", and "10-1" because it runs backwards.
std::string setSeeds(CommandLine& line, const std::string& value) {
    const auto dash = value.find('-');
    std::uint64_t first = 0, last = 0;
    if (dash == std::string::npos || !parseNumber(value.substr(0, dash), first) ||
        !parseNumber(value.substr(dash + 1), last) || last < first)
        return "a range FIRST-LAST such as 1-10, not '" + value + "'";
    line.seeds = std::pair{first, last};
    return {};
}

// The options, in the order the help lists them: an option is one row here.
const std::vector<Option>& options() {
    // Built on the first call and kept, so each call returns the same vector. readOptions relies
    // on that: it takes begin() and end() from separate calls and keeps the iterator.
    static const std::vector<Option> table{
        {"--headless", nullptr, "run without a window or sound, playing the demo", set(&CommandLine::headless)},
        {"--demo", nullptr, "play the scripted demo in the window", set(&CommandLine::demo)},
        {"--autoplay", nullptr,
         "the bot plays the tutorial and every level, printing a line\n"
         "per level and a summary; exit 0 only when every level was won",
         set(&CommandLine::autoplay)},
        {"--person", nullptr,
         "(with --autoplay) the bot sees only what the screen shows and\n"
         "plays with a person's reaction, turning speed and aim",
         set(&CommandLine::person)},
        {"--ads", nullptr, "(with --person) the bot may watch rewarded videos", set(&CommandLine::ads)},
        {"--level", "N", "(with --autoplay) play only level N, from fresh saves, with its\nretries", setLevel},
        {"--seeds", "A-B",
         "the person bot plays every level (or --level N) once for each\n"
         "seed from A to B and prints a level x seed table with the goals",
         setSeeds},
        {"--record", "FILE", "play with the bot and store its input, frame by frame, in FILE",
         store(&CommandLine::record)},
        {"--replay", "FILE",
         "play a run stored by --record back (same version only) and\n"
         "check each level's digest against the recording's",
         store(&CommandLine::replay)},
        {"--frames", "N", "stop after N frames (headless default: 7200; autoplay: an hour)",
         frameCount(&CommandLine::frames, 0, "a whole number of frames")},
        {"--bench-frames", "N",
         "draw N frames without the frame-rate cap or vsync, then\n"
         "print the median and 99th-percentile frame time and fps\n"
         "(paused frames left on the window unchanged do not count)",
         frameCount(&CommandLine::benchFrames, 1, "a whole number of frames above 0")},
        {"--scene", "NAME", "start in the scene NAME", store(&CommandLine::scene)},
        {"--seed", "N", "seed of the random source (default 1)", setSeed},
        {"--data-dir", "DIR", "where settings and saves live\n(default: $XDG_DATA_HOME/brasmoor)",
         store(&CommandLine::dataDir)},
        {"--screenshot", "FILE",
         "write a PNG of the last frame drawn (at full size unless\n"
         "the RenderScale setting says otherwise)",
         store(&CommandLine::screenshot)},
        {"--ads-config", "URL",
         "base address of the ad configuration server (its document\n"
         "is URL/AdsXML/com.orvatek.brasmoor.xml; default: the\n"
         "AdsConfigBase setting, else the copy shipped in the content)",
         store(&CommandLine::adsConfig)},
        {"-v, --verbose", nullptr, "also log what the game does (info); twice: debug lines too",
         [](CommandLine& line, const std::string&) { return (line.verbosity = std::max(line.verbosity, 0) + 1, ""); }},
        {"-q, --quiet", nullptr, "log errors only",
         [](CommandLine& line, const std::string&) { return (line.verbosity = -1, ""); }},
        {"-h, --help", nullptr, "show this text", set(&CommandLine::help)},
        {"--version", nullptr, "show the version", set(&CommandLine::version)},
    };
    return table;
}

// Compares whole names, so "--seed" does not match the row of "--seeds". For "-v, --verbose" it
// tries "-v", skips the two characters of ", " and then tries "--verbose".
bool named(const Option& option, std::string_view name) {
    std::string_view names = option.names;
    while (!names.empty()) {
        const auto comma = names.find(", ");
        if (names.substr(0, comma) == name) return true;
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 2);
    }
    return false;
}

// The words of a tool (`brasmoor save ...`), handed on whole.
struct Tool {
    const char* word;
    bool CommandLine::*chosen;
    std::vector<std::string> CommandLine::*args;
};
constexpr Tool tools[] = {{"save", &CommandLine::saveTool, &CommandLine::saveArgs},
                          {"ads", &CommandLine::adsTool, &CommandLine::adsArgs},
                          {"levels", &CommandLine::levelsTool, &CommandLine::levelsArgs}};

// Reads the options, `--name value` or `--name=value`; an error names the option.
std::string readOptions(std::span<const std::string> args, CommandLine& line) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only words starting with "--" are split at '=', so "-v=1" stays whole and is an unknown
        // option. Without a '=', npos makes the substr below take the whole word.
        const auto equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        // In "--frames=120" the '=' is at 8, giving the name "--frames" and later the value "120".
        // The first '=' splits, so a value may contain more of them.
        const std::string name = arg.substr(0, equals);
        const auto option =
            std::find_if(options().begin(), options().end(), [&](const Option& o) { return named(o, name); });
        // Bare words end up here too: a tool's name is recognised only as the first word, so
        // "--demo save" reports 'save' as unknown.
        if (option == options().end()) return "unknown option '" + name + "' (try --help)";
        std::string value;
        if (!option->value) {
            if (equals != std::string::npos) return name + " takes no value";
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Moves `i` on so that the loop does not read the value as an option. The word is
            // taken even when it starts with a dash: "--frames -5" reaches frameCount, which
            // refuses it as below 0.
            value = args[++i];
        } else {
            return name + " needs a value";
        }
        // An empty path or name would quietly mean the default (for
        // --data-dir: the player's own saves), never what was meant.
        if (option->value && value.empty()) return name + " needs a value, not an empty one";
        // Rows act in the order given, so a repeated value option keeps its last value. Those
        // before a failing one have already changed `line`.
        if (std::string problem = option->apply(line, value); !problem.empty()) return name + " needs " + problem;
    }
    return {};
}

// What options mean together.
std::string combine(CommandLine& line) {
    // Comes first, while the fields still hold what the player gave; further down autoplay and
    // others are switched on by implication. A seed counts as given when it differs from its
    // default, 1.
    if (!line.replay.empty()) {
        // The stored run says how it started; anything else would change it.
        for (const auto& [given, name] : {std::pair{line.autoplay, "--autoplay"},
                                          {!line.record.empty(), "--record"},
                                          {!line.scene.empty(), "--scene"},
                                          {line.seed != 1, "--seed"}})
            if (given) return std::string("--replay plays a stored run as it was recorded; leave out ") + name;
    }
    // A taped run starts from no saves at all, in a directory of its own:
    // saves it did not start from would send its replay another way.
    if (!line.dataDir.empty() && (!line.record.empty() || !line.replay.empty()))
        return std::string(line.record.empty() ? "--replay" : "--record") +
            " runs with saves of its own, from none; leave out --data-dir";
    // The person's options shape how the bot plays; a table is of person runs.
    if (line.seeds) {
        // Set before the checks below, which then pass without the player adding these flags:
        // "--seeds 1-10 --ads" is complete as it stands.
        line.person = line.autoplay = line.headless = true;
        if (!line.record.empty() || !line.replay.empty() || !line.scene.empty())
            return "--seeds plays a table of runs of its own; leave out --record, --replay and --scene";
    }
    // --record counts as a bot run here because it turns autoplay on further down. When several of
    // these options are given, the message names the first in the order person, ads, level.
    if ((line.person || line.ads || line.level) && !line.autoplay && line.record.empty())
        return std::string(line.person    ? "--person"
                               : line.ads ? "--ads"
                                          : "--level") +
            " is for the bot's runs: add --autoplay";
    if (line.ads && !line.person) return "--ads lets the person bot watch videos: add --person";
    // A level starts in MainScene whatever --scene says, so the scene would be ignored without a
    // word.
    if (line.level && (!line.record.empty() || !line.scene.empty()))
        return "--level starts the level itself; leave out --record and --scene";
    // Only the bot's hand is taped: recording a run means the bot plays it.
    if (!line.record.empty()) line.autoplay = true;
    // Must follow the line that lets --record turn autoplay on. `demo` also decides where saves
    // go: without --data-dir, such a run gets a temporary directory instead of the player's own.
    if (line.headless || line.autoplay || !line.replay.empty()) line.demo = true;
    return {};
}

} // namespace

// On an error, `line` holds only what was read up to that point, so look at `error` first.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    for (const Tool& tool : tools) {
        // Tests for no words at all before looking at args[0]. A tool's name alone is accepted and
        // leaves its list of words empty.
        if (args.empty() || args[0] != tool.word) continue;
        line.*tool.chosen = true;
        (line.*tool.args).assign(args.begin() + 1, args.end());
        return parsed;
    }
    parsed.error = readOptions(args, line);
    // combine judges the options as a set, so it needs them all read without error.
    if (parsed.error.empty()) parsed.error = combine(line);
    return parsed;
}

// The command line wins over the environment, and an empty variable counts as unset. `problem` is
// written only for an unknown level name and is otherwise left as it was. The later of -q and -v
// decides: "-q -v" gives max(-1, 0) + 1 = 1, info, while "-v -q" gives -1, errors only.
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

std::string commandLineHelp(const std::filesystem::path& contentDirectory) {
    // Where the help texts start, counted in characters from the left edge.
    constexpr std::size_t column = 21;
    std::string help = "Usage: brasmoor [options]\n"
                       "       brasmoor save show FILE\n"
                       "       brasmoor save write FILE JSON\n"
                       "       brasmoor ads check URL\n"
                       "       brasmoor levels check [FILE]\n"
                       "\n"
                       "Options (a value follows its option or joins it with '=': --frames=120):\n";
    for (const Option& o : options()) {
        std::string left = std::string("  ") + o.names + (o.value ? std::string(" ") + o.value : "");
        // Pads the names to the column but keeps at least one space: "  --frames N" has 12
        // characters and grows to 21, while a row of 21 would become 22 and push its text right.
        left.resize(std::max(left.size() + 1, column), ' ');
        std::string_view text = o.help;
        // Prints one line per '\n'-separated piece. For "A\nB", size 3, `start` goes 0, 2, 4 and
        // the loop ends.
        for (std::size_t start = 0; start <= text.size();) {
            // After the last '\n' find returns npos, which min cuts down to the end of the text.
            const auto end = std::min(text.find('\n', start), text.size());
            help +=
                (start == 0 ? left : std::string(column, ' ')) + std::string(text.substr(start, end - start)) + "\n";
            start = end + 1;
        }
    }
    help += "\n"
            "The save tool prints LevelData.dat or player.dat as JSON, or writes\n"
            "one from JSON in the exact file layout. The ads tool fetches and reads an\n"
            "ad configuration document as the game does and prints the result as JSON.\n"
            "The levels tool checks a levels file (default: the shipped one) as the game\n"
            "does at start, and names the file, level and field of what is wrong.\n"
            "\n"
            "Content (levels, texts, ads, sounds): " +
        contentDirectory.string() +
        "\n"
        "\n"
        "Environment:\n"
        "  BRASMOOR_LOG       the log's threshold when neither -v nor -q is given:\n"
        "                     error, warning (the default), info or debug\n"
        "  BRASMOOR_CONTENT_DIR\n"
        "                     the content to play instead of the installed one\n"
        "  XDG_DATA_HOME      where settings and saves live (default: ~/.local/share)\n"
        "  SDL_GAMECONTROLLERCONFIG_FILE\n"
        "                     more gamepad mappings, one SDL mapping a line\n"
        "  SDL_VIDEODRIVER    SDL's video driver (offscreen: a window nobody sees)\n"
        "  ALSOFT_DRIVERS     OpenAL's output (null: silence)\n"
        "\n"
        "Exit status: 0 when the run did what was asked; 1 when it could not (a levels\n"
        "file refused, no window, a level lost by the bot, a replay that parted from\n"
        "its recording, a save or a screenshot that failed); 2 for a command line\n"
        "refused or a file it names that cannot be used (an unknown option or scene,\n"
        "a damaged replay, a screenshot or recording that cannot be written).\n";
    return help;
}
