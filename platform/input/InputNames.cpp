/*
 * Translates between input enum values and their spelled names, in both directions. Going to a
 * name is an index into the enum's table; going back is a linear search that ignores letter case,
 * and the position found is cast to the enum. That position is the only link between the two, so a
 * new enumerator in InputState.h needs its name at the same place here. The returned views point
 * at string literals and stay valid for the whole run.
 */
#include "platform/input/InputNames.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// One table per enum, in enum order, so a name is the entry at the value.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> keyNames{
    "none",       "a",        "b",      "c",      "d",    "e",         "f",          "g",           "h",
    "i",          "j",        "k",      "l",      "m",    "n",         "o",          "p",           "q",
    "r",          "s",        "t",      "u",      "v",    "w",         "x",          "y",           "z",
    "0",          "1",        "2",      "3",      "4",    "5",         "6",          "7",           "8",
    "9",          "space",    "return", "escape", "tab",  "backspace", "left shift", "right shift", "left ctrl",
    "right ctrl", "left alt", "up",     "down",   "left", "right",     "f1",         "f2",          "f3",
    "f4",         "f5",       "f6",     "f7",     "f8",   "f9",        "f10",        "f11",         "f12",
};

// "left" and "right" are key names as well, so a name has a meaning only together with the table
// it is looked up in.
constexpr std::array<std::string_view, static_cast<std::size_t>(PointerButton::Count)> pointerNames{"left", "right",
                                                                                                    "middle"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> padButtonNames{
    "a",          "b",           "x",       "y",         "back",      "start",     "left shoulder", "right shoulder",
    "left stick", "right stick", "dpad up", "dpad down", "dpad left", "dpad right"};

constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> padAxisNames{
    "left x", "left y", "right x", "right y", "left trigger", "right trigger"};

// A table one entry short would leave the last value nameless.
static_assert(!keyNames.back().empty() && !pointerNames.back().empty() && !padButtonNames.back().empty() &&
              !padAxisNames.back().empty());

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The length test above lets one index serve both views. The casts matter because std::tolower
    // is undefined for negative values other than EOF, which a plain char can hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::string_view, N>& names, E value) {
    // Count, or a value past it, gives an empty view instead of a read beyond the table.
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : std::string_view{};
}

// Callers must spell out E, which appears only in the return type and cannot be deduced. For
// example, keyFromName("SPACE") searches from index 1 and matches "space" at 37, the value of
// Key::Space.
template <class E, std::size_t N>
std::optional<E> valueOf(const std::array<std::string_view, N>& names, std::string_view name, std::size_t first = 0) {
    for (std::size_t i = first; i < N; ++i)
        if (sameName(names[i], name)) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

std::string_view keyName(Key key) { return nameOf(keyNames, key); }
// "none" is not a key anyone can press, so it is never found by name.
std::optional<Key> keyFromName(std::string_view name) { return valueOf<Key>(keyNames, name, 1); }

std::string_view pointerButtonName(PointerButton button) { return nameOf(pointerNames, button); }
std::optional<PointerButton> pointerButtonFromName(std::string_view name) {
    return valueOf<PointerButton>(pointerNames, name);
}

std::string_view padButtonName(PadButton button) { return nameOf(padButtonNames, button); }
std::optional<PadButton> padButtonFromName(std::string_view name) { return valueOf<PadButton>(padButtonNames, name); }

std::string_view padAxisName(PadAxis axis) { return nameOf(padAxisNames, axis); }
std::optional<PadAxis> padAxisFromName(std::string_view name) { return valueOf<PadAxis>(padAxisNames, name); }

} // namespace engine
