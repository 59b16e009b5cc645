#pragma once
// The two AdMob banner shapes: a 250 x 250 square and a smart banner across
// the top. Only the latest of each shape is kept.
//
// The square goes at the left, below the HUD's top corner at its largest
// scale (the BASE bar and the pause button) and clear of a centred 560-wide
// panel, so on the pause screen it covers neither at 16:9, 16:10 or 4:3.

#include "platform/ads/AdNetworks.h"

#include <memory>
#include <string>

class AdmobBanner {
public:
    static constexpr engine::AdmobBannerPlacement squarePlacement{engine::AdmobBannerShape::Square250, 50, 230};

    explicit AdmobBanner(engine::AdNetworks& networks) : networks_(networks) {}

    std::shared_ptr<engine::AdmobBannerView> bannerView;
    std::shared_ptr<engine::AdmobBannerView> bannerViewloading;

    void RequestBanner(const std::string& adUnitId);
    void RequestBannerLoding(const std::string& adUnitId);
    void DestroyBanner();

private:
    engine::AdNetworks& networks_;
};
