#pragma once
// The game's log: one-line messages at four levels, formatted with fmt
// (`Log::info("level {} won", n)`). Every line goes to one sink: stderr by
// default, which shows only the lines at or above the threshold; tests and
// tools swap the sink to capture every line.
//
// Control characters are escaped before any sink sees a line, so text from
// outside (a document, a save, a levels file, a replay) can neither start a
// forged line nor send the terminal an escape sequence.

#include <fmt/format.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Most severe first: a threshold shows its own level and those above it.
enum class LogLevel { Error, Warning, Info, Debug };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void debug(std::string_view line) { write(LogLevel::Debug, line); }

    template <class A, class... Args>
    static void error(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        write(LogLevel::Error, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }
    template <class A, class... Args>
    static void warning(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        write(LogLevel::Warning, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }
    template <class A, class... Args>
    static void info(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        if (shows(LogLevel::Info))
            write(LogLevel::Info, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }
    template <class A, class... Args>
    static void debug(fmt::format_string<A, Args...> format, A&& a, Args&&... args) {
        if (shows(LogLevel::Debug))
            write(LogLevel::Debug, fmt::format(format, std::forward<A>(a), std::forward<Args>(args)...));
    }

    static void write(LogLevel level, std::string_view line);

    // Replaces the sink and returns the previous one, so a capture can restore it.
    static Sink setSink(Sink sink);
    static void writeToStderr(LogLevel level, std::string_view line);

    // The stderr sink's threshold (default: warnings and errors). A swapped-in
    // sink sees every level.
    static void setThreshold(LogLevel level);
    static LogLevel threshold();
    // Whether a line at `level` reaches the sink, so a costly message can be skipped.
    static bool shows(LogLevel level);
    // "error", "warning", "info" or "debug".
    static std::optional<LogLevel> levelNamed(std::string_view name);
};

// `text` with each control character (newline, ESC, DEL, the C1 range …)
// written as a visible escape such as \n or \x1b: for a line of its own.
std::string escapeControls(std::string_view text);

} // namespace engine
