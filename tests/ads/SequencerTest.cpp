// The ad sequencer's placements through the real adapters and simulated
// networks: the interstitial rotation, rewarded order, banners, the native
// panel, the ad components on buttons and the rewarded preloading.
#include "ads/Ad.h"
#include "ads/AdmobNativeAd.h"
#include "ads/DestroyNativeBanner.h"
#include "ads/LoadRewarded.h"
#include "ads/Rewarded_ad.h"
#include "ads/ShowNativeBanner.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsFixture.h"
#include "platform/audio/SynthClips.h"

#include <gtest/gtest.h>

using namespace ads_fixture;
using Names = std::vector<std::string>;
using I = MyInterstitialAdsMediation;

namespace {

// A run whose networks have started with the record's identifiers.
struct StartedRun : AdsWorld {
    // Null until the constructor body assigns it, because the fill rates have to be set before the
    // sequencer exists.
    AdsSequence* sequencer = nullptr;
    // Networks named in `empty` have no ad to give. Their fill rate is set before the start
    // because the networks load their first ads then. The identifiers are handed over directly,
    // without a reader or document, so the slot lists stay unset and each test fills in the ones
    // it needs. Calls made during the start are cleared, so later counts begin at zero.
    explicit StartedRun(const std::set<SimulatedNetwork>& empty = {}, engine::GameObject* panel = nullptr) {
        for (auto n : empty) settings(n).fillRate = 0;
        sequencer = &addSequencer(panel);
        sequencer->AdsIdsInit(AdsWorld::ids());
        settle();
        sim.clearCalls();
    }
    // One interstitial request at `slot`, then long enough for its ad to go
    // and the networks to reload.
    Names request(int slot) {
        // The names are taken before settle, because settle lets the ad close and the networks
        // load again. Clearing the calls afterwards keeps those reloads out of what the caller
        // counts next.
        sequencer->ShowInterstitialAds(slot);
        Names names = shown();
        settle();
        sim.clearCalls();
        return names;
    }
};

} // namespace

