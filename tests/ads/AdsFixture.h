#pragma once
// A headless world with the ad sequencer and simulated networks that answer
// at once (no load delay), fill every request and keep shown ads up for a
// moment before the viewer closes them. Callbacks still arrive on the
// networks' worker thread: settle() lets them reach the main thread.

#include "ads/AdsSequence.h"
#include "ads/Reader.h"
#include "ads/adAvailable.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ads_fixture {

using engine::SimulatedNetwork;

struct AdsWorld {
    testing_support::TestWorld world;
    engine::SimulatedAdNetworks& sim;

    AdsWorld() : sim(world.engine().system<engine::SimulatedAdNetworks>()) {
        // Shared by the whole run in the game; each test starts a run.
        adAvailable::UnityRewardLoaded = adAvailable::AdmobRewardLoaded = adAvailable::FbRewardLoaded = false;
        Reader::xmlObj.reset();
        engine::SimulatedNetworkSettings quick;
        quick.loadDelaySeconds = 0;
        quick.showSeconds = 0;
        sim.setAllSettings(quick);
        sim.autoDismiss = true;
        world.engine().system<engine::Reachability>().setOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    engine::Engine& engine() { return world.engine(); }
    engine::SimulatedNetworkSettings& settings(SimulatedNetwork n) { return sim.settings(n); }

    // The sequencer, started (its adapters made), with an optional native panel.
    AdsSequence& addSequencer(engine::GameObject* panel = nullptr) {
        auto& object = world.create("AdsSequence");
        object.setActive(false);
        auto& sequencer = object.addComponent<AdsSequence>();
        if (panel) sequencer.AdmobNativepnl = *panel;
        object.setActive(true);
        world.step();
        return sequencer;
    }

    // Frames, at a real pace, until the condition holds or `realSeconds`
    // pass: downloads run in real time, frames here in much less.
    bool waitFor(const std::function<bool()>& condition, double realSeconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Frames until every callback delivered so far has been handled.
    void settle(int rounds = 4) {
        for (int i = 0; i < rounds; ++i) {
            world.step();
            sim.waitForCallbacks();
        }
        world.step();
    }

    // The identifier array as a downloaded record gives it.
    static std::vector<std::string> ids() {
        std::vector<std::string> id(adIdCount);
        for (int i = 0; i < 13; ++i) id[i] = "unit-" + std::to_string(i);
        return id;
    }

    // The networks shown through since the last call, in order ("UnityAds", ...).
    std::vector<std::string> shown() {
        std::vector<std::string> names;
        for (const auto& call : sim.calls()) {
            const auto space = call.find(" show");
            if (space != std::string::npos) names.push_back(call.substr(0, space));
        }
        sim.clearCalls();
        return names;
    }
    std::size_t callsStartingWith(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(sim.calls().begin(), sim.calls().end(),
                                                      [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};

// An "IDs" element with every attribute, some replaced and some left out.
inline std::string idsElement(const std::map<std::string, std::string>& values = {},
                              const std::set<std::string>& omitted = {}) {
    std::vector<std::pair<std::string, std::string>> attributes = {
        {"MainMenu", "ADMOBINTERSTITIAL,UNITYADS"},
        {"OnSuccess", "UNITYADS"},
        {"OnFailure", "APPLOVININTERSTITIAL"},
        {"LoadingScene1", "ADMOBINTERSTITIAL"},
        {"onReward", "UNITYADSREWARDEDVIDEO,ADMOBREWARDEDVIDEO"},
        {"onNative", "AdmobNative"}};
    for (std::size_t i = 0; i < adIdAttributes.size(); ++i)
        attributes.emplace_back(adIdAttributes[i], std::string("id-") + std::to_string(i));
    std::string out = "<IDs";
    for (auto& [name, value] : attributes) {
        if (omitted.count(name)) continue;
        auto replaced = values.find(name);
        out += " " + name + "=\"" + (replaced != values.end() ? replaced->second : value) + "\"";
    }
    return out + "/>";
}

inline std::string document(const std::string& records) {
    return "<?xml version=\"1.0\"?>\n<AdsConfig>" + records + "</AdsConfig>";
}

} // namespace ads_fixture
