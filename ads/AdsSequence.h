#pragma once
// The ad sequencer: the one long-lived ad component. The rest of the game
// reaches it through `instance`, which stays null until a scene brings the
// sequencer, and checks it before every call.
//
// Only the surface the rest of the game calls lives here so far; the slot
// lists, the network adapters and the remote configuration fill it in.

#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <string>

class AdsSequence : public engine::Component {
public:
    static inline AdsSequence* instance = nullptr;
    // Raised when a rewarded video was watched to the end.
    static inline engine::Event<> onRewardedVideoAdCompletedEvent;

    // True when the device had no network at start.
    bool NoInternet = false;

    void onCreate() override;
    void onDestroy() override;

    void ShowInterstitialAds(int S_no);
    void ShowRewardedAds(int i);
    void ShowBannerAds(int i);
    void DestroyBannerAds();
    void ShowNativeAds(int i);
    void NativeDestroy();
    void LoadRewarded();
    bool IsRewardedVideoAvailable(int index) const;
    void onRewardedVideoAdCompleted();
    // The level icons' direct interstitial through the Chartboost plug-in, at
    // one of its named locations; nothing is shown while the plug-in is not started.
    void ShowChartboostInterstitial(const std::string& location);
};
