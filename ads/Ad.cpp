/*
 * Listens to the button on its object while the component is enabled, so a click asks the
 * sequencer for interstitial slot `argu` unless `NoInternet` is set.
 */
#include "ads/Ad.h"

#include "ads/AdsSequence.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

void Ad::onEnable() {
    if (auto* button = gameObject().getComponent<engine::Button>())
        click_ = button->onClick().addListener([this] { OnButtonClick(); });
}

void Ad::onDisable() { click_.disconnect(); }

void Ad::OnButtonClick() {
    if (AdsSequence::instance && !AdsSequence::instance->NoInternet) AdsSequence::instance->ShowInterstitialAds(argu);
}
