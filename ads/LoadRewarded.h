#pragma once
// Keeps the rewarded-video networks loaded: every 5 seconds of game time it
// asks the sequencer to check them.

#include "platform/core/Component.h"

class LoadRewarded : public engine::Component {
public:
    static constexpr float checkSeconds = 5;
    float interval = 10;

    void onStart() override { interval = checkSeconds; }
    void onUpdate() override;
    void ConvertTimer();
};
