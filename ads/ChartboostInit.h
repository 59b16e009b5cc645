#pragma once
// Chartboost is only started; its one use is the level icons' direct call.

#include "platform/ads/AdNetworks.h"

#include <string>

class ChartboostInit {
public:
    explicit ChartboostInit(engine::AdNetworks& networks) : networks_(networks) {}
    void init(const std::string& appId, const std::string& SigId) { networks_.chartboost().start(appId, SigId); }

private:
    engine::AdNetworks& networks_;
};
