#pragma once
// Turns the button on its object into an interstitial request at slot `argu`.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class Ad : public engine::Component {
public:
    int argu = 0;

    void OnButtonClick();
    void onEnable() override;
    void onDisable() override;

private:
    engine::Connection click_;
};
