#pragma once
// The ad sequencer: the one long-lived ad component. It holds the per-slot
// network lists and the identifiers that the configuration reader fills,
// starts the networks once the identifiers are known, and shows ads at the
// game's slots: interstitials rotating through a slot's networks, rewarded
// videos in list order, banners and the native panel.
//
// Network callbacks arrive on the SDKs' threads; they are queued in `inbox`
// and handled here, on the main thread, at the next update. The rest of the
// game reaches the sequencer through `instance`, which stays null until a
// scene brings one, and checks it before every call.

#include "ads/AdCallbackInbox.h"
#include "ads/AdTypes.h"
#include "ads/NativeAdRetry.h"
#include "ads/RewardedOutcome.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AdNetworks;
class AdmobNativeLoader;
} // namespace engine

class AdmobBanner;
class AdmobInit;
class AdmobrewardedInit;
class ApplovinInit;
class ChartboostInit;
class StartAppint;
class UnityInit;

class AdsSequence : public engine::Component, public RewardedOutcome {
public:
    static constexpr int slotCount = 5;

    std::vector<AdScene> scenesArray;
    InterstitialAds Intads;
    engine::Ref<engine::GameObject> AdmobNativepnl;
    AdNetworkIDs AdIdList;
    static inline engine::Event<> onRewardedVideoAdCompletedEvent;
    static inline bool initialize = false;
    bool NoInternet = false;
    bool run = false;
    bool runRewarded = false;
    std::array<int, 10> sceneNumb{};
    std::array<int, 10> Sub_scene{};
    int Adnumb = 0;
    std::unique_ptr<AdmobInit> admob;
    std::unique_ptr<AdmobrewardedInit> admobrewarded;
    std::unique_ptr<UnityInit> unity;
    std::unique_ptr<ApplovinInit> applovin;
    std::unique_ptr<StartAppint> startapp;
    std::unique_ptr<AdmobBanner> admobBanner;
    std::unique_ptr<ChartboostInit> CBinit;
    static inline AdsSequence* instance = nullptr;
    bool SneAssign = false;
    int k = 0;

    AdsSequence();
    ~AdsSequence() override;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

    // Configuration, from the reader.
    void InspectorInterstitialAdsInit(const std::vector<std::string>& adsName, int index);
    void InspectorRewardAdsInit(const std::vector<std::string>& adsName, int index);
    void InspectorNativeAdsInit(const std::vector<std::string>& adsName, int index);
    void InspectorInterstitialAdsInit_Withoutnet();
    void InspectorRewardAdsInit_Withoutnet();
    void InspectorNativeAdsInit_Withoutnet();
    void AdsIdsInit(const std::vector<std::string>& id);
    void AdsIdsInit_withoutNet();

    // Placements.
    void ShowInterstitialAds(int S_no);
    void ShowRewardedAds(int i);
    void ShowBannerAds(int i);
    void DestroyBannerAds();
    void ShowNativeAds(int i);
    void NativeDestroy();
    void LoadRewarded();
    bool IsRewardedVideoAvailable(int index) const;
    void onRewardedVideoAdCompleted();
    // The level icons' direct interstitial through Chartboost, at one of its
    // named locations; nothing is shown while Chartboost is not started.
    void ShowChartboostInterstitial(const std::string& location);

    // From the rewarded adapters, on the main thread. Each rewarded request
    // is numbered, and a video shown for it owes that request one reward: a
    // report that it was watched to the end pays once; a duplicate or late
    // report, or one for a request that showed nothing, pays nothing. Another
    // request's video ending does not touch it.
    void grantReward(int request) override;
    // The request's video ended without (or after) its reward.
    void rewardedVideoEnded(int request) override;
    // The number of the latest rewarded request.
    int lastRewardRequest() const { return rewardRequests_; }

    const std::shared_ptr<AdCallbackInbox>& inbox() const { return inbox_; }
    engine::AdNetworks& networks() const;
    // How many times the networks were started (at most once a run).
    int networkStarts() const { return networkStarts_; }

private:
    bool showInterstitialThrough(MyInterstitialAdsMediation network);
    void startNetworks(const std::string& admobInterstitialUnit);
    void requestSequencerNativeAd();
    engine::Routine retrySequencerNativeAd(float seconds, int request);

    std::shared_ptr<AdCallbackInbox> inbox_ = std::make_shared<AdCallbackInbox>();
    std::shared_ptr<engine::AdmobNativeLoader> nativeLoader_;
    NativeAdRetry nativeRetry_;
    int rewardRequests_ = 0;
    std::vector<int> owedRewards_; // requests whose video is up and has not paid yet
    int networkStarts_ = 0;
    bool claimed_ = false;
};
