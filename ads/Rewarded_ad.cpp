#include "ads/Rewarded_ad.h"

#include "ads/AdsSequence.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

void Rewarded_ad::onEnable() {
    if (auto* button = gameObject().getComponent<engine::Button>())
        click_ = button->onClick().addListener([this] { OnButtonClick(); });
}

// Only the listener this component added goes; the button keeps the rest.
void Rewarded_ad::onDisable() { click_.disconnect(); }

void Rewarded_ad::OnButtonClick() {
    if (AdsSequence::instance) AdsSequence::instance->ShowRewardedAds(argu);
}
