/*
 * Shows Unity ads and reports how rewarded ones end. Results return through the inbox to outcome_,
 * tagged with their request number.
 */
#include "ads/UnityInit.h"

#include "ads/RewardedLoaded.h"

void UnityInit::initialize(const std::string& id) { networks_.unityAds().initialize(id); }

bool UnityInit::Show() {
    auto& unity = networks_.unityAds();
    // Returning false lets the sequencer try the next network in the slot's list.
    if (!unity.isReady()) return false;
    unity.show("", nullptr);
    return true;
}

bool UnityInit::ShowRewardedAd(const std::string& zone, int request) {
    // Kept even when the show is refused, so Loadreward checks this zone afterwards.
    Zone = zone;
    auto& unity = networks_.unityAds();
    // Each show has its own result handler, so its result pays its own request.
    auto onResult = AdCallbackInbox::onMainThread<engine::UnityShowResult>(
        inbox_, [this, request](engine::UnityShowResult r) { HandleShowResult(r, request); });
    if (!unity.isReady(zone)) return false;
    unity.show(zone, std::move(onResult));
    return true;
}

void UnityInit::HandleShowResult(engine::UnityShowResult result, int request) {
    // Any result other than Finished ends the request without paying.
    if (result == engine::UnityShowResult::Finished) outcome_.grantReward(request);
    else outcome_.rewardedVideoEnded(request);
}

void UnityInit::Loadreward() { RewardedLoaded::UnityRewardLoaded = networks_.unityAds().isReady(Zone.value_or("")); }
