#pragma once
// Named animation parameters of an object: bools, floats, ints and
// triggers. Game code sets them ("jump", "grounded", "speed", "run",
// "attack"); the object's visuals read them. A damped float moves towards
// its target with a critically damped spring, so repeated calls converge
// without overshoot.
//
// A trigger stays set until something consumes it (consumeTrigger) or it is
// reset. Reading an unknown name gives the type's zero.
//
// Optional clip rules let the parameters drive a ClipPlayer on the same
// object, once per frame after the game's updates: a held rule keeps its
// clip playing while its bool is true; a rising rule plays its clip to the
// end each time its bool turns true or its trigger is set (so a one-frame
// "attack" pulse plays the whole attack, whose events then call back); with
// no rule active the idle clip plays. Rules earlier in the list win.

#include "platform/core/Component.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class ClipPlayer;

class Animator : public Component {
public:
    struct ClipRule {
        std::string parameter;
        std::string clip;
        bool onRise = false;
    };
    std::vector<ClipRule> clipRules;
    std::string idleClip;

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards `value`, reaching it in about `dampTime`
    // seconds when called every `deltaTime` seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetTrigger(std::string_view name) const;
    // True once per SetTrigger: clears the trigger.
    bool consumeTrigger(std::string_view name);

    bool hasParameter(std::string_view name) const;
    // Counts every Set call, so tests and visuals can see pulses that were
    // set and cleared within one frame.
    long changeCount(std::string_view name) const;

    void onLateUpdate() override;

private:
    struct Parameter {
        bool boolValue = false;
        float floatValue = 0;
        float velocity = 0; // of the damped float
        int intValue = 0;
        bool trigger = false;
        bool wasTrue = false; // the bool as the clip rules last saw it
        long changes = 0;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    Parameter& parameter(std::string_view name);
    const Parameter* find(std::string_view name) const;

    std::unordered_map<std::string, Parameter, NameHash, std::equal_to<>> parameters_;
    std::string risingClip_; // a rising rule's clip, played to its end
};

} // namespace engine
