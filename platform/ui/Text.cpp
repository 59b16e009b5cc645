/*
 * Estimates label size from character and line counts.
 */
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine {

Vec2 Text::approximateSize(const std::string& text, float fontSize) {
    // DejaVu Sans: about 0.58 em per character on average, 1.17 em per line.
    std::size_t lines = 1, longest = 0, current = 0;
    for (char ch : text) {
        if (ch == '\n') {
            ++lines, longest = std::max(longest, current), current = 0;
        } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
            ++current;
        }
    }
    // The last line has no newline to close it, so it is compared here. "ab\ncde" at size 10 gives
    // 3 characters and 2 lines: 17.4 by 23.4.
    longest = std::max(longest, current);
    return {static_cast<float>(longest) * fontSize * 0.58f, static_cast<float>(lines) * fontSize * 1.17f};
}

Vec2 Text::preferredSize() const { return approximateSize(text, static_cast<float>(fontSize)); }

} // namespace engine
