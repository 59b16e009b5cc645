#pragma once
// The ad network SDKs the game calls, one interface each, shaped by the
// operations and callbacks the game relies on. The SDKs live outside the
// game; on the desktop a simulated network stands behind every interface
// (SimulatedAdNetworks.h).
//
// Threading, as the real SDKs do it: every operation is called on the main
// thread, and every callback arrives on another thread (or, for a network
// that fails at once, inside the call itself). A callback must not touch
// game state; it hands its news to the main thread.

#include "platform/render/Texture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// What an AdMob load asks for: the child-directed tag and extra keys.
struct AdmobRequest {
    bool tagForChildDirectedTreatment = false;
    std::map<std::string, std::string> extras;
};

struct AdmobCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

class AdmobInterstitial {
public:
    virtual ~AdmobInterstitial() = default;
    virtual void setCallbacks(AdmobCallbacks callbacks) = 0;
    virtual void loadAd(const AdmobRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

// The SDK's single rewarded-video object: handlers add up, as on the SDK's
// events, so whoever registers them twice hears every callback twice.
class AdmobRewardedVideo {
public:
    virtual ~AdmobRewardedVideo() = default;
    virtual void addCallbacks(AdmobCallbacks callbacks,
                              std::function<void(const std::string& type, double amount)> rewarded) = 0;
    virtual void loadAd(const AdmobRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

enum class AdmobBannerShape { Square250, SmartTop };

// Where a banner goes: the square at a custom position (its top-left corner,
// in the units of a 1280 x 720 layout kept whole inside the screen); the
// smart banner across the top, whatever the position.
struct AdmobBannerPlacement {
    AdmobBannerShape shape = AdmobBannerShape::SmartTop;
    float x = 0, y = 0;
};

class AdmobBannerView {
public:
    virtual ~AdmobBannerView() = default;
    virtual void loadAd(const AdmobRequest& request) = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

// One loaded native ad's assets.
struct NativeAdContent {
    std::string headline;
    std::string body;
    std::string callToAction;
    std::shared_ptr<Texture> icon;
    std::vector<std::shared_ptr<Texture>> images;
};

class AdmobNativeAd {
public:
    virtual ~AdmobNativeAd() = default;
    virtual const NativeAdContent& content() const = 0;
    // Makes the given screen rectangle the ad's call to action; false when
    // the SDK refuses the asset.
    virtual bool registerCallToAction(const std::string& objectName) = 0;
    virtual void destroy() = 0;
};

class AdmobNativeLoader {
public:
    virtual ~AdmobNativeLoader() = default;
    virtual void setCallbacks(std::function<void(std::shared_ptr<AdmobNativeAd>)> loaded,
                              std::function<void(const std::string& message)> failed) = 0;
    virtual void loadAd(const AdmobRequest& request) = 0;
};

enum class UnityShowResult { Finished, Skipped, Failed };

class UnityAds {
public:
    virtual ~UnityAds() = default;
    virtual void initialize(const std::string& gameId) = 0;
    // An empty placement asks about the default one.
    virtual bool isReady(const std::string& placement = "") const = 0;
    virtual void show(const std::string& placement, std::function<void(UnityShowResult)> result) = 0;
};

class AppLovin {
public:
    virtual ~AppLovin() = default;
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initializeSdk() = 0;
    virtual void setUnityAdListener(const std::string& objectName) = 0;
    virtual void preloadInterstitial() = 0;
    virtual bool hasPreloadedInterstitial() const = 0;
    virtual void showInterstitial() = 0;
};

struct StartAppCallbacks {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed;
    std::function<void()> shown;
    std::function<void()> closed;
    std::function<void()> clicked;
};

class StartAppInterstitial {
public:
    virtual ~StartAppInterstitial() = default;
    virtual void setCallbacks(StartAppCallbacks callbacks) = 0;
    virtual void loadAd() = 0;
    virtual void showAd() = 0;
};

class StartApp {
public:
    virtual ~StartApp() = default;
    virtual void setApplicationId(const std::string& id) = 0;
    virtual std::shared_ptr<StartAppInterstitial> createInterstitial() = 0;
};

class Chartboost {
public:
    virtual ~Chartboost() = default;
    virtual void start(const std::string& appId, const std::string& appSignature) = 0;
    virtual bool started() const = 0;
    virtual void showInterstitial(const std::string& location) = 0;
};

// Every SDK of this build, reached the one way.
class AdNetworks {
public:
    virtual ~AdNetworks() = default;
    virtual std::shared_ptr<AdmobInterstitial> createAdmobInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<AdmobRewardedVideo> admobRewardedVideo() = 0;
    virtual std::shared_ptr<AdmobBannerView> createAdmobBanner(const std::string& adUnitId,
                                                               const AdmobBannerPlacement& placement) = 0;
    virtual std::shared_ptr<AdmobNativeLoader> createAdmobNativeLoader(const std::string& adUnitId) = 0;
    virtual UnityAds& unityAds() = 0;
    virtual AppLovin& appLovin() = 0;
    virtual StartApp& startApp() = 0;
    virtual Chartboost& chartboost() = 0;
};

// The networks of this build (on the desktop the simulated ones).
AdNetworks& adNetworks(Engine& engine);

} // namespace engine
