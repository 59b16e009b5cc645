#pragma once
// Spawns a template every `spawnFrequency` seconds of game time (and once at
// the start with `spawnOnStart`) while drifting forward and turning, so the
// copies come out along a curve.
//
// The drift and turn are given per frame at 60 frames a second and applied
// per second of game time: the same path at any frame rate, and none while
// the game is paused.

#include "platform/core/Component.h"

#include <string>

class Spawner : public engine::Component {
public:
    static constexpr float referenceFrameRate = 60;

    std::string prefabToSpawn; // template name; nothing spawns while it is unset
    float spawnFrequency = 6;  // seconds between spawns; 0 or less spawns every frame
    bool spawnOnStart = false;
    bool move = true;     // kept for scene data; the drift does not depend on it
    float moveAmount = 5; // along its own forward axis, per reference frame
    float turnAmount = 5; // degrees about its own vertical axis, per reference frame

    void Spawn();

    void onStart() override;
    void onUpdate() override;

private:
    float spawnTimer = 0;
};
