#pragma once
// Punch and kick sounds for animation events, through the scene's named sound player.

#include "platform/core/Component.h"

#include <string>

class HitSounds : public engine::Component {
public:
    std::string rightPunch = "RightPunch";
    std::string leftPunch = "LeftPunch";
    std::string kick = "Kick";

    void RightPunch();
    void LeftPunch();
    void Kick();

private:
    void play(const std::string& name);
};
