#pragma once
// The clocks of one engine. Game time runs at timeScale (the game's only pause
// mechanism); real time ignores it. Only Engine::frame advances them.

namespace engine {

struct Time {
    float time = 0;              // game seconds since start
    float deltaTime = 0;         // game seconds this frame (real delta x timeScale)
    float unscaledTime = 0;      // real seconds since start
    float unscaledDeltaTime = 0; // real seconds this frame, clamped
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;      // game seconds per physics step
    float maximumDeltaTime = 1.0f / 3; // a longer real frame is clamped to this
    float timeSinceLevelLoad = 0;
    long frameCount = 0;
    int targetFrameRate = -1; // -1: as fast as the display allows
};

} // namespace engine
