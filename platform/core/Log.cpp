/*
 * Sends log lines to one replaceable sink; with an empty sink they are dropped.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
Log::Sink& currentSink() {
    // Created on first use, so logging works even during static initialisation.
    static Log::Sink sink = &Log::writeToStderr;
    return sink;
}
} // namespace

void Log::write(LogLevel level, std::string_view line) {
    if (auto& sink = currentSink()) sink(level, line);
}

Log::Sink Log::setSink(Sink sink) { return std::exchange(currentSink(), std::move(sink)); }

void Log::writeToStderr(LogLevel level, std::string_view line) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The length is passed explicitly because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

} // namespace engine
