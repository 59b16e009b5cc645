#pragma once
// Named messages: a call by operation name to the components of an object,
// with one optional argument.

#include <string>
#include <variant>

namespace engine {

using MessageArg = std::variant<std::monostate, float, int, bool, std::string>;

enum class MessageScope {
    Self,     // the object only
    Upwards,  // the object and its ancestors
    Children, // the object and everything below it
};

enum class Receiver { Required, NotRequired };

// The argument as a float, accepting an int too (a "Damage" of 10 means 10.0).
inline float messageFloat(const MessageArg& arg, float fallback = 0) {
    if (auto f = std::get_if<float>(&arg)) return *f;
    if (auto i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    return fallback;
}
inline int messageInt(const MessageArg& arg, int fallback = 0) {
    if (auto i = std::get_if<int>(&arg)) return *i;
    if (auto f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    return fallback;
}

} // namespace engine
