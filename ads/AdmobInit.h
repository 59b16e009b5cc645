#pragma once
// The AdMob interstitial: one ad unit, reloaded whenever a show finds it not
// ready and after every close.

#include "ads/AdCallbackInbox.h"
#include "platform/ads/AdNetworks.h"

#include <memory>
#include <string>

class AdmobInit {
public:
    AdmobInit(engine::AdNetworks& networks, std::shared_ptr<AdCallbackInbox> inbox)
        : networks_(networks), inbox_(std::move(inbox)) {}

    std::shared_ptr<engine::AdmobInterstitial> interstitial;

    void RequestInterstitial(const std::string& adUnitId);
    void initialize(const std::string& id) { RequestInterstitial(id); }
    bool ShowAdmob();

    // The request every AdMob interstitial and rewarded load uses.
    static engine::AdmobRequest newRequest();

private:
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    engine::AdNetworks& networks_;
    std::shared_ptr<AdCallbackInbox> inbox_;
};
