/*
 * Listens to its object's button while enabled and on a press has the sequencer remove both the
 * banners and the native panel; without a button or a sequencer it does nothing.
 */
#include "ads/DestroyNativeBanner.h"

#include "ads/AdsSequence.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

void DestroyNativeBanner::onEnable() {
    if (auto* button = gameObject().getComponent<engine::Button>())
        click_ = button->onClick().addListener([this] { OnButtonClick(); });
}

void DestroyNativeBanner::onDisable() { click_.disconnect(); }

void DestroyNativeBanner::OnButtonClick() {
    if (!AdsSequence::instance) return;
    AdsSequence::instance->DestroyBannerAds();
    AdsSequence::instance->NativeDestroy();
}
