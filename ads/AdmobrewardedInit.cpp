/*
 * Loads and shows AdMob rewarded videos and reports each result to outcome_ under the request that
 * asked for it. ShowAdmob notes the request in showing_, the reward handler grants against it, and
 * the close handler ends it and clears it, which lets the next video be shown.
 * RewardedLoaded::AdmobRewardLoaded is refreshed only when Loadreward runs.
 */
#include "ads/AdmobrewardedInit.h"

#include "ads/AdmobInit.h"
#include "ads/RewardedLoaded.h"
#include "platform/core/Log.h"

void AdmobrewardedInit::initialize(const std::string& id) {
    adID = id;
    // Must come before the registration below, because it sets the `rewarded` that addCallbacks is
    // called on. A repeated initialize still loads the new id, then returns.
    Requestrewarded(id);
    if (handlersRegistered_) return;
    handlersRegistered_ = true;
    using In = AdCallbackInbox;
    engine::AdmobCallbacks c;
    c.loaded = In::onMainThread<>(inbox_, [] { engine::Log::info("HandlerewardedLoaded event received"); });
    c.failedToLoad = In::onMainThread<const std::string&>(inbox_, [](const std::string& m) {
        engine::Log::info("HandlerewardedFailedToLoad event received with message: {}", m);
    });
    c.opening = In::onMainThread<>(inbox_, [this] { HandlerewardedOpened(); });
    c.closed = In::onMainThread<>(inbox_, [this] { HandlerewardedClosed(); });
    c.leftApplication =
        In::onMainThread<>(inbox_, [] { engine::Log::info("HandlerewardedLeftApplication event received"); });
    rewarded->addCallbacks(std::move(c),
                           In::onMainThread<const std::string&, double>(
                               inbox_, [this](const std::string&, double) { HandleRewardBasedVideoRewarded(); }));
}

void AdmobrewardedInit::Requestrewarded(const std::string& adUnitId) {
    rewarded = networks_.admobRewardedVideo();
    rewarded->loadAd(AdmobInit::newRequest(), adUnitId);
}

void AdmobrewardedInit::HandlerewardedOpened() {
    engine::Log::info("HandlerewardedOpened event received");
    // Asks for the next video as soon as this one opens.
    if (rewarded) rewarded->loadAd(AdmobInit::newRequest(), adID);
}

void AdmobrewardedInit::HandleRewardBasedVideoRewarded() {
    // showing_ stays set after the grant, so that the close handler can still end the same
    // request.
    if (showing_) outcome_.grantReward(*showing_);
}

void AdmobrewardedInit::HandlerewardedClosed() {
    engine::Log::info("HandlerewardedClosed event received");
    if (showing_) outcome_.rewardedVideoEnded(*showing_);
    showing_.reset();
}

void AdmobrewardedInit::Loadreward() {
    if (!rewarded || !rewarded->isLoaded()) {
        Requestrewarded(adID);
        RewardedLoaded::AdmobRewardLoaded = false;
    }
    // Looks again after a possible new request, so the flag turns true only for a video that is
    // ready now.
    if (rewarded && rewarded->isLoaded()) RewardedLoaded::AdmobRewardLoaded = true;
}

bool AdmobrewardedInit::ShowAdmob(int request) {
    if (showing_) return false;
    if (rewarded && rewarded->isLoaded()) {
        // Set before show() so that the video's callbacks have a request to report to.
        showing_ = request;
        rewarded->show();
        return true;
    }
    if (rewarded) rewarded->loadAd(AdmobInit::newRequest(), adID);
    return false;
}
