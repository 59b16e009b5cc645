/*
 * Plays the part of the ad SDKs by turning loads and shows into timed steps, overlays and
 * callbacks. A load goes to later, and onPoll runs its step on the main thread once its time has
 * come, telling it whether the load was filled. Answers for the game go through deliver to the
 * worker thread, while the networks' own flags change in the calls and steps, not on the worker.
 * Shows meet in showFullScreen, which allows one overlay at a time and reports its end to the
 * network that asked. The settings of each network decide delay, fill rate, viewer and the ways a
 * callback can go astray.
 */
#include "platform/ads/SimulatedAdNetworks.h"

#include "platform/ads/AdOverlay.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int overlaySortingOrder = 1000; // above every screen of the game
// Below the overlays, so a full-screen ad also covers a banner.
constexpr int bannerSortingOrder = 900;

// These names go into the record and the overlay's object name; the text a player reads comes from
// displayName.
const char* networkName(SimulatedNetwork n) {
    switch (n) {
    case SimulatedNetwork::AdmobInterstitial: return "AdmobInterstitial";
    case SimulatedNetwork::AdmobRewarded: return "AdmobRewarded";
    case SimulatedNetwork::AdmobBanner: return "AdmobBanner";
    case SimulatedNetwork::AdmobNative: return "AdmobNative";
    case SimulatedNetwork::UnityAds: return "UnityAds";
    case SimulatedNetwork::AppLovin: return "AppLovin";
    case SimulatedNetwork::StartApp: return "StartApp";
    case SimulatedNetwork::Chartboost: return "Chartboost";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

// What the player reads on an ad's overlay.
const char* displayName(SimulatedNetwork n) {
    switch (n) {
    case SimulatedNetwork::AdmobInterstitial:
    case SimulatedNetwork::AdmobRewarded:
    case SimulatedNetwork::AdmobBanner:
    case SimulatedNetwork::AdmobNative: return "AdMob";
    case SimulatedNetwork::UnityAds: return "Unity Ads";
    // The remaining networks read the same on screen as in the record.
    default: return networkName(n);
    }
}

const char* noFill = "No fill";

// An interstitial that says when it opens and closes (AdMob's, StartApp's):
// a loaded ad shows once; the network says it opened, the overlay goes up,
// and the network says it closed when the overlay goes.
void showInterstitial(SimulatedAdNetworks& sim, SimulatedNetwork net, bool& loaded, std::function<void()> opened,
                      std::function<void()> closed) {
    // Without a loaded ad nothing is recorded and neither callback is sent.
    if (!loaded) return;
    // This is the caller's own flag, taken by reference; clearing it first makes a second show
    // without a new load do nothing.
    loaded = false;
    sim.record(std::string(networkName(net)) + " show");
    // Posted before the overlay exists, so in the worker's queue the opening comes ahead of the
    // closing, even when showFullScreen turns the ad away and ends it at once.
    sim.deliver(net, std::move(opened));
    // The lambda owns its copy of closed and refers only to the simulation, so the interstitial
    // may be dropped while its ad is still up.
    sim.showFullScreen(net, false, [&sim, net, closed = std::move(closed)](bool) { sim.deliver(net, closed); });
}

// The load step takes a weak reference to the object, which therefore has to be held by a
// shared_ptr, as createAdmobInterstitial does.
class SimInterstitial : public AdmobInterstitial, public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(SimulatedAdNetworks& sim, std::string unit) : sim_(sim), unit_(std::move(unit)) {}
    void setCallbacks(AdmobCallbacks c) override { callbacks_ = std::move(c); }
    void loadAd(const AdmobRequest&) override {
        constexpr auto net = SimulatedNetwork::AdmobInterstitial;
        sim_.record(std::string("AdmobInterstitial load ") + unit_);
        // Here the failure reaches the game on the calling thread before loadAd returns. It goes
        // around deliver, so the settings that lose or repeat callbacks do not touch it.
        if (sim_.settings(net).failInsideCall) {
            if (callbacks_.failedToLoad) callbacks_.failedToLoad(noFill);
            return;
        }
        // The weak pointer lets the step find out that the interstitial has been dropped during
        // the delay; it then ends without an answer and without touching this. A shared pointer
        // would keep a dropped ad alive until its load was due.
        std::weak_ptr<SimInterstitial> self = shared_from_this();
        sim_.later(net, [this, self](bool filled) {
            if (self.expired()) return;
            loaded_ = filled;
            // The callbacks are read when the step runs, not when the load was asked for, so ones
            // set in between are the ones called.
            if (filled) sim_.deliver(net, callbacks_.loaded);
            else if (auto f = callbacks_.failedToLoad) sim_.deliver(net, [f] { f(noFill); });
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        showInterstitial(sim_, SimulatedNetwork::AdmobInterstitial, loaded_, callbacks_.opening, callbacks_.closed);
    }

private:
    SimulatedAdNetworks& sim_;
    std::string unit_;
    AdmobCallbacks callbacks_;
    bool loaded_ = false;
};

// One video shared by everybody who registered: each handler entry gets its own delivery of every
// event, in the order of registration. loading_ and loaded_ are never both true, and a load is
// started only when both are false.
class SimRewarded : public AdmobRewardedVideo {
public:
    explicit SimRewarded(SimulatedAdNetworks& sim) : sim_(sim) {}
    void addCallbacks(AdmobCallbacks c, std::function<void(const std::string&, double)> rewarded) override {
        handlers_.push_back({std::move(c), std::move(rewarded)});
    }
    void loadAd(const AdmobRequest&, const std::string& unit) override {
        constexpr auto net = SimulatedNetwork::AdmobRewarded;
        sim_.record("AdmobRewarded load " + unit);
        // The request is still in the record, but no second step is scheduled and the caller gets
        // no callback of its own; the answer to the running load goes to all handlers.
        if (loaded_ || loading_) return; // the single video is already on its way
        if (sim_.settings(net).failInsideCall) {
            for (auto& h : handlers_)
                if (h.callbacks.failedToLoad) h.callbacks.failedToLoad(noFill);
            return;
        }
        loading_ = true;
        // Plain this is enough, unlike in SimInterstitial: the simulation holds this object in
        // rewarded_ and also runs the steps.
        sim_.later(net, [this](bool filled) {
            loading_ = false;
            loaded_ = filled;
            for (auto& h : handlers_) {
                if (filled) sim_.deliver(net, h.callbacks.loaded);
                else if (auto f = h.callbacks.failedToLoad) sim_.deliver(net, [f] { f(noFill); });
            }
        });
    }
    bool isLoaded() const override { return loaded_; }
    void show() override {
        constexpr auto net = SimulatedNetwork::AdmobRewarded;
        if (!loaded_) return;
        loaded_ = false;
        sim_.record("AdmobRewarded show");
        for (auto& h : handlers_) sim_.deliver(net, h.callbacks.opening);
        // A video that fails to play opens and closes without an overlay and without a reward, and
        // the next loadAd can start at once because loaded_ is already false.
        if (sim_.settings(net).viewer == ViewerAction::FailToPlay) {
            for (auto& h : handlers_) sim_.deliver(net, h.callbacks.closed);
            return;
        }
        sim_.showFullScreen(net, true, [this](bool watched) {
            for (auto& h : handlers_) {
                // The reward is posted ahead of the closing, so a handler that settles matters on
                // closing has already heard of it. A skipped video sends the closing alone. With
                // repeated callbacks the reward, too, arrives twice.
                if (watched && h.rewarded) {
                    auto r = h.rewarded;
                    sim_.deliver(net, [r] { r("coins", 1); });
                }
                sim_.deliver(net, h.callbacks.closed);
            }
        });
    }

private:
    struct Handlers {
        AdmobCallbacks callbacks;
        std::function<void(const std::string&, double)> rewarded;
    };
    SimulatedAdNetworks& sim_;
    std::vector<Handlers> handlers_;
    bool loaded_ = false;
    bool loading_ = false;
};

// The banner's object appears only when its load step runs, so hide and destroy leave flags behind
// for a step that is still waiting. The interface has no callbacks, and an unfilled load simply
// shows nothing.
class SimBanner : public AdmobBannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(SimulatedAdNetworks& sim, std::string unit, const AdmobBannerPlacement& placement)
        : sim_(sim), unit_(std::move(unit)), placement_(placement) {}
    void loadAd(const AdmobRequest&) override {
        const bool square = placement_.shape == AdmobBannerShape::Square250;
        sim_.record(std::string("AdmobBanner load ") + (square ? "square " : "top ") + unit_);
        std::weak_ptr<SimBanner> self = shared_from_this();
        sim_.later(SimulatedNetwork::AdmobBanner, [this, self](bool filled) {
            // A banner destroyed during the delay must not come up afterwards, when nobody would
            // be left to remove it.
            if (self.expired() || destroyed_ || !filled) return;
            object_ = Ref<GameObject>(sim_.bannerObject(placement_));
            // Applies a hide that came before there was an object to hide; hidden_ is never reset
            // in this class.
            if (hidden_) object_->setActive(false);
        });
    }
    void hide() override {
        hidden_ = true;
        if (object_) object_->setActive(false);
    }
    void destroy() override {
        destroyed_ = true;
        // Destroys the root made by bannerObject, since that is what object_ refers to.
        if (object_) sim_.engine().destroy(*object_);
        object_ = nullptr;
    }

private:
    SimulatedAdNetworks& sim_;
    std::string unit_;
    AdmobBannerPlacement placement_;
    Ref<GameObject> object_;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// A plain holder for the assets of one ad; the loader fills it and the game shares ownership.
class SimNativeAd : public AdmobNativeAd {
public:
    explicit SimNativeAd(NativeAdContent c) : content_(std::move(c)) {}
    const NativeAdContent& content() const override { return content_; }
    bool registerCallToAction(const std::string& name) override { return !name.empty(); }
    // Drops the ad's share of its textures. content() returns a reference to this same member, so
    // a caller still holding it sees empty fields from here on.
    void destroy() override { content_ = {}; }

private:
    NativeAdContent content_;
};

// Each filled load produces a new ad from three fixed texts, in turn. In contrast to
// SimInterstitial, the step keeps the loader alive, so a caller may drop it right after loadAd and
// still get the answer.
class SimNativeLoader : public AdmobNativeLoader, public std::enable_shared_from_this<SimNativeLoader> {
public:
    SimNativeLoader(SimulatedAdNetworks& sim, std::string unit) : sim_(sim), unit_(std::move(unit)) {}
    void setCallbacks(std::function<void(std::shared_ptr<AdmobNativeAd>)> loaded,
                      std::function<void(const std::string&)> failed) override {
        loaded_ = std::move(loaded), failed_ = std::move(failed);
    }
    void loadAd(const AdmobRequest&) override {
        constexpr auto net = SimulatedNetwork::AdmobNative;
        sim_.record("AdmobNative load " + unit_);
        if (sim_.settings(net).failInsideCall) {
            if (failed_) failed_(noFill);
            return;
        }
        auto self = shared_from_this(); // a loader lives until it has answered
        sim_.later(net, [self](bool filled) {
            if (!filled) {
                if (auto f = self->failed_) self->sim_.deliver(net, [f] { f(noFill); });
                return;
            }
            static const char* const heads[] = {"Skyline Tactics", "Harbour Defence", "Ironclad Rally"};
            static const char* const bodies[] = {"Command a squadron over the coast. Free to play.",
                                                 "Hold the harbour against waves of raiders.",
                                                 "Race armoured trucks through the dunes."};
            // Only filled loads advance the counter, and each loader has its own. The second
            // filled load has pick 1: the second headline and body, icon seed 11 and image seed
            // 21.
            const int pick = self->serial_++ % 3;
            NativeAdContent c{
                heads[pick], bodies[pick], "INSTALL", self->sim_.picture(10 + pick), {self->sim_.picture(20 + pick)}};
            auto ad = std::make_shared<SimNativeAd>(std::move(c));
            // The posted call holds a share of the ad, which keeps it alive until the worker has
            // handed it over; a repeated callback passes the same ad again.
            if (auto l = self->loaded_) self->sim_.deliver(net, [l, ad] { l(ad); });
        });
    }

private:
    SimulatedAdNetworks& sim_;
    std::string unit_;
    std::function<void(std::shared_ptr<AdmobNativeAd>)> loaded_;
    std::function<void(const std::string&)> failed_;
    int serial_ = 0;
};

// Runs a cycle of its own: initialize starts a fetch, a filled fetch sets ready_, a show uses the
// ad up, and the end of the show starts the next fetch. The game never asks for a load.
class SimUnity : public UnityAds {
public:
    explicit SimUnity(SimulatedAdNetworks& sim) : sim_(sim) {}
    void initialize(const std::string& id) override {
        sim_.record("UnityAds initialize " + id);
        initialized_ = true;
        fetch();
    }
    // The placement makes no difference here: one ad serves them all.
    bool isReady(const std::string&) const override { return initialized_ && ready_; }
    void show(const std::string& placement, std::function<void(UnityShowResult)> result) override {
        constexpr auto net = SimulatedNetwork::UnityAds;
        sim_.record("UnityAds show " + (placement.empty() ? std::string("default") : placement));
        // Holds a copy of result, because the answer may come long after show has returned.
        auto tell = [this, result](UnityShowResult r) {
            if (result) sim_.deliver(net, [result, r] { result(r); });
        };
        // No fetch is started here: the network is either not initialized, still fetching, or has
        // its ad on screen, and the latter two lead to a new ad by themselves.
        if (!isReady(placement)) return tell(UnityShowResult::Failed);
        ready_ = false;
        // A named placement plays as a rewarded video, the default one as an interstitial. The
        // FailToPlay viewer therefore affects named placements only.
        const bool rewarded = !placement.empty();
        if (rewarded && sim_.settings(net).viewer == ViewerAction::FailToPlay) {
            tell(UnityShowResult::Failed);
            fetch();
            return;
        }
        sim_.showFullScreen(net, rewarded, [this, tell](bool watched) {
            // A closed interstitial counts as watched and gives Finished. If another ad already
            // holds the screen, the overlay code answers false at once and the game hears Skipped.
            tell(watched ? UnityShowResult::Finished : UnityShowResult::Skipped);
            fetch();
        });
    }

private:
    // Unity Ads keeps an ad ready by itself.
    void fetch() {
        // An unfilled fetch schedules another, one load delay later, until one is filled. Going
        // through later makes each try wait for a further poll instead of recursing here.
        sim_.later(SimulatedNetwork::UnityAds, [this](bool filled) {
            if (filled) ready_ = true;
            else fetch();
        });
    }
    SimulatedAdNetworks& sim_;
    bool initialized_ = false;
    bool ready_ = false;
};

// Sends the game no callbacks; it has to ask hasPreloadedInterstitial. The first preload is the
// game's to request, and later ones follow each ad shown.
class SimAppLovin : public AppLovin {
public:
    explicit SimAppLovin(SimulatedAdNetworks& sim) : sim_(sim) {}
    void setSdkKey(const std::string& key) override { sim_.record("AppLovin key " + key); }
    void initializeSdk() override { initialized_ = true; }
    void setUnityAdListener(const std::string& name) override { sim_.record("AppLovin listener " + name); }
    void preloadInterstitial() override {
        // A preload before initializeSdk is dropped without a record, not put off until later.
        if (!initialized_) return;
        sim_.record("AppLovin preload");
        // An unfilled preload is not tried again, unlike a Unity fetch; the game has to call once
        // more.
        sim_.later(SimulatedNetwork::AppLovin, [this](bool filled) { preloaded_ = filled; });
    }
    bool hasPreloadedInterstitial() const override { return preloaded_; }
    void showInterstitial() override {
        if (!preloaded_) return;
        preloaded_ = false;
        sim_.record("AppLovin show");
        // The next preload also starts when the ad is turned away because another is up, so the
        // spent one is replaced either way.
        sim_.showFullScreen(SimulatedNetwork::AppLovin, false, [this](bool) { preloadInterstitial(); });
    }

private:
    SimulatedAdNetworks& sim_;
    bool initialized_ = false;
    bool preloaded_ = false;
};

// Follows the same load and show path as SimInterstitial, except that a waiting load holds the
// object itself and answers even if the game has let go of it.
class SimStartAppInterstitial : public StartAppInterstitial,
                                public std::enable_shared_from_this<SimStartAppInterstitial> {
public:
    explicit SimStartAppInterstitial(SimulatedAdNetworks& sim) : sim_(sim) {}
    void setCallbacks(StartAppCallbacks c) override { callbacks_ = std::move(c); }
    void loadAd() override {
        constexpr auto net = SimulatedNetwork::StartApp;
        sim_.record("StartApp load");
        if (sim_.settings(net).failInsideCall) {
            if (callbacks_.failed) callbacks_.failed(noFill);
            return;
        }
        auto self = shared_from_this();
        sim_.later(net, [self](bool filled) {
            self->loaded_ = filled;
            if (filled) self->sim_.deliver(net, self->callbacks_.loaded);
            else if (auto f = self->callbacks_.failed) self->sim_.deliver(net, [f] { f(noFill); });
        });
    }
    void showAd() override {
        // Passes loaded_ by reference, so the shared helper both checks it and uses up the ad.
        showInterstitial(sim_, SimulatedNetwork::StartApp, loaded_, callbacks_.shown, callbacks_.closed);
    }

private:
    SimulatedAdNetworks& sim_;
    StartAppCallbacks callbacks_;
    bool loaded_ = false;
};

// Keeps no ad state; every interstitial it creates has its own callbacks and loaded flag.
class SimStartApp : public StartApp {
public:
    explicit SimStartApp(SimulatedAdNetworks& sim) : sim_(sim) {}
    void setApplicationId(const std::string& id) override { sim_.record("StartApp application " + id); }
    std::shared_ptr<StartAppInterstitial> createInterstitial() override {
        return std::make_shared<SimStartAppInterstitial>(sim_);
    }

private:
    SimulatedAdNetworks& sim_;
};

// Has no load step, so neither the load delay nor the fill rate plays a part: once started, each
// request goes straight to the overlay.
class SimChartboost : public Chartboost {
public:
    explicit SimChartboost(SimulatedAdNetworks& sim) : sim_(sim) {}
    void start(const std::string& appId, const std::string& signature) override {
        sim_.record("Chartboost start " + appId + " " + signature);
        started_ = true;
    }
    bool started() const override { return started_; }
    void showInterstitial(const std::string& location) override {
        if (!started_) return;
        sim_.record("Chartboost show " + location);
        // The interface offers no callback for the end of the ad, hence the empty one here.
        sim_.showFullScreen(SimulatedNetwork::Chartboost, false, [](bool) {});
    }

private:
    SimulatedAdNetworks& sim_;
    bool started_ = false;
};

} // namespace

AdNetworks& adNetworks(Engine& engine) { return engine.system<SimulatedAdNetworks>(); }

// The four networks get a reference to an object still under construction; their constructors only
// store it and call nothing on it.
SimulatedAdNetworks::SimulatedAdNetworks(Engine& engine)
    : engine_(engine),
      unity_(std::make_unique<SimUnity>(*this)),
      appLovin_(std::make_unique<SimAppLovin>(*this)),
      startApp_(std::make_unique<SimStartApp>(*this)),
      chartboost_(std::make_unique<SimChartboost>(*this)) {}

SimulatedAdNetworks::~SimulatedAdNetworks() = default;

std::shared_ptr<AdmobInterstitial> SimulatedAdNetworks::createAdmobInterstitial(const std::string& unit) {
    return std::make_shared<SimInterstitial>(*this, unit);
}

// Created on first use and shared from then on, which is what lets handlers from several callers
// add up on one video.
std::shared_ptr<AdmobRewardedVideo> SimulatedAdNetworks::admobRewardedVideo() {
    if (!rewarded_) rewarded_ = std::make_shared<SimRewarded>(*this);
    return rewarded_;
}

std::shared_ptr<AdmobBannerView> SimulatedAdNetworks::createAdmobBanner(const std::string& unit,
                                                                        const AdmobBannerPlacement& placement) {
    return std::make_shared<SimBanner>(*this, unit, placement);
}

std::shared_ptr<AdmobNativeLoader> SimulatedAdNetworks::createAdmobNativeLoader(const std::string& unit) {
    return std::make_shared<SimNativeLoader>(*this, unit);
}

UnityAds& SimulatedAdNetworks::unityAds() { return *unity_; }
AppLovin& SimulatedAdNetworks::appLovin() { return *appLovin_; }
StartApp& SimulatedAdNetworks::startApp() { return *startApp_; }
Chartboost& SimulatedAdNetworks::chartboost() { return *chartboost_; }

// Unscaled time keeps loads going while the game is paused or an ad covers it. Even with a delay
// of 0 the step waits for onPoll and never runs inside the call that asked for it.
void SimulatedAdNetworks::later(SimulatedNetwork network, std::function<void(bool)> step) {
    const double at = engine_.time().unscaledTime + settings(network).loadDelaySeconds;
    pending_.push_back({at, network, std::move(step)});
}

// Hands one callback to the worker, or none when it is empty or the settings lose it. Call it from
// the main thread: with callbacksInStep on, a call made from the worker would wait for the very
// call it is running in.
void SimulatedAdNetworks::deliver(SimulatedNetwork network, std::function<void()> callback) {
    const auto& s = settings(network);
    if (!callback || s.loseCallbacks) return;
    // The copy has to be posted before the move below, which leaves callback without its content.
    if (s.repeatCallbacks) worker_.post(callback);
    worker_.post(std::move(callback));
    // The main thread waits until the worker has caught up, so news from a callback is in before
    // the game goes on and a run does not depend on thread timing.
    if (callbacksInStep) worker_.waitIdle();
}

void SimulatedAdNetworks::onPoll() {
    const double now = engine_.time().unscaledTime;
    // Steps may schedule more; those wait for a later frame.
    std::vector<Pending> due;
    // Due steps are moved out before any of them runs, because a step may call later, and growing
    // pending_ would invalidate the iterator. They run in the order they were scheduled, not by
    // due time: entries for 2.0 s and 1.5 s, both due at 2.1 s, run with the 2.0 s one first if it
    // was asked for first.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Delay and fill rate are read at different moments: the delay when the load is asked for, the
    // rate only here, so a change to it still reaches loads already waiting.
    for (auto& p : due) p.step(random_.chance(settings(p.network).fillRate));
    // Forgets banners whose objects are gone; until this runs, the list can hold empty references.
    std::erase_if(banners_, [](const Ref<GameObject>& b) { return !b; });
}

// Returns whether the ad went up. In both cases ended is called with whether the ad counts as
// watched: at once for a refused ad, otherwise when the overlay finishes.
bool SimulatedAdNetworks::showFullScreen(SimulatedNetwork network, bool rewarded, std::function<void(bool)> ended) {
    if (overlay_) {
        // One full-screen ad at a time: a second ends at once, unwatched, so
        // its network closes it and loads the next as after any other.
        if (ended) ended(false);
        return false;
    }
    auto& object = engine_.createObject(std::string("Ad ") + networkName(network));
    object.addComponent<Canvas>().sortingOrder = overlaySortingOrder;
    // A scene change under the ad would otherwise take the overlay with it.
    engine_.keepAcrossLoads(object);
    auto& overlay = object.addComponent<AdOverlay>();
    const auto& s = settings(network);
    overlay.networkName = displayName(network);
    overlay.rewarded = rewarded;
    overlay.showSeconds = s.showSeconds;
    overlay.viewer = s.viewer;
    overlay.autoDismiss = autoDismiss;
    // All fields have to be in place before build, which reads the name, the kind and the seconds
    // to create the right widgets.
    overlay.ended = std::move(ended);
    overlay.build(picture(static_cast<int>(network)));
    // The reference empties when the overlay is destroyed, and that is what admits the next ad.
    overlay_ = Ref<AdOverlay>(overlay);
    return true;
}

// Builds a root with its own canvas and, under it, a frame with picture and caption. Callers hide
// or destroy the root, which bannersShown checks as well.
GameObject& SimulatedAdNetworks::bannerObject(const AdmobBannerPlacement& placement) {
    const AdmobBannerShape shape = placement.shape;
    auto& root = engine_.createObject(shape == AdmobBannerShape::Square250 ? "Ad Banner 250" : "Ad Banner Top");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = bannerSortingOrder;
    canvas.keepReferenceInside = true; // in the units the game lays its screens out in
    engine_.keepAcrossLoads(root);
    auto& frame = engine_.createObject("Banner", &root.transform());
    auto& rect = frame.addComponent<RectTransform>();
    if (shape == AdmobBannerShape::Square250) {
        // With the anchor and the pivot both at the top left, x and y give the position of the
        // square's own top-left corner.
        rect.place({0, 0}, {placement.x, placement.y}, {250, 250}, {0, 0});
    } else {
        // Anchored to both ends of the top edge, so the width in sizeDelta is only an addition to
        // the parent's: 0 means full width. Under a parent 1280 wide the strip is 1280 by 90, and
        // the pivot makes it hang down from the edge.
        rect.setAnchors({0, 0}, {1, 0});
        rect.pivot = {0.5f, 0};
        rect.anchoredPosition = {0, 0};
        rect.sizeDelta = {0, 90};
    }
    frame.addComponent<RawImage>(picture(shape == AdmobBannerShape::Square250 ? 30 : 31));
    auto& text = engine_.createObject("Caption", &frame.transform());
    text.addComponent<RectTransform>().stretchToParent();
    auto& t = text.addComponent<Text>(
        shape == AdmobBannerShape::Square250 ? "Ad · Harbour Defence" : "Ad · Skyline Tactics — free to play", 24);
    t.alignment = TextAnchor::MiddleCenter;
    t.bold = true;
    banners_.push_back(Ref<GameObject>(root));
    return root;
}

// Hidden banners stay in the list but do not count. The check for an empty reference covers those
// destroyed since the last poll.
int SimulatedAdNetworks::bannersShown() const {
    return static_cast<int>(
        std::count_if(banners_.begin(), banners_.end(), [](const Ref<GameObject>& b) { return b && b->activeSelf(); }));
}

// Draws a 64 by 64 test picture that depends on the seed alone, so a given network or ad looks the
// same every time. Each call builds a new texture.
std::shared_ptr<Texture> SimulatedAdNetworks::picture(int seedValue) const {
    static const Color tops[] = {
        {0.95f, 0.55f, 0.20f, 1}, {0.20f, 0.55f, 0.90f, 1}, {0.35f, 0.75f, 0.35f, 1}, {0.80f, 0.30f, 0.55f, 1}};
    static const Color bottoms[] = {
        {0.30f, 0.10f, 0.30f, 1}, {0.05f, 0.10f, 0.25f, 1}, {0.05f, 0.20f, 0.10f, 1}, {0.15f, 0.05f, 0.20f, 1}};
    // Adding 4 before the second remainder keeps the index in 0 to 3 for negative seeds as well:
    // -1 gives -1, then 3. Seed 11 also gives 3.
    const int i = ((seedValue % 4) + 4) % 4;
    auto t = Texture::verticalGradient(tops[i], bottoms[i], 64);
    // A bright disc, so each picture reads as more than a wash of colour.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The seed moves the disc sideways in steps of 12: seed 11 leaves remainder 2, which
            // puts the centre at x 44, y 24. The limit of 120 lets it reach 10 pixels to each
            // side, as 100 passes and 121 does not.
            const int dx = x - 20 - (seedValue % 3) * 12, dy = y - 24;
            if (dx * dx + dy * dy < 120) t->setPixel(x, y, Color{1, 0.95f, 0.7f, 1});
        }
    return t;
}

} // namespace engine
