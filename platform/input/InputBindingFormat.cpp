/*
 * Converts bindings to JSON text and back. Writing puts out every field except the name, which the
 * caller keeps as part of the store key. Reading goes through read, which parses the text, lets a
 * lambda for the binding type overwrite fields of its own copy of the base, and turns an exception
 * into an empty result with a message. The helpers throw on the first bad value, so a caller gets
 * a complete binding or none, and no state is kept between calls.
 */
#include "platform/input/InputBindingFormat.h"

#include "platform/input/InputNames.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace engine {

using nlohmann::json;

namespace {

// Thrown only inside this file, to leave a half-read entry in one place.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The type is checked before the lookup, so a number or null in place of a name gets its own
// message. E follows from the lookup function passed in.
template <class E>
E named(const json& value, std::optional<E> (*lookup)(std::string_view), const char* what) {
    if (!value.is_string()) throw BadEntry(std::string(what) + " is not a name");
    const auto name = value.get<std::string>();
    if (auto found = lookup(name)) return *found;
    throw BadEntry("unknown " + std::string(what) + " \"" + name + "\"");
}

// An unbound slot is written under the name of Key::None, so that name is accepted here before
// keyFromName is asked. Key lists of buttons do not pass through this check.
Key keyOrNone(const json& value) {
    if (value.is_string() && value.get<std::string>() == keyName(Key::None)) return Key::None;
    return named(value, keyFromName, "key");
}

template <class E>
std::vector<E> namedList(const json& value, std::optional<E> (*lookup)(std::string_view), const char* what) {
    if (!value.is_array()) throw BadEntry(std::string(what) + " list is not a list");
    std::vector<E> out;
    for (const auto& v : value) out.push_back(named(v, lookup, what));
    return out;
}

template <class E>
json nameList(const std::vector<E>& values, std::string_view (*name)(E)) {
    // Starts as an array because a default json is null: an empty list has to be written as [],
    // which namedList accepts, while it rejects null.
    json out = json::array();
    for (E v : values) out.push_back(std::string(name(v)));
    return out;
}

float number(const json& value, const char* what, float min, float max) {
    if (!value.is_number()) throw BadEntry(std::string(what) + " is not a number");
    const float v = value.get<float>();
    // Both limits are inclusive. NaN compares false with either of them, so the range test alone
    // would let it through.
    if (!std::isfinite(v) || v < min || v > max) throw BadEntry(std::string(what) + " is out of range");
    return v;
}

json parseObject(const std::string& text) {
    // The last argument turns parse exceptions off; broken text gives a discarded value instead.
    // Valid JSON that is not an object, such as a bare list, is refused as well.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw BadEntry("not a JSON object");
    return j;
}

// base is taken by value, so fields already filled in when a later one throws are dropped with it
// and the caller's binding is untouched.
template <class T, class Fill>
std::optional<T> read(const std::string& text, T base, std::string* error, Fill fill) {
    try {
        fill(parseObject(text), base);
        return base;
    } catch (const std::exception& e) { // BadEntry, or a JSON type error
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace

std::string bindingToText(const ButtonBinding& b) {
    json j;
    j["keys"] = nameList(b.keys, keyName);
    j["pointer"] = nameList(b.pointerButtons, pointerButtonName);
    j["pad"] = nameList(b.padButtons, padButtonName);
    // A missing trigger is written as null, not left out. Fire1 has a trigger by default, so with
    // the field absent a player's removal of it would be undone on reading.
    j["trigger"] = b.padTrigger ? json(std::string(padAxisName(*b.padTrigger))) : json(nullptr);
    return j.dump();
}

std::string bindingToText(const AxisBinding& b) {
    // Null again marks a slot as deliberately empty, as opposed to a field the text does not
    // mention.
    auto optionalName = [](const auto& v, auto name) { return v ? json(std::string(name(*v))) : json(nullptr); };
    json j;
    j["negative"] = keyName(b.negative);
    j["positive"] = keyName(b.positive);
    j["altNegative"] = keyName(b.altNegative);
    j["altPositive"] = keyName(b.altPositive);
    j["padAxis"] = optionalName(b.padAxis, padAxisName);
    j["invertPad"] = b.invertPad;
    j["padNegative"] = optionalName(b.padNegative, padButtonName);
    j["padPositive"] = optionalName(b.padPositive, padButtonName);
    j["padRate"] = b.padRate;
    j["pointerAxis"] = b.pointerAxis;
    j["pointerScale"] = b.pointerScale;
    j["sensitivity"] = b.sensitivity;
    j["gravity"] = b.gravity;
    j["deadZone"] = b.deadZone;
    return j.dump();
}

std::optional<ButtonBinding> buttonBindingFromText(const std::string& text, ButtonBinding base, std::string* error) {
    return read(text, std::move(base), error, [](const json& j, ButtonBinding& b) {
        // operator[] on a const json must not be given a missing key, hence the contains test
        // before each access. A list replaces the base's list and is not merged with it, so []
        // unbinds all keys.
        if (j.contains("keys")) b.keys = namedList(j["keys"], keyFromName, "key");
        if (j.contains("pointer")) b.pointerButtons = namedList(j["pointer"], pointerButtonFromName, "pointer button");
        if (j.contains("pad")) b.padButtons = namedList(j["pad"], padButtonFromName, "pad button");
        if (j.contains("trigger"))
            b.padTrigger =
                j["trigger"].is_null() ? std::nullopt : std::optional(named(j["trigger"], padAxisFromName, "pad axis"));
    });
}

std::optional<AxisBinding> axisBindingFromText(const std::string& text, AxisBinding base, std::string* error) {
    return read(text, std::move(base), error, [](const json& j, AxisBinding& b) {
        auto key = [&](const char* field, Key& out) {
            if (j.contains(field)) out = keyOrNone(j[field]);
        };
        key("negative", b.negative);
        key("positive", b.positive);
        key("altNegative", b.altNegative);
        key("altPositive", b.altPositive);
        auto padButton = [&](const char* field, std::optional<PadButton>& out) {
            if (j.contains(field))
                out =
                    j[field].is_null() ? std::nullopt : std::optional(named(j[field], padButtonFromName, "pad button"));
        };
        padButton("padNegative", b.padNegative);
        padButton("padPositive", b.padPositive);
        if (j.contains("padAxis"))
            b.padAxis =
                j["padAxis"].is_null() ? std::nullopt : std::optional(named(j["padAxis"], padAxisFromName, "pad axis"));
        // get<bool> throws a JSON type error for anything but true or false, which read catches
        // like a BadEntry.
        if (j.contains("invertPad")) b.invertPad = j["invertPad"].get<bool>();
        if (j.contains("padRate")) b.padRate = number(j["padRate"], "padRate", 0, 1e4f);
        if (j.contains("pointerAxis")) {
            // number would accept 1.5 and the cast would cut it to 1, so fractions are refused
            // first. The upper limit of 2 matters because bindingValue uses the value as an index,
            // with 2 meaning the wheel.
            if (!j["pointerAxis"].is_number_integer()) throw BadEntry("pointerAxis is not a whole number");
            b.pointerAxis = static_cast<int>(number(j["pointerAxis"], "pointerAxis", -1, 2));
        }
        // The only range here reaching well below zero, since a negative scale flips the
        // direction, as the default Mouse Y does with -0.02.
        if (j.contains("pointerScale")) b.pointerScale = number(j["pointerScale"], "pointerScale", -1e3f, 1e3f);
        if (j.contains("sensitivity")) b.sensitivity = number(j["sensitivity"], "sensitivity", 0, 1e4f);
        if (j.contains("gravity")) b.gravity = number(j["gravity"], "gravity", 0, 1e4f);
        // Stays below 1 so that a full deflection of 1 still gets past the dead zone.
        if (j.contains("deadZone")) b.deadZone = number(j["deadZone"], "deadZone", 0, 0.99f);
    });
}

} // namespace engine
