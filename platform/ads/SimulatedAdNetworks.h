#pragma once
// The ad networks of the desktop build: every SDK interface of AdNetworks.h
// answered by a simulated network, configurable per network and seeded so
// tests script what each network does. Loads finish after a delay of real
// time; callbacks are delivered on a worker thread; a shown ad is a
// full-screen overlay drawn through the UI (AdOverlay.h), and banners are
// rectangles on the screen.
//
// The simulation's own state (what is loaded, what is showing) lives on the
// main thread; only the callbacks cross to the worker.

#include "platform/ads/AdNetworks.h"
#include "platform/ads/CallbackThread.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AdOverlay;
class GameObject;

enum class SimulatedNetwork {
    AdmobInterstitial,
    AdmobRewarded,
    AdmobBanner,
    AdmobNative,
    UnityAds,
    AppLovin,
    StartApp,
    Chartboost
};
inline constexpr int simulatedNetworkCount = 8;

// What the simulated viewer does with a rewarded video.
enum class ViewerAction { WatchToEnd, Skip, FailToPlay };

struct SimulatedNetworkSettings {
    float fillRate = 1;            // chance that a load finds an ad
    float loadDelaySeconds = 0.5f; // real seconds from a load to its answer
    float showSeconds = 5;         // a rewarded video's length; how long an interstitial stays up by itself
    ViewerAction viewer = ViewerAction::WatchToEnd;
    bool loseCallbacks = false;   // callbacks never arrive
    bool repeatCallbacks = false; // every callback arrives twice
    bool failInsideCall = false;  // loads fail at once, the callback inside the call
};

class SimulatedAdNetworks : public System, public AdNetworks {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Downloads;

    explicit SimulatedAdNetworks(Engine& engine);
    ~SimulatedAdNetworks() override;

    SimulatedNetworkSettings& settings(SimulatedNetwork network) { return settings_[static_cast<int>(network)]; }
    void setAllSettings(const SimulatedNetworkSettings& s) { settings_.fill(s); }
    void seed(std::uint64_t seed) { random_.seed(seed); }
    // On: overlays act as the viewer would (close when done, skip or watch
    // as set), for headless runs. Off: the player clicks them.
    bool autoDismiss = true;
    // On: every callback has run on the worker before the call that sent it
    // returns, so the frame in which the game sees it depends on the frames
    // alone, never on how the threads were scheduled (bot and replay runs).
    bool callbacksInStep = false;

    // Blocks until every callback delivered so far has run on the worker.
    void waitForCallbacks() { worker_.waitIdle(); }
    std::thread::id callbackThreadId() const { return worker_.id(); }

    // What is on screen, for tests and tools.
    AdOverlay* overlay() const { return overlay_.get(); }
    int bannersShown() const;
    // Every load, show and start each network was asked for, in order
    // ("AdmobInterstitial load ca-app-...").
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    void onPoll() override;

    // AdNetworks
    std::shared_ptr<AdmobInterstitial> createAdmobInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<AdmobRewardedVideo> admobRewardedVideo() override;
    std::shared_ptr<AdmobBannerView> createAdmobBanner(const std::string& adUnitId,
                                                       const AdmobBannerPlacement& placement) override;
    std::shared_ptr<AdmobNativeLoader> createAdmobNativeLoader(const std::string& adUnitId) override;
    UnityAds& unityAds() override;
    AppLovin& appLovin() override;
    StartApp& startApp() override;
    Chartboost& chartboost() override;

    // Used by the simulated SDK objects (SimulatedAdNetworks.cpp).
    void record(std::string call) { calls_.push_back(std::move(call)); }
    // Runs `step` on the main thread `settings.loadDelaySeconds` from now;
    // it returns whether the load found an ad.
    void later(SimulatedNetwork network, std::function<void(bool filled)> step);
    // Sends a callback to the worker thread, lost or twice as the network is set.
    void deliver(SimulatedNetwork network, std::function<void()> callback);
    // Shows a full-screen ad; `ended` runs on the main thread when it goes
    // (true: watched to the end), at once when another ad is up.
    bool showFullScreen(SimulatedNetwork network, bool rewarded, std::function<void(bool watched)> ended);
    GameObject& bannerObject(const AdmobBannerPlacement& placement);
    std::shared_ptr<Texture> picture(int seedValue) const;
    Engine& engine() { return engine_; }

private:
    struct Pending {
        double at;
        SimulatedNetwork network;
        std::function<void(bool)> step;
    };

    Engine& engine_;
    std::array<SimulatedNetworkSettings, simulatedNetworkCount> settings_{};
    Random random_{20261223};
    CallbackThread worker_;
    std::vector<Pending> pending_;
    std::vector<std::string> calls_;
    Ref<AdOverlay> overlay_;
    std::vector<Ref<GameObject>> banners_;
    std::shared_ptr<AdmobRewardedVideo> rewarded_;
    std::unique_ptr<UnityAds> unity_;
    std::unique_ptr<AppLovin> appLovin_;
    std::unique_ptr<StartApp> startApp_;
    std::unique_ptr<Chartboost> chartboost_;
};

} // namespace engine
