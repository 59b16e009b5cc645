#pragma once
// The two AdMob banner shapes: a 250 x 250 square at (50, 50) and a smart
// banner across the top. Only the latest of each shape is kept.

#include "platform/ads/AdNetworks.h"

#include <memory>
#include <string>

class AdmobBanner {
public:
    explicit AdmobBanner(engine::AdNetworks& networks) : networks_(networks) {}

    std::shared_ptr<engine::AdmobBannerView> bannerView;
    std::shared_ptr<engine::AdmobBannerView> bannerViewloading;

    void RequestBanner(const std::string& adUnitId);
    void RequestBannerLoding(const std::string& adUnitId);
    void DestroyBanner();

private:
    engine::AdNetworks& networks_;
};
