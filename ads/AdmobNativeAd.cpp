/*
 * Loads a native ad and puts its texts and images into a panel's widgets. Requests start when the
 * panel is enabled or disabled and after a back-off, and each carries a number from retry_ by
 * which its answer is matched. A loaded ad waits in contentAd with AdmobNativeLoaded set; the next
 * onUpdate clears the flag and fills the widgets. The unit identifier and the inbox come from
 * AdsSequence::instance, so without it no request is made.
 */
#include "ads/AdmobNativeAd.h"

#include "ads/AdsSequence.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace {

void setObjectActive(engine::Component* c, bool active) {
    if (c) c->gameObject().setActive(active);
}

} // namespace

void AdmobNativeAd::onCreate() {
    if (!Instance) Instance = this;
    engine::Log::debug("sdabkj");
    // The texts are left alone at creation; only onDisable hides them too.
    setElementsActive(false, false);
}

void AdmobNativeAd::onDestroy() {
    // Only the panel that claimed Instance clears it, so destroying a second panel leaves the
    // first one registered.
    if (Instance == this) Instance = nullptr;
}

void AdmobNativeAd::onEnable() { RequestNativeAd(); }

void AdmobNativeAd::onDisable() {
    setElementsActive(false, true);
    RequestNativeAd();
}

void AdmobNativeAd::setElementsActive(bool on, bool withTexts) {
    setObjectActive(Logo.get(), on);
    setObjectActive(image.get(), on);
    setObjectActive(CallToAction.get(), on);
    if (!withTexts) return;
    setObjectActive(Heading.get(), on);
    setObjectActive(Body.get(), on);
}

void AdmobNativeAd::RequestNativeAd() {
    if (AdmobNativeLoaded) return; // a loaded ad waits for the panel
    auto* sequencer = AdsSequence::instance;
    if (!sequencer) return;
    loader_ = sequencer->networks().createAdmobNativeLoader(sequencer->AdIdList.AdmobNativeAdUnitID);
    // Both handlers test this reference before using it, because an answer can arrive after the
    // component is gone.
    engine::Ref<AdmobNativeAd> self(this);
    const auto& inbox = sequencer->inbox();
    // Taken before the handlers are built, since both capture it to say which request they answer.
    const int request = retry_.begin();
    loader_->setCallbacks(
        AdCallbackInbox::onMainThread<std::shared_ptr<engine::AdmobNativeAd>>(
            inbox,
            [self, request](std::shared_ptr<engine::AdmobNativeAd> ad) {
                if (self) self->HandleNativeContentAdLoaded(request, std::move(ad));
            }),
        AdCallbackInbox::onMainThread<const std::string&>(inbox, [self, request](const std::string& message) {
            if (self) self->HandleNativeAdFailedToLoad(request, message);
        }));
    loader_->loadAd({});
    engine::Log::info("in");
}

void AdmobNativeAd::HandleNativeContentAdLoaded(int request, std::shared_ptr<engine::AdmobNativeAd> ad) {
    if (!retry_.accept(request)) return; // a repeat, or the answer to a replaced request
    engine::Log::info("Admob Native ad loaded.");
    contentAd = std::move(ad);
    AdmobNativeLoaded = true;
    retry_.loaded();
}

void AdmobNativeAd::HandleNativeAdFailedToLoad(int request, const std::string& message) {
    if (!retry_.accept(request)) return;
    engine::Log::info("Admob Native ad failed to load: {}", message);
    // A hidden panel asks again when it is next shown or hidden.
    if (!isActiveAndEnabled()) return;
    startRoutine(retryLater(retry_.failed(), request));
}

engine::Routine AdmobNativeAd::retryLater(float seconds, int request) {
    co_await engine::WaitRealSeconds{seconds};
    // If another request began during the wait, this number is no longer current and the retry
    // lapses, so two chains of retries do not run side by side.
    if (retry_.isCurrent(request)) RequestNativeAd();
}

void AdmobNativeAd::onUpdate() {
    if (!AdmobNativeLoaded || !contentAd) return;
    // Cleared so the widgets are filled once per ad, and so RequestNativeAd stops returning early
    // and can fetch the next one. contentAd itself stays held while it is on show.
    AdmobNativeLoaded = false;
    engine::Log::info("ShowNativej");
    const auto& c = contentAd->content();
    if (Heading) Heading->text = c.headline;
    if (Logo) Logo->texture = c.icon;
    // An ad without images leaves the widget's earlier texture in place.
    if (image && !c.images.empty()) image->texture = c.images.front();
    if (Body) Body->text = c.body;
    setElementsActive(true, true);
    if (CallToAction) {
        if (auto* caption = CallToAction->gameObject().getComponentInChildren<engine::Text>())
            caption->text = c.callToAction;
        // The widget is registered by its object's name. A failure is only logged, and the panel
        // stays visible.
        if (!contentAd->registerCallToAction(CallToAction->gameObject().name()))
            engine::Log::info("Handle failure to register ad asset");
    }
}

void AdmobNativeAd::destroy() {
    engine::Log::debug("content ad {}", static_cast<const void*>(contentAd.get()));
    if (contentAd) contentAd->destroy();
}
