#pragma once
// Unity Ads: interstitials at the default placement and rewarded videos at a
// named one. The SDK keeps its ads loaded by itself.

#include "ads/AdCallbackInbox.h"
#include "ads/RewardedOutcome.h"
#include "platform/ads/AdNetworks.h"

#include <memory>
#include <optional>
#include <string>

class UnityInit {
public:
    UnityInit(engine::AdNetworks& networks, std::shared_ptr<AdCallbackInbox> inbox, RewardedOutcome& outcome)
        : networks_(networks), inbox_(std::move(inbox)), outcome_(outcome) {}

    std::optional<std::string> Zone;

    void initialize(const std::string& id);
    bool Show();
    // `request` is the sequencer's rewarded request the video is shown for.
    bool ShowRewardedAd(const std::string& zone, int request);
    void Loadreward();

private:
    void HandleShowResult(engine::UnityShowResult result, int request);

    engine::AdNetworks& networks_;
    std::shared_ptr<AdCallbackInbox> inbox_;
    RewardedOutcome& outcome_;
};
