#pragma once
// The view of the native-ad panel: requests an AdMob native ad, fills the
// panel's widgets with the ad's assets the next frame the panel is active,
// and requests the next ad whenever the panel is hidden. A failed load is
// tried again after a back-off (NativeAdRetry.h), never at once.

#include "ads/NativeAdRetry.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <memory>
#include <string>

namespace engine {
class AdmobNativeAd;
class AdmobNativeLoader;
class Button;
class RawImage;
class Text;
} // namespace engine

class AdmobNativeAd : public engine::Component {
public:
    static inline AdmobNativeAd* Instance = nullptr;
    engine::Ref<engine::Text> Heading;
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::Text> Body;
    engine::Ref<engine::RawImage> Logo;
    engine::Ref<engine::Button> CallToAction;
    engine::Ref<engine::GameObject> icon;
    std::shared_ptr<engine::AdmobNativeAd> contentAd;
    bool AdmobNativeLoaded = false;
    bool active = true;
    std::string store;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onDestroy() override;

    void RequestNativeAd();
    void destroy();

    // Seconds before the next try after a failed load.
    float retrySeconds() const { return retry_.nextDelay(); }

private:
    void HandleNativeContentAdLoaded(int request, std::shared_ptr<engine::AdmobNativeAd> ad);
    void HandleNativeAdFailedToLoad(int request, const std::string& message);
    engine::Routine retryLater(float seconds, int request);
    void setElementsActive(bool active, bool withTexts);

    std::shared_ptr<engine::AdmobNativeLoader> loader_;
    NativeAdRetry retry_;
};
