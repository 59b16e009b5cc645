#pragma once
// The AdMob rewarded video. The SDK has one rewarded-video object for the
// whole run and its handlers add up, so they are registered once: a second
// start-up must not make one watched video pay twice.

#include "ads/AdCallbackInbox.h"
#include "platform/ads/AdNetworks.h"

#include <memory>
#include <string>

class AdmobrewardedInit {
public:
    AdmobrewardedInit(engine::AdNetworks& networks, std::shared_ptr<AdCallbackInbox> inbox)
        : networks_(networks), inbox_(std::move(inbox)) {}

    std::shared_ptr<engine::AdmobRewardedVideo> rewarded;
    std::string adID;

    void initialize(const std::string& id);
    void Requestrewarded(const std::string& adUnitId);
    void Loadreward();
    bool ShowAdmob();

private:
    void HandlerewardedOpened();
    void HandleRewardBasedVideoRewarded();

    engine::AdNetworks& networks_;
    std::shared_ptr<AdCallbackInbox> inbox_;
    bool handlersRegistered_ = false;
};
