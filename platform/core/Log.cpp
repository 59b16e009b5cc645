/*
 * Passes each log line to one replaceable sink, making control characters visible on the way. The
 * sink, the threshold and whether the sink is stderr share one static state, which write consults
 * through shows before it escapes the line and hands it on.
 */
#include "platform/core/Log.h"

#include <array>
#include <cstdio>

namespace engine {

namespace {

struct LogState {
    Log::Sink sink = &Log::writeToStderr;
    bool toStderr = true;
    LogLevel threshold = LogLevel::Warning;
};

// Built on first use, so a line logged while other statics are being initialised still finds a
// sink.
LogState& state() {
    static LogState s;
    return s;
}

constexpr std::array<std::pair<std::string_view, LogLevel>, 4> levelNames{
    {{"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info}, {"debug", LogLevel::Debug}}};

void appendEscape(std::string& out, unsigned code) {
    switch (code) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: out += code < 0x80 ? fmt::format("\\x{:02x}", code) : fmt::format("\\u{:04x}", code);
    }
}

} // namespace

std::string escapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+0080..U+009F, the C1 controls, are 0xC2 0x80..0x9F in UTF-8.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (c1) {
            appendEscape(out, static_cast<unsigned char>(text[++i]));
        } else if (c < 0x20 || c == 0x7F) {
            appendEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    if (!s.sink || !shows(level)) return;
    s.sink(level, escapeControls(line));
}

Log::Sink Log::setSink(Sink sink) {
    auto& s = state();
    // Read before the sink is moved away. Only a plain pointer to writeToStderr matches; a lambda
    // wrapping it counts as a swapped-in sink and gets every level.
    const auto* function = sink.target<void (*)(LogLevel, std::string_view)>();
    s.toStderr = function && *function == &Log::writeToStderr;
    return std::exchange(s.sink, std::move(sink));
}

void Log::writeToStderr(LogLevel level, std::string_view line) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The length is passed explicitly because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void Log::setThreshold(LogLevel level) { state().threshold = level; }

LogLevel Log::threshold() { return state().threshold; }

bool Log::shows(LogLevel level) {
    const auto& s = state();
    // Severity falls as the enum value rises: at the default Warning (1), Error (0) passes and
    // Info (2) does not.
    return !s.toStderr || level <= s.threshold;
}

std::optional<LogLevel> Log::levelNamed(std::string_view name) {
    for (const auto& [text, level] : levelNames)
        if (text == name) return level;
    return std::nullopt;
}

} // namespace engine
