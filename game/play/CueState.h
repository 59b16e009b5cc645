#pragma once
// What the HUD's cues show this frame, in screen pixels (origin at the top
// left, as the pointer): the brackets round targets in view, the arrows at
// the screen's edge towards targets out of view, the lead rings, the hit and
// kill markers on the crosshair and the warnings. It is the whole of what a
// player learns from the cues, so a bot that plays as a person reads this
// and nothing of the scene.

#include "platform/core/Math.h"

#include <vector>

enum class CueTargetKind { Aircraft, Ground, Prop };
enum class CueMarkerKind { Hit, Kill };

struct CueBracket {
    engine::Vec2 centre{0};
    engine::Vec2 size{0};
    CueTargetKind kind = CueTargetKind::Ground;
    bool inbound = false; // a bomber on its bombing run (drawn red)
};

struct CueArrow {
    engine::Vec2 at{0};        // on the screen's edge, inside its margin
    engine::Vec2 direction{0}; // unit, from the screen's middle towards the target
    CueTargetKind kind = CueTargetKind::Ground;
    bool inbound = false;
};

// Where to put the crosshair so that a plain rocket fired now meets an aircraft.
struct CueLeadRing {
    engine::Vec2 at{0};
    engine::Vec2 aircraft{0}; // where the aircraft it leads is now (its bracket's middle)
    float flightSeconds = 0;
};

struct CueMarker {
    // How long each kind is shown once raised.
    static constexpr float hitSeconds = 0.3f;
    static constexpr float killSeconds = 0.8f;

    CueMarkerKind kind = CueMarkerKind::Hit;
    float secondsLeft = 0; // how much longer it is shown
};

struct CueState {
    engine::Vec2 screenSize{0};
    std::vector<CueBracket> brackets;
    std::vector<CueArrow> arrows;
    std::vector<CueLeadRing> leadRings;
    std::vector<CueMarker> markers; // those still shown, newest last
    int hitMarkers = 0;             // hit markers raised since the level began
    int killMarkers = 0;            // kill cues raised since the level began
    bool bomberInbound = false;     // "BOMBER INBOUND"
    bool outOfRange = false;        // the target under the crosshair is beyond the weapon's reach
    bool aiming = false;            // the sight is up
};
