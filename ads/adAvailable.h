#pragma once
// Makes the button on its object usable only while some rewarded video is
// loaded (the flags of RewardedLoaded, which it carries).

#include "ads/RewardedLoaded.h"
#include "platform/core/Component.h"

class adAvailable : public engine::Component, public RewardedLoaded {
public:
    void onUpdate() override;
};
