/*
 * Asks the sequencer for a banner and the native panel when enabled and removes both when
 * disabled, skipping either step without a sequencer.
 */
#include "ads/ShowNativeBanner.h"

#include "ads/AdsSequence.h"

void ShowNativeBanner::onEnable() {
    if (!AdsSequence::instance) return;
    AdsSequence::instance->ShowBannerAds(BanerArgue);
    AdsSequence::instance->ShowNativeAds(Nativeargu);
}

void ShowNativeBanner::onDisable() {
    if (!AdsSequence::instance) return;
    AdsSequence::instance->DestroyBannerAds();
    AdsSequence::instance->NativeDestroy();
}
