#pragma once
// How far the eye sits above or below its stance height this frame: a bob
// with each stride while walking or running on the ground, a lift as the
// feet leave the ground and a dip on landing that springs back. It makes a
// jump (a small hop at the game's jump speed) and footsteps visible. A plain
// helper of playercontroller, in game time.

class ViewBob {
public:
    static constexpr float strideLength = 1.5f;  // units walked per bob
    static constexpr float bobPerSpeed = 0.006f; // bob height per unit/s of ground speed
    static constexpr float maxBob = 0.05f;
    static constexpr float takeOffLift = 1.2f;     // upward eye speed given at take-off, units/s
    static constexpr float dipPerFallSpeed = 2.0f; // downward eye speed per unit/s of fall at landing
    static constexpr float maxDipSpeed = 8.0f;
    static constexpr float springRate = 12.0f; // rad/s: the dip is back in about a quarter second

    // One frame: `groundSpeed` the horizontal speed; `fallSpeed` (positive,
    // units/s) when the player landed this frame; `tookOff` when the feet left
    // the ground this frame. Returns the eye's offset.
    float update(float dt, bool grounded, float groundSpeed, float fallSpeed, bool tookOff);
    float offset() const { return bob_ + spring_; }

private:
    float phase_ = 0; // strides walked, in radians
    float bob_ = 0;
    float spring_ = 0, springSpeed_ = 0;
};
