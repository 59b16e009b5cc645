#pragma once
// AppLovin interstitials: one preload at start-up, then the SDK's own.

#include "platform/ads/AdNetworks.h"

#include <string>

class ApplovinInit {
public:
    explicit ApplovinInit(engine::AdNetworks& networks) : networks_(networks) {}

    // `receiver` names the scene object the SDK reports to.
    void initialize(const std::string& id, const std::string& receiver);
    bool ShowInterstitial();

private:
    engine::AdNetworks& networks_;
};
