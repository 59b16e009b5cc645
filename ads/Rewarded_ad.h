#pragma once
// Turns the button on its object into a rewarded-video request at slot
// `argu`. The reward itself comes through the sequencer's reward event.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Rewarded_ad : public engine::Component {
public:
    int argu = 0;

    void OnButtonClick();
    void onEnable() override;
    void onDisable() override;

private:
    engine::Connection click_;
};
