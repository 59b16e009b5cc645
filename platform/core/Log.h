#pragma once
// The game's log: plain lines at three levels. Everything goes to one sink
// (stderr by default); tests and tools swap the sink to capture the lines.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, std::string_view line);

    // Replaces the sink and returns the previous one, so a capture can restore it.
    static Sink setSink(Sink sink);
    static void writeToStderr(LogLevel level, std::string_view line);
};

} // namespace engine