// A request starts at the entry after the last one tried and goes on through the list until a
// network shows an ad or each entry has had its turn. The slot remembers where it stopped.
TEST(Sequencer, InterstitialsRotateThroughTheSlotsNetworks) {
    struct Case {
        const char* what;
        std::vector<I> list;
        std::set<SimulatedNetwork> empty;
        std::vector<Names> shownPerRequest;
        // An index into the case's list, not a network.
        int lastTried;
    };
    const Names admob{"AdmobInterstitial"}, unity{"UnityAds"}, applovin{"AppLovin"}, none{};
    const std::vector<I> three{I::ADMOBINTERSTITIAL, I::UNITYADS, I::APPLOVININTERSTITIAL};
    // With three ready networks, four requests use entries 0, 1, 2 and 0 again, so the last one
    // tried is 0. With just the third ready, the first request passes 0 and 1 and stops at 2; the
    // next wraps to 0 and stops at 2 again. With none ready each request still ends at 2, after
    // one round and no more.
    const Case cases[] = {
        {"all ready", three, {}, {admob, unity, applovin, admob}, 0},
        {"only the last ready",
         three,
         {SimulatedNetwork::AdmobInterstitial, SimulatedNetwork::UnityAds},
         {applovin, applovin},
         2},
        {"none ready",
         three,
         {SimulatedNetwork::AdmobInterstitial, SimulatedNetwork::UnityAds, SimulatedNetwork::AppLovin},
         {none, none},
         2},
        {"one entry", {I::UNITYADS}, {}, {unity, unity, unity}, 0},
        {"Chartboost goes to AdMob", {I::CHARTBOOST}, {}, {admob}, 0},
        {"Facebook goes to AdMob", {I::FACEBOOKINTERSTITIAL}, {}, {admob}, 0},
        {"EMPTY goes to AdMob", {I::EMPTY}, {}, {admob}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case, so the rotation starts from the beginning and is not carried
        // over.
        StartedRun run(c.empty);
        run.sequencer->scenesArray[0].interstialScene.interstitialAndVideoDetails = c.list;
        for (std::size_t r = 0; r < c.shownPerRequest.size(); ++r)
            EXPECT_EQ(run.request(0), c.shownPerRequest[r]) << "request " << r;
        EXPECT_EQ(run.sequencer->Sub_scene[0], c.lastTried);
        // The slot that was asked has moved to 0, while one never asked still holds its starting
        // value of -1.
        EXPECT_EQ(run.sequencer->sceneNumb[0], 0);
        EXPECT_EQ(run.sequencer->sceneNumb[1], -1) << "other slots keep their own rotation";
        EXPECT_EQ(run.callsStartingWith("Chartboost show"), 0u);
    }
}

TEST(Sequencer, ADeclinedAdmobShowReloadsAndACloseReloads) {
    // The AdMob interstitial has no ad at first, so the first request below must be declined.
    StartedRun run({SimulatedNetwork::AdmobInterstitial});
    run.sequencer->scenesArray[1].interstialScene.interstitialAndVideoDetails = std::vector<I>{I::ADMOBINTERSTITIAL};
    run.sequencer->ShowInterstitialAds(1);
    EXPECT_FALSE(run.sequencer->run);
    EXPECT_EQ(run.callsStartingWith("AdmobInterstitial load"), 1u) << "a declined show asks for a new ad";
    // The new rate affects the next load, not the request after it: that one is still declined
    // because no ad is loaded yet, but the load it asks for now succeeds.
    run.settings(SimulatedNetwork::AdmobInterstitial).fillRate = 1;
    run.sequencer->ShowInterstitialAds(1); // loads again
    run.settle();
    run.sim.clearCalls();
    // Cleared together with the calls, so that the closed message and the single load found below
    // belong to this ad.
    run.world.log().clear();
    run.sequencer->ShowInterstitialAds(1);
    EXPECT_TRUE(run.sequencer->run);
    run.settle();
    EXPECT_TRUE(run.world.log().contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(run.callsStartingWith("AdmobInterstitial load"), 1u) << "a closed interstitial loads the next";
}

// StartApp gives no immediate refusal: the request is taken as shown before its ad has loaded. A
// load that then fails shows nothing, and the request does not pass on to the next network.
TEST(Sequencer, StartAppCountsAsShownAndShowsWhenLoaded) {
    struct Case {
        float fill;
        const char* logged;
        std::size_t shows;
    };
    for (const Case& c : {Case{1, "Ad loaded", 1}, Case{0, "Error No fill", 0}}) {
        SCOPED_TRACE(c.logged);
        StartedRun run;
        // Changed after the networks started and still decisive, because the load that matters is
        // the one this request makes.
        run.settings(SimulatedNetwork::StartApp).fillRate = c.fill;
        // AdMob is second in the list and has an ad ready, so it would show if StartApp were
        // counted as declined.
        run.sequencer->scenesArray[2].interstialScene.interstitialAndVideoDetails =
            std::vector<I>{I::STARTAPPINTERSTITIAL, I::ADMOBINTERSTITIAL};
        run.sequencer->ShowInterstitialAds(2);
        EXPECT_TRUE(run.sequencer->run) << "the request ends as shown at once";
        EXPECT_EQ(run.callsStartingWith("AdmobInterstitial"), 0u);
        // Up to here nothing is known about the load; its result arrives through a callback while
        // the run settles.
        run.settle();
        EXPECT_TRUE(run.world.log().contains(c.logged));
        EXPECT_EQ(run.callsStartingWith("StartApp show"), c.shows);
    }
}

// Unlike interstitials, a rewarded request always begins at the first entry, so the list is an
// order of preference. The second request in each case must therefore show the same network as the
// first.
TEST(Sequencer, RewardedVideosTryTheSlotsNetworksInOrder) {
    using R = MyRewardedVideoAdsMediation;
    struct Case {
        const char* what;
        std::vector<R> list;
        std::set<SimulatedNetwork> empty;
        Names shown;
    };
    const Case cases[] = {
        {"Facebook is skipped", {R::FACEBOOKREWARDED, R::ADMOBREWARDEDVIDEO}, {}, {"AdmobRewarded"}},
        {"Unity first", {R::UNITYADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO}, {}, {"UnityAds"}},
        {"AdMob when Unity has none",
         {R::UNITYADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO},
         {SimulatedNetwork::UnityAds},
         {"AdmobRewarded"}},
        {"nothing ready",
         {R::UNITYADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO},
         {SimulatedNetwork::UnityAds, SimulatedNetwork::AdmobRewarded},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedRun run(c.empty);
        run.sequencer->scenesArray[3].rewardedScene.RewardedVideoDetails = c.list;
        for (int request = 0; request < 2; ++request) { // no rotation: each starts at the first entry
            run.sequencer->ShowRewardedAds(3);
            EXPECT_EQ(run.shown(), c.shown);
            // The flag mirrors whether a video was shown, so it must go back to false when no
            // network had one.
            EXPECT_EQ(run.sequencer->runRewarded, !c.shown.empty());
            run.world.advance(0.1f);
            run.settle();
            run.sim.clearCalls();
        }
    }
}

TEST(Sequencer, RequestsThatShowNothing) {
    StartedRun run;
    // Each slot gets a network with an ad ready, so that a request with a bad slot number cannot
    // pass merely because the lists are empty.
    for (auto& slot : run.sequencer->scenesArray)
        slot.interstialScene.interstitialAndVideoDetails = std::vector<I>{I::UNITYADS};
    run.sequencer->scenesArray[3].interstialScene.interstitialAndVideoDetails.reset(); // as the document leaves it
    // -1, 5 and 10 lie outside the slots 0 to 4; slot 3 exists but had its interstitial list
    // removed above.
    for (int slot : {-1, 3, 5, 10}) {
        SCOPED_TRACE(slot);
        run.sequencer->ShowInterstitialAds(slot);
        run.sequencer->ShowRewardedAds(slot == 3 ? 0 : slot); // slot 0 has no rewarded list
        EXPECT_EQ(run.shown(), Names{});
    }
    // 2 is the banner argument and 0 the native argument that ask for nothing, as in the table of
    // the banner test further down.
    run.sequencer->ShowBannerAds(2);
    run.sequencer->ShowNativeAds(0);
    run.settle();
    EXPECT_EQ(run.sim.bannersShown(), 0);
    // Not even a load is requested, which a check of the visible banners alone would miss.
    EXPECT_EQ(run.callsStartingWith("AdmobBanner"), 0u);
}

TEST(Sequencer, NothingShowsBeforeTheConfigurationArrives) {
    // A bare AdsWorld, since StartedRun would already have handed over identifiers and started the
    // networks.
    AdsWorld run;
    auto& sequencer = run.addSequencer();
    sequencer.ShowInterstitialAds(0);
    sequencer.ShowRewardedAds(3);
    run.settle();
    EXPECT_EQ(run.sim.overlay(), nullptr);
    // Compares the whole list of calls, so a load request would fail the test as well as a show.
    EXPECT_EQ(run.sim.calls(), Names{});
}

TEST(Sequencer, ASecondSequencerRemovesItself) {
    AdsWorld run;
    auto& first = run.addSequencer();
    auto& second = run.world.create("AdsSequence (reloaded)").addComponent<AdsSequence>();
    // Gives the second sequencer the frames it needs to find the first one and remove its own
    // object. The reference to it must not be used after this.
    run.world.step(2);
    EXPECT_EQ(AdsSequence::instance, &first);
    EXPECT_EQ(run.engine().find("AdsSequence (reloaded)"), nullptr);
    (void)second;
    // A single start in the log means the second one was gone before it could begin its own work.
    EXPECT_EQ(run.world.log().count("Start"), 1u);
}

namespace {

// A native panel as the content builds it: texts, pictures and a button.
struct NativePanel {
    // The panel holds plain pointers into the world that owns the objects, so it must not be used
    // after that world is gone.
    engine::GameObject* root;
    AdmobNativeAd* view;
    explicit NativePanel(testing_support::TestWorld& world) {
        root = &world.create("NativePanel");
        // Switched off before the view is added, so the panel is already hidden when it is handed
        // to the sequencer.
        root->setActive(false);
        view = &root->addComponent<AdmobNativeAd>();
        auto child = [&](const char* name) -> engine::GameObject& { return world.create(name, &root->transform()); };
        view->Heading = child("Heading").addComponent<engine::Text>();
        view->Body = child("Body").addComponent<engine::Text>();
        view->Logo = child("Logo").addComponent<engine::RawImage>();
        view->image = child("Image").addComponent<engine::RawImage>();
        auto& cta = child("CallToAction");
        view->CallToAction = cta.addComponent<engine::Button>();
        // The caption sits on a child of the button, which is why the test reads it by searching
        // the button's children.
        world.create("Caption", &cta.transform()).addComponent<engine::Text>();
    }
    // activeSelf looks at the heading's own switch and ignores the panel's, so a heading left on
    // inside a hidden panel would still count as filled.
    bool filled() const { return view->Heading->gameObject().activeSelf() && !view->Heading->text.empty(); }
};

} // namespace

TEST(Sequencer, TheNativePanelShowsALoadedAdOnceAndAsksForTheNextWhenHidden) {
    AdsWorld run;
    NativePanel panel(run.world);
    auto& sequencer = run.addSequencer(panel.root);
    EXPECT_FALSE(panel.root->activeSelf()) << "the sequencer hides the panel it is given";
    sequencer.AdsIdsInit(AdsWorld::ids());
    run.settle();
    // Drops the loads made at the start, so the counts below cover showing and hiding.
    run.sim.clearCalls();

    sequencer.ShowNativeAds(1);
    run.settle();
    EXPECT_TRUE(panel.root->activeSelf());
    EXPECT_TRUE(panel.filled());
    EXPECT_EQ(panel.view->CallToAction->gameObject().getComponentInChildren<engine::Text>()->text, "INSTALL");
    EXPECT_TRUE(panel.view->Logo->texture);
    EXPECT_TRUE(run.world.log().contains("ShowNativej"));

    sequencer.NativeDestroy();
    EXPECT_FALSE(panel.root->activeSelf());
    EXPECT_FALSE(panel.view->Heading->gameObject().activeSelf()) << "hiding hides the five elements at once";
    EXPECT_FALSE(panel.view->CallToAction->gameObject().activeSelf());
    // Kept as a baseline. The second show is checked against it, so any request made in between
    // would show up as a difference.
    const std::size_t loads = run.callsStartingWith("AdmobNative load");
    EXPECT_GE(loads, 1u) << "hiding asks for the next ad";
    run.settle(); // the next ad arrives while the panel is hidden
    EXPECT_TRUE(panel.view->AdmobNativeLoaded);
    // Copied before the panel is shown again, to prove that the ad displayed is the one that was
    // already waiting.
    const std::string waiting = panel.view->contentAd->content().headline;

    sequencer.ShowNativeAds(1);
    run.settle();
    EXPECT_EQ(run.callsStartingWith("AdmobNative load"), loads) << "no request while a loaded ad waits";
    EXPECT_EQ(panel.view->Heading->text, waiting);
    // Showing the ad uses it up: with the flag cleared, the same ad cannot be taken for a new one
    // on the next show.
    EXPECT_FALSE(panel.view->AdmobNativeLoaded);
}

TEST(Sequencer, NativeAdsThatFailAreRetriedAfterABackOff) {
    // A failure can come back before the load call has returned or later through a callback. The
    // first is the harder case, since retrying on the spot would call load from inside load.
    for (bool insideTheCall : {false, true}) {
        SCOPED_TRACE(insideTheCall ? "fails inside the call" : "fails through its callback");
        AdsWorld run;
        NativePanel panel(run.world);
        run.settings(SimulatedNetwork::AdmobNative).fillRate = 0;
        run.settings(SimulatedNetwork::AdmobNative).failInsideCall = insideTheCall;
        auto& sequencer = run.addSequencer(panel.root);
        // The networks were never started, so the loads come from the panel alone. This first one
        // is cleared on the next line, which leaves only the retries in `tries`.
        sequencer.ShowNativeAds(1);
        run.sim.clearCalls();
        // Retries 1, 2, 4 and 8 s after each failure: four in the next 16 s
        // of real time, where a retry at once would make one a frame (or recurse).
        std::vector<float> tries;
        // 16 s at 60 frames a second. Counted from the first failure the retries fall at 1, 3, 7
        // and 15 s; the one after that is due at 31 s, outside the window.
        for (int frame = 0; frame < 16 * 60; ++frame) {
            run.world.step();
            run.sim.waitForCallbacks();
            // Adds one time for each new call, not one for each frame, so two loads in the same
            // frame would both be recorded.
            for (std::size_t n = tries.size(); n < run.callsStartingWith("AdmobNative load"); ++n)
                tries.push_back(run.world.time().unscaledTime);
        }
        ASSERT_EQ(tries.size(), 4u);
        // Compares neighbouring tries, so the first gap is 2 s, then 4 and 8; the 1 s before the
        // first retry is not measured here.
        for (std::size_t i = 1; i < tries.size(); ++i)
            EXPECT_NEAR(tries[i] - tries[i - 1], static_cast<float>(1 << i), 0.1f) << "try " << i;
        // The first load and its four retries have failed, and 1 s doubled five times is 32.
        EXPECT_FLOAT_EQ(panel.view->retrySeconds(), 32) << "five failures so far";
    }
}

// A network that answers every native request with two failures and never
// fills, for ten minutes: each slot (the panel, the sequencer's own warm-up
// request) keeps one retry going, 1 s doubling to at most 60 s apart.
TEST(Sequencer, NativeRetriesStayOneASlotWhenEveryFailureArrivesTwice) {
    struct Case {
        const char* what;
        bool panelShown, networksStarted;
    };
    const Case cases[] = {
        {"the panel", true, false}, {"the sequencer's own request", false, true}, {"both at once", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdsWorld run;
        NativePanel panel(run.world);
        auto& native = run.settings(SimulatedNetwork::AdmobNative);
        native.fillRate = 0;
        // Each failure is reported twice. If both reports scheduled a retry, the number of pending
        // retries would double each round, and this test would see it in the load count.
        native.repeatCallbacks = true;
        auto& sequencer = run.addSequencer(panel.root);
        // Cleared before anything is started or shown, so unlike in the test above the first load
        // is part of the count.
        run.sim.clearCalls();
        if (c.networksStarted) sequencer.AdsIdsInit(AdsWorld::ids());
        if (c.panelShown) sequencer.ShowNativeAds(1);
        std::vector<float> loads;
        // 36,000 frames are ten minutes. The limit of 100 loads ends the loop early if retries
        // multiply, so a failure shows quickly.
        for (int frame = 0; frame < 10 * 60 * 60 && loads.size() < 100; ++frame) {
            run.world.step();
            run.sim.waitForCallbacks();
            for (std::size_t n = loads.size(); n < run.callsStartingWith("AdmobNative load"); ++n)
                loads.push_back(run.world.time().unscaledTime);
        }
        // 0, then 1, 2, 4, 8, 16, 32 s later, then every 60 s to the tenth minute.
        const std::size_t slots = (c.panelShown ? 1 : 0) + (c.networksStarted ? 1 : 0);
        // Loads fall at 0, 1, 3, 7, 15, 31 and 63 s, which makes seven, then at 123, 183 and so on
        // up to 543 s, which adds eight. The next would be at 603 s, after the ten minutes, so one
        // slot makes 15 and two make 30.
        ASSERT_EQ(loads.size(), 15 * slots);
        // With two slots the loads of both are mixed in one list, so the gap between neighbours
        // says nothing about either.
        if (slots != 1) continue;
        // Gap 1 is 1 s and gap 6 is 32 s. Gap 7 would be 64 s and is held at 60, as are those
        // after it.
        for (std::size_t i = 1; i < loads.size(); ++i)
            EXPECT_NEAR(loads[i] - loads[i - 1], std::min(static_cast<float>(1 << (i - 1)), 60.0f), 0.1f)
                << "gap " << i;
    }
}

TEST(Sequencer, BannersAndTheNativePanelFollowTheirComponents) {
    struct Case {
        int banner, native;
        const char* bannerObject; // or null
        const char* request;
        bool panelShown;
    };
    // Banner argument 0 gives the square banner, 1 the top one and 2 none. The native argument is
    // separate: 1 shows the panel and 0 leaves it hidden.
    const Case cases[] = {{0, 1, "Ad Banner 250", "AdmobBanner load square banner-unit", true},
                          {1, 0, "Ad Banner Top", "AdmobBanner load top banner-unit", false},
                          {2, 1, nullptr, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        AdsWorld run;
        NativePanel panel(run.world);
        auto& sequencer = run.addSequencer(panel.root);
        sequencer.AdsIdsInit(AdsWorld::ids());
        run.world.prefs().setString("ID_2", "banner-unit"); // not the record's: banners read the store
        run.settle();
        run.sim.clearCalls();
        auto& screen = run.world.create("PauseScreen");
        // The object is off while the component gets its arguments. Switching it on is what
        // triggers the request, so the arguments must be in place by then.
        screen.setActive(false);
        auto& show = screen.addComponent<ShowNativeBanner>();
        show.BanerArgue = c.banner;
        show.Nativeargu = c.native;
        screen.setActive(true);
        run.settle();
        EXPECT_EQ(run.sim.bannersShown(), c.bannerObject ? 1 : 0);
        if (c.bannerObject) {
            EXPECT_NE(run.engine().find(c.bannerObject), nullptr);
            // Exactly one load, so a request for the other kind of banner would fail even if the
            // right one was made too.
            EXPECT_EQ(run.callsStartingWith("AdmobBanner load"), 1u);
            EXPECT_EQ(run.callsStartingWith(c.request), 1u) << "banners read ID_2 from the store";
        }
        EXPECT_EQ(panel.root->activeSelf(), c.panelShown);
        run.world.log().clear();
        // Switching the screen off takes down banner and panel with no further call from the test.
        screen.setActive(false);
        run.settle();
        EXPECT_EQ(run.sim.bannersShown(), 0);
        EXPECT_FALSE(panel.root->activeSelf());
        EXPECT_TRUE(run.world.log().contains("destroyed"));
        sequencer.DestroyBannerAds(); // a second destroy finds nothing
        // One message from the screen going off and one from the extra call. The case without a
        // banner expects two as well, so the message does not depend on there being one to remove.
        EXPECT_EQ(run.world.log().count("destroyed"), 2u);
    }
}

TEST(Sequencer, TheNativePanelsCloseButtonRemovesBannerAndPanel) {
    AdsWorld run;
    NativePanel panel(run.world);
    auto& sequencer = run.addSequencer(panel.root);
    sequencer.AdsIdsInit(AdsWorld::ids());
    sequencer.ShowBannerAds(1);
    sequencer.ShowNativeAds(1);
    run.settle();
    // The button is placed inside the panel it closes, so the click hides the button's own parent
    // while its handler is running.
    auto& close = run.world.create("btnClose", &panel.root->transform());
    auto& button = close.addComponent<engine::Button>();
    close.addComponent<DestroyNativeBanner>();
    // Makes the zero expected after the click meaningful: a banner was really there to be removed.
    ASSERT_EQ(run.sim.bannersShown(), 1);
    button.click();
    run.settle();
    EXPECT_EQ(run.sim.bannersShown(), 0);
    EXPECT_FALSE(panel.root->activeSelf());
}

TEST(AdComponents, AnAdButtonRotatesAndARewardedButtonAsksOncePerPress) {
    StartedRun run;
    run.sequencer->scenesArray[1].interstialScene.interstitialAndVideoDetails =
        std::vector<I>{I::UNITYADS, I::ADMOBINTERSTITIAL};
    auto& adObject = run.world.create("btnNext");
    auto& adButton = adObject.addComponent<engine::Button>();
    // The argument is the slot the button asks for, so its rotation is that of slot 1, whose list
    // was set above.
    adObject.addComponent<Ad>().argu = 1;
    run.world.step();
    adButton.click();
    EXPECT_EQ(run.shown(), Names{"UnityAds"});
    // Lets the first ad go before the next click, since an ad asked for while another is up would
    // end at once.
    run.settle();
    adButton.click();
    EXPECT_EQ(run.shown(), Names{"AdmobInterstitial"});
    run.settle();
    // Normally the reader sets this when there is no network at the start. It is set by hand here
    // and taken back below, so that it does not affect the rewarded part.
    run.sequencer->NoInternet = true;
    adButton.click();
    EXPECT_EQ(run.shown(), Names{}) << "no interstitial without a network at start";
    run.sequencer->NoInternet = false;

    auto& rewardObject = run.world.create("btn2xCoins");
    auto& rewardButton = rewardObject.addComponent<engine::Button>();
    rewardObject.addComponent<Rewarded_ad>().argu = 3;
    run.sequencer->scenesArray[3].rewardedScene.RewardedVideoDetails =
        std::vector<MyRewardedVideoAdsMediation>{MyRewardedVideoAdsMediation::UNITYADSREWARDEDVIDEO};
    // Off and on again enables the component twice. If each enabling added another click listener,
    // the single press below would show two videos.
    rewardObject.setActive(false);
    rewardObject.setActive(true);
    run.sim.clearCalls();
    rewardButton.click();
    EXPECT_EQ(run.callsStartingWith("UnityAds show"), 1u) << "enabled twice, still one request a press";
}

TEST(AdComponents, RewardedPreloadingEveryFiveSecondsMakesTheButtonUsable) {
    // Both rewarded networks start without a video, so the button has no reason to be usable until
    // the preloading finds one.
    StartedRun run({SimulatedNetwork::UnityAds, SimulatedNetwork::AdmobRewarded});
    auto& buttonObject = run.world.create("btnSkipLevel");
    auto& button = buttonObject.addComponent<engine::Button>();
    buttonObject.addComponent<adAvailable>();
    run.world.create("Preloader").addComponent<LoadRewarded>();
    const float started = run.world.time().time;
    run.world.step();
    EXPECT_FALSE(button.interactable) << "no video loaded yet";

    // Unity stays empty on purpose, so that the two flags can be told apart at the end.
    run.settings(SimulatedNetwork::AdmobRewarded).fillRate = 1;
    std::vector<float> checks;
    // Eleven seconds of frames cover the checks at about 5 and 10 s. A check is recognised by a
    // load call that was not there before the step.
    for (int frame = 0; frame < 11 * 60; ++frame) {
        const std::size_t before = run.callsStartingWith("AdmobRewarded load");
        run.world.step();
        run.sim.waitForCallbacks();
        if (run.callsStartingWith("AdmobRewarded load") > before) checks.push_back(run.world.time().time - started);
    }
    ASSERT_FALSE(checks.empty());
    EXPECT_NEAR(checks[0], 5, 0.05f) << "the first check comes about 5 s after the start";
    // The flags are static and so shared by the adAvailable buttons, which is how a preloader on a
    // different object can make this button usable.
    EXPECT_TRUE(adAvailable::AdmobRewardLoaded);
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(adAvailable::UnityRewardLoaded);

    // Once a video was found the flag stays, and the button with it.
    run.sequencer->ShowRewardedAds(3);
    // Longer than the five-second interval, so at least one more check falls within it.
    run.world.advance(6);
    EXPECT_TRUE(button.interactable);
}

// The preloading counts game time: slow motion stretches it, a paused game
// nearly stops it.
TEST(AdComponents, RewardedPreloadingCountsGameTime) {
    // The wait is 5 s of game time, so the real time is 5 divided by the time scale: 5 / 0.25 is
    // 20 s, and 5 / 0.00099 is over 5,000 s, far beyond the 30 s watched.
    struct Case {
        const char* what;
        float timeScale;
        float firstCheckRealSeconds; // 0: none within the 30 s watched
    };
    const Case cases[] = {{"normal play", 1, 5}, {"slow motion", 0.25f, 20}, {"paused", 0.00099f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartedRun run({SimulatedNetwork::UnityAds, SimulatedNetwork::AdmobRewarded});
        run.world.create("Preloader").addComponent<LoadRewarded>();
        // Set before the first frame, so the whole wait runs at this speed. The start is then read
        // from the unscaled clock, which the time scale does not touch.
        run.world.time().timeScale = c.timeScale;
        const float started = run.world.time().unscaledTime;
        float firstCheck = 0;
        // firstCheck doubles as the stop signal: it stays 0 until a load is seen, and that same 0
        // is what the paused case expects.
        for (int frame = 0; frame < 30 * 60 && firstCheck == 0; ++frame) {
            run.world.step();
            if (run.callsStartingWith("AdmobRewarded load") > 0) firstCheck = run.world.time().unscaledTime - started;
        }
        EXPECT_NEAR(firstCheck, c.firstCheckRealSeconds, 0.1f);
    }
}

TEST(AdComponents, WithoutANetworkAtStartTheButtonKeepsItsState) {
    StartedRun run;
    run.sequencer->NoInternet = true;
    // A video is marked as loaded, which would normally make the button usable. The button staying
    // off therefore shows that the missing network is what counts.
    adAvailable::UnityRewardLoaded = true;
    auto& buttonObject = run.world.create("btn");
    auto& button = buttonObject.addComponent<engine::Button>();
    button.interactable = false;
    buttonObject.addComponent<adAvailable>();
    buttonObject.addComponent<LoadRewarded>();
    // Goes past the 5 s at which the first preloading check would otherwise have come.
    run.world.advance(6);
    EXPECT_FALSE(button.interactable);
    EXPECT_EQ(run.callsStartingWith("AdmobRewarded load"), 0u) << "no preloading either";
}

TEST(AdOverlays, AFullScreenAdPausesTheGameSoundUntilItCloses) {
    StartedRun run;
    // The ad stays up until the test clicks its close button, so the pause can be observed for as
    // long as needed.
    run.sim.autoDismiss = false;
    auto& music = run.world.create("Music").addComponent<engine::AudioSource>();
    music.setClip(engine::synth::musicLoop());
    music.setLoop(true);
    music.play();
    // Moves the music well away from its beginning; otherwise playing on could not be told from
    // starting again.
    run.world.advance(0.5f);
    run.sequencer->scenesArray[0].interstialScene.interstitialAndVideoDetails = std::vector<I>{I::ADMOBINTERSTITIAL};
    run.sequencer->ShowInterstitialAds(0);
    auto* overlay = run.sim.overlay();
    ASSERT_NE(overlay, nullptr);
    run.world.step();
    EXPECT_TRUE(music.isPaused());
    const float at = music.playbackTime();
    run.world.advance(2);
    EXPECT_FLOAT_EQ(music.playbackTime(), at) << "the music waits under the ad";
    ASSERT_TRUE(overlay->closeButton()->click());
    run.settle();
    EXPECT_EQ(run.sim.overlay(), nullptr);
    EXPECT_TRUE(music.isPlaying()) << "and plays on from where it was";
    // The tolerance covers the frames that run while the ad closes. A restart would land near 0,
    // about half a second off, and fail.
    EXPECT_NEAR(music.playbackTime(), at, 0.1f);
}

TEST(AdOverlays, ARewardedVideoCountsDownBeforeItCanBeClosed) {
    StartedRun run;
    run.sim.autoDismiss = false;
    // Set before the video is requested, and long enough to look at the countdown halfway through.
    run.settings(SimulatedNetwork::UnityAds).showSeconds = 3;
    run.sequencer->ShowRewardedAds(3); // not configured: nothing
    run.sequencer->scenesArray[3].rewardedScene.RewardedVideoDetails =
        std::vector<MyRewardedVideoAdsMediation>{MyRewardedVideoAdsMediation::UNITYADSREWARDEDVIDEO};
    run.sequencer->ShowRewardedAds(3);
    auto* overlay = run.sim.overlay();
    ASSERT_NE(overlay, nullptr);
    // Until the time is up the video cannot be closed, so the button is hidden from the start.
    EXPECT_FALSE(overlay->closeButton()->gameObject().activeSelf());
    run.world.advance(1);
    // One of the three seconds has passed, which leaves 2 in the overlay and in the text the
    // viewer sees.
    EXPECT_NEAR(overlay->secondsLeft(), 2, 0.05f);
    EXPECT_NE(run.engine().find("Countdown")->getComponent<engine::Text>()->text.find("Reward in 2"),
              std::string::npos);
    // Makes 3.1 s altogether. The extra tenth keeps the check clear of the exact moment the
    // countdown ends.
    run.world.advance(2.1f);
    EXPECT_TRUE(overlay->closeButton()->gameObject().activeSelf());
    // Once the video has run to its end there is nothing left to skip, so closing takes the place
    // of skipping.
    EXPECT_FALSE(overlay->skipButton()->gameObject().activeSelf());
}

TEST(AdOverlays, AnAdAskedForWhileAnotherIsUpEndsAtOnceAndItsNetworkReloads) {
    StartedRun run;
    // Keeps the first ad on screen while the second is requested; dismissed on its own, it could
    // be gone by then.
    run.sim.autoDismiss = false;
    run.sequencer->scenesArray[0].interstialScene.interstitialAndVideoDetails = std::vector<I>{I::ADMOBINTERSTITIAL};
    run.sequencer->scenesArray[1].interstialScene.interstitialAndVideoDetails = std::vector<I>{I::UNITYADS};
    run.sequencer->ShowInterstitialAds(0);
    auto* first = run.sim.overlay();
    ASSERT_NE(first, nullptr);
    run.sequencer->ShowInterstitialAds(1); // Unity counts it shown; the screen is taken
    run.settle();
    // Compares with the pointer taken earlier, so an overlay that had been replaced by another
    // would be noticed.
    EXPECT_EQ(run.sim.overlay(), first) << "the first ad stays";
    ASSERT_TRUE(first->closeButton()->click());
    run.settle();
    run.sim.clearCalls();
    // The earlier request used up Unity's ad without it being seen. That an ad can show now means
    // Unity was told its ad had ended and loaded another.
    run.sequencer->ShowInterstitialAds(1);
    EXPECT_EQ(run.shown(), Names{"UnityAds"}) << "Unity has loaded its next ad";
}
