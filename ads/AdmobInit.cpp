/*
 * Loads one AdMob interstitial ahead of time and shows it on demand. RequestInterstitial creates
 * the ad, attaches the callbacks and starts the load; ShowAdmob shows it or asks for another load,
 * and closing it loads the next. The callbacks pass through the inbox, so the handlers run on the
 * main thread when it is drained.
 */
#include "ads/AdmobInit.h"

#include "platform/core/Log.h"

engine::AdmobRequest AdmobInit::newRequest() {
    engine::AdmobRequest request;
    request.tagForChildDirectedTreatment = false;
    request.extras["color_bg"] = "9B30FF";
    return request;
}

void AdmobInit::RequestInterstitial(const std::string& adUnitId) {
    interstitial = networks_.createAdmobInterstitial(adUnitId);
    engine::AdmobCallbacks c;
    c.loaded = AdCallbackInbox::onMainThread<>(inbox_, [this] { HandleInterstitialLoaded(); });
    c.failedToLoad = AdCallbackInbox::onMainThread<const std::string&>(
        inbox_, [this](const std::string& m) { HandleInterstitialFailedToLoad(m); });
    c.opening = AdCallbackInbox::onMainThread<>(inbox_, [this] { HandleInterstitialOpened(); });
    c.closed = AdCallbackInbox::onMainThread<>(inbox_, [this] { HandleInterstitialClosed(); });
    c.leftApplication = AdCallbackInbox::onMainThread<>(inbox_, [this] { HandleInterstitialLeftApplication(); });
    // Attached before loadAd so that the first load's result has handlers to reach.
    interstitial->setCallbacks(std::move(c));
    interstitial->loadAd(newRequest());
}

// True means show() was called. An ad that is not ready returns false but starts a load for a
// later call; before RequestInterstitial there is nothing to load.
bool AdmobInit::ShowAdmob() {
    if (!interstitial) return false;
    if (interstitial->isLoaded()) {
        interstitial->show();
        return true;
    }
    interstitial->loadAd(newRequest());
    return false;
}

void AdmobInit::HandleInterstitialLoaded() { engine::Log::info("HandleInterstitialLoaded event received"); }

// No retry starts here; the next ShowAdmob that finds the ad not ready does that.
void AdmobInit::HandleInterstitialFailedToLoad(const std::string& message) {
    engine::Log::info("HandleInterstitialFailedToLoad event received with message: {}", message);
}

void AdmobInit::HandleInterstitialOpened() { engine::Log::info("HandleInterstitialOpened event received"); }

void AdmobInit::HandleInterstitialClosed() {
    engine::Log::info("HandleInterstitialClosed event received");
    if (interstitial) interstitial->loadAd(newRequest());
}

void AdmobInit::HandleInterstitialLeftApplication() {
    engine::Log::info("HandleInterstitialLeftApplication event received");
}
