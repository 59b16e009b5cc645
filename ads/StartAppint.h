#pragma once
// StartApp interstitials: every request makes a fresh interstitial that
// shows itself as soon as it has loaded.

#include "ads/AdCallbackInbox.h"
#include "platform/ads/AdNetworks.h"

#include <memory>

class StartAppint {
public:
    StartAppint(engine::AdNetworks& networks, std::shared_ptr<AdCallbackInbox> inbox)
        : networks_(networks), inbox_(std::move(inbox)) {}

    std::shared_ptr<engine::StartAppInterstitial> LoadInterstitial();
    bool AddShowFullscreenButton();

private:
    engine::AdNetworks& networks_;
    std::shared_ptr<AdCallbackInbox> inbox_;
    std::shared_ptr<engine::StartAppInterstitial> latest_;
};
