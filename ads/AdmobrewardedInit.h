#pragma once
// The AdMob rewarded video. The SDK has one rewarded-video object for the
// whole run and its handlers add up, so they are registered once: a second
// start-up must not make one watched video pay twice. Its callbacks do not
// say which video they are about, so it shows one video at a time: while
// its video is up it declines, and the request moves on to the next network.

#include "ads/AdCallbackInbox.h"
#include "ads/RewardedOutcome.h"
#include "platform/ads/AdNetworks.h"

#include <memory>
#include <optional>
#include <string>

class AdmobrewardedInit {
public:
    AdmobrewardedInit(engine::AdNetworks& networks, std::shared_ptr<AdCallbackInbox> inbox, RewardedOutcome& outcome)
        : networks_(networks), inbox_(std::move(inbox)), outcome_(outcome) {}

    std::shared_ptr<engine::AdmobRewardedVideo> rewarded;
    std::string adID;

    void initialize(const std::string& id);
    void Requestrewarded(const std::string& adUnitId);
    void Loadreward();
    // `request` is the sequencer's rewarded request the video is shown for.
    bool ShowAdmob(int request);

private:
    void HandlerewardedOpened();
    void HandleRewardBasedVideoRewarded();
    void HandlerewardedClosed();

    engine::AdNetworks& networks_;
    std::shared_ptr<AdCallbackInbox> inbox_;
    RewardedOutcome& outcome_;
    bool handlersRegistered_ = false;
    std::optional<int> showing_; // the request whose video is up
};
