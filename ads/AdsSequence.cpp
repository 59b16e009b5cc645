#include "ads/AdsSequence.h"

#include "platform/core/LongLived.h"
#include "platform/core/Engine.h"

void AdsSequence::onCreate() {
    engine::claimLongLivedInstance(instance, *this);
}

void AdsSequence::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsSequence::ShowInterstitialAds(int) {}
void AdsSequence::ShowRewardedAds(int) {}
void AdsSequence::ShowBannerAds(int) {}
void AdsSequence::DestroyBannerAds() {}
void AdsSequence::ShowNativeAds(int) {}
void AdsSequence::NativeDestroy() {}
void AdsSequence::LoadRewarded() {}
bool AdsSequence::IsRewardedVideoAvailable(int) const { return false; }
void AdsSequence::ShowChartboostInterstitial(const std::string&) {}

void AdsSequence::onRewardedVideoAdCompleted() { onRewardedVideoAdCompletedEvent.invoke(); }
