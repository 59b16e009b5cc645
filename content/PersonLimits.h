#pragma once
// What a person at the controls cannot do faster or better, in one place.
// The person bot (PersonBrain) plays within these; they describe people, not
// levels, so they are never changed to make a level pass.

namespace content::person_limits {

// A new thing on screen takes a quarter of a second to be noticed and acted
// on: simple visual reaction times of young adults sit around 200-270 ms.
inline constexpr float reactionSeconds = 0.25f;
// Picking what to shoot next, once a target goes down or among several on
// screen, is a glance and a choice: choice reaction times for two to four
// alternatives sit around 350-500 ms, longer than a simple reaction. The
// choice is counted from the moment it arises (the kill, or the first of the
// several being noticed).
inline constexpr float chooseTargetSeconds = 0.4f;

// A wrist and arm swing the view at most this fast; flicks beyond it lose
// the target they are meant to find.
inline constexpr float turnDegreesPerSecond = 200;
// The hand speeds up and slows down over about a sixth of a second, never
// from rest to full speed at once.
inline constexpr float turnDegreesPerSecondSquared = 1200;
// A correction is closed over about this long: the eye sees the gap, the
// hand follows.
inline constexpr float closeGapSeconds = 0.12f;

// The crosshair never rests exactly on the point meant: a hand wanders
// about 0.6 degrees (one standard deviation) and drifts slowly rather than
// jumping each frame; it takes about this long to wander somewhere else.
inline constexpr float aimErrorDegrees = 0.6f;
inline constexpr float aimDriftSeconds = 0.4f;

// Motion is judged only from what was seen for a while: under 0.3 s of
// watching, a person cannot tell where an aircraft is heading or how fast.
inline constexpr float watchBeforeLeadSeconds = 0.3f;
// ... and from no more than the last half second of it.
inline constexpr float watchWindowSeconds = 0.5f;
// A thing out of sight this long is a new thing when it comes back.
inline constexpr float forgetSeconds = 0.5f;

// A finger holds a button down, and lets it up, for at least two frames: a
// tap shorter than that is not something a thumb does.
inline constexpr int holdFrames = 2;

} // namespace content::person_limits
