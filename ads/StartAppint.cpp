/*
 * Makes a new StartApp interstitial for each request and shows it when its load is reported. The
 * handlers go through the inbox, so showAd runs on the main thread.
 */
#include "ads/StartAppint.h"

#include "platform/core/Log.h"

std::shared_ptr<engine::StartAppInterstitial> StartAppint::LoadInterstitial() {
    auto ad = networks_.startApp().createInterstitial();
    if (!ad) return ad;
    using In = AdCallbackInbox;
    // The ad holds its handlers, so a strong pointer inside one would form a cycle and the ad
    // would never be freed.
    std::weak_ptr<engine::StartAppInterstitial> weak = ad;
    engine::StartAppCallbacks c;
    c.loaded = In::onMainThread<>(inbox_, [weak] {
        engine::Log::info("Ad loaded");
        if (auto self = weak.lock()) self->showAd();
    });
    c.failed =
        In::onMainThread<const std::string&>(inbox_, [](const std::string& m) { engine::Log::info("Error {}", m); });
    c.shown = In::onMainThread<>(inbox_, [] { engine::Log::info("Ad shown"); });
    c.closed = In::onMainThread<>(inbox_, [] { engine::Log::info("Ad closed"); });
    c.clicked = In::onMainThread<>(inbox_, [] { engine::Log::info("Ad clicked"); });
    ad->setCallbacks(std::move(c));
    // Its handlers hold it only weakly; the adapter keeps the latest alive
    // until it has shown.
    latest_ = ad;
    return ad;
}

// True means that a load was requested, not that an ad appeared. The sequencer stops at this
// network even if the load fails later.
bool StartAppint::AddShowFullscreenButton() {
    auto ad = LoadInterstitial();
    engine::Log::debug("StartApp interstitial {}", static_cast<const void*>(ad.get()));
    if (!ad) return false;
    ad->loadAd();
    return true;
}
