/*
 * Swaps a recording sink into the shared log and hands the earlier one back on destruction, so
 * nested captures must end in reverse order.
 */
#pragma once
// Collects the log lines written while it lives, then puts the old sink back.

#include "platform/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace store_test {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture()
        : previous_(engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
              lines_.push_back({level, std::string(text)});
          })) {}
    ~LogCapture() { engine::Log::setSink(std::move(previous_)); }
    // The installed sink holds this object's address, so it has to stay in place.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    int count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }

private:
    // Must stay declared before previous_, whose initializer installs the sink that appends here.
    std::vector<Line> lines_;
    engine::Log::Sink previous_;
};

} // namespace store_test
