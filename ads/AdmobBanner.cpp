/*
 * Creates and starts loading the square and the smart-top banner, holding each in its own member
 * until DestroyBanner clears both.
 */
#include "ads/AdmobBanner.h"

#include "platform/core/Log.h"

void AdmobBanner::RequestBanner(const std::string& adUnitId) {
    bannerView = networks_.createAdmobBanner(adUnitId, squarePlacement);
    bannerView->loadAd({});
}

void AdmobBanner::RequestBannerLoding(const std::string& adUnitId) {
    bannerViewloading = networks_.createAdmobBanner(adUnitId, {engine::AdmobBannerShape::SmartTop});
    bannerViewloading->loadAd({});
}

void AdmobBanner::DestroyBanner() {
    engine::Log::info("destroyed");
    for (auto* view : {&bannerView, &bannerViewloading}) {
        if (!*view) continue;
        (*view)->hide();
        (*view)->destroy();
        // Once reset, the view is skipped if DestroyBanner is called again.
        view->reset();
    }
}
