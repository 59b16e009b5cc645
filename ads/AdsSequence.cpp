/*
 * Turns the reader's word lists and identifiers into running ad networks and picks the network
 * that answers each show call. onCreate claims the instance and sizes the slots, onStart builds
 * the adapters, and both identifier calls end in startNetworks, so identifiers that come before
 * onStart start nothing. Interstitial and rewarded calls walk a slot's list until an adapter
 * returns true. SDK answers wait in inbox_ until onUpdate drains it, so native retries and reward
 * payments run on the main thread.
 */
#include "ads/AdsSequence.h"

#include "ads/AdmobBanner.h"
#include "ads/AdmobInit.h"
#include "ads/AdmobrewardedInit.h"
#include "ads/ApplovinInit.h"
#include "ads/ChartboostInit.h"
#include "ads/StartAppint.h"
#include "ads/UnityInit.h"
#include "ads/RewardedLoaded.h"
#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/LongLived.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

#include <algorithm>

namespace {

// The list of an enumeration from the document's words: one entry per
// piece, the value of the member named exactly so, else 0.
template <class Enum, std::size_t N>
std::vector<Enum> parseList(const std::vector<std::string>& pieces, const std::array<std::string_view, N>& names) {
    // Entries start at value 0, so a word that matches no name keeps its position with that value
    // and does not shift the words after it. The comparison is exact, case included.
    std::vector<Enum> list(pieces.size(), static_cast<Enum>(0));
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t value = 0; value < N; ++value)
            if (pieces[i] == names[value]) list[i] = static_cast<Enum>(value);
    return list;
}

// Accepts 0 to 4. This guards scenesArray, which onCreate sizes to slotCount, as well as the
// rotation arrays, which have ten entries.
bool validSlot(int slot) { return slot >= 0 && slot < AdsSequence::slotCount; }

std::string stored(const engine::Engine& engine, int index) {
    return engine.prefs() ? engine.prefs()->getString(adIdKey(index)) : std::string();
}

} // namespace

AdsSequence::AdsSequence() = default;
// Closes the inbox here too, because onDestroy returns early for a component that does not hold
// the instance. Handlers passed to the inbox capture this, so they must not run once the object is
// gone.
AdsSequence::~AdsSequence() { inbox_->close(); }

engine::AdNetworks& AdsSequence::networks() const { return engine::adNetworks(engine()); }

void AdsSequence::onCreate() {
    claimed_ = engine::claimLongLivedInstance(instance, *this);
    // Must precede any configuration call: the Inspector methods check the slot number against
    // slotCount, not against the size of this vector.
    scenesArray.assign(slotCount, AdScene{});
    sceneNumb.fill(0);
    Sub_scene.fill(0);
    if (AdmobNativepnl) AdmobNativepnl->setActive(false);
}

void AdsSequence::onStart() {
    // A duplicate that lost the claim builds no adapters, so interstitial, rewarded and banner
    // calls made on it end at their null checks.
    if (!claimed_) return;
    auto& net = networks();
    admobBanner = std::make_unique<AdmobBanner>(net);
    admob = std::make_unique<AdmobInit>(net, inbox_);
    unity = std::make_unique<UnityInit>(net, inbox_, *this);
    applovin = std::make_unique<ApplovinInit>(net);
    startapp = std::make_unique<StartAppint>(net, inbox_);
    admobrewarded = std::make_unique<AdmobrewardedInit>(net, inbox_, *this);
    CBinit = std::make_unique<ChartboostInit>(net);
    // No slot number equals -1, so the first interstitial at a slot starts at entry 0 instead of
    // taking a rotation step.
    sceneNumb.fill(-1);
    Sub_scene.fill(-1);
    engine::Log::info("Start");
}

void AdsSequence::onUpdate() { inbox_->drain(); }

void AdsSequence::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the live sequencer.
    if (instance != this) return;
    instance = nullptr;
    inbox_->close();
}

// ---- configuration

void AdsSequence::InspectorInterstitialAdsInit(const std::vector<std::string>& adsName, int index) {
    if (!validSlot(index)) return;
    scenesArray[index].interstialScene.interstitialAndVideoDetails =
        parseList<MyInterstitialAdsMediation>(adsName, interstitialNames);
}

void AdsSequence::InspectorRewardAdsInit(const std::vector<std::string>& adsName, int index) {
    if (!validSlot(index)) return;
    scenesArray[index].rewardedScene.RewardedVideoDetails =
        parseList<MyRewardedVideoAdsMediation>(adsName, rewardedNames);
}

void AdsSequence::InspectorNativeAdsInit(const std::vector<std::string>& adsName, int index) {
    if (!validSlot(index)) return;
    scenesArray[index].nativeAdScene.NativeDetails = parseList<MyNativeAdsMediation>(adsName, nativeNames);
}

void AdsSequence::InspectorInterstitialAdsInit_Withoutnet() {
    for (auto& slot : scenesArray) {
        std::vector<MyInterstitialAdsMediation> list;
        // Four independent draws for each slot, so a list can name the same network more than
        // once.
        for (int i = 0; i < 4; ++i) {
            // 0 to 4: Chartboost is never drawn.
            const auto value = static_cast<MyInterstitialAdsMediation>(engine().random().range(0, 5));
            engine::Log::info(nameOf(value));
            list.push_back(value);
        }
        slot.interstialScene.interstitialAndVideoDetails = std::move(list);
    }
}

void AdsSequence::InspectorRewardAdsInit_Withoutnet() {
    using R = MyRewardedVideoAdsMediation;
    // Slot 3 is also the one the reader fills from a document. The other slots are left as they
    // were, and a slot without a list shows nothing.
    scenesArray[3].rewardedScene.RewardedVideoDetails =
        std::vector<R>{R::UNITYADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO, R::FACEBOOKREWARDED};
}

void AdsSequence::InspectorNativeAdsInit_Withoutnet() {
    using N = MyNativeAdsMediation;
    scenesArray[3].nativeAdScene.NativeDetails = std::vector<N>{N::FacebookNative, N::AdmobNative};
}

void AdsSequence::AdsIdsInit(const std::vector<std::string>& id) {
    // A short list is accepted: positions past its end read as empty strings.
    const auto at = [&id](std::size_t i) { return i < id.size() ? id[i] : std::string(); };
    AdIdList.AdmobInterstitialAdUnitID = at(0);
    AdIdList.AdmobRewardedVideoAdUnitID = at(1);
    AdIdList.AdmobBannerAdUnitID = at(2);
    AdIdList.AdmobNativeAdUnitID = at(3);
    AdIdList.ApplovinID = at(4);
    AdIdList.UnityadsAppID = at(5);
    AdIdList.StartappApplicationId = at(6);
    // Positions 7 to 10 have no field in AdIdList, but the loop below still saves them when the
    // list has them.
    AdIdList.ChartboostAppID = at(11);
    AdIdList.ChartboostAppSignature = at(12);
    // Saved under the same indexes that AdsIdsInit_withoutNet reads, so a later run can start from
    // them. ShowBannerAds takes its unit from the store as well, not from AdIdList.
    if (auto* prefs = engine().prefs())
        for (std::size_t i = 0; i < id.size(); ++i) prefs->setString(adIdKey(static_cast<int>(i)), id[i]);
    startNetworks(AdIdList.AdmobInterstitialAdUnitID);
}

void AdsSequence::AdsIdsInit_withoutNet() {
    AdIdList.AdmobInterstitialAdUnitID = stored(engine(), 0);
    AdIdList.AdmobRewardedVideoAdUnitID = stored(engine(), 1);
    AdIdList.AdmobBannerAdUnitID = stored(engine(), 2);
    AdIdList.AdmobNativeAdUnitID = stored(engine(), 3);
    AdIdList.ApplovinID = stored(engine(), 4);
    AdIdList.UnityadsAppID = stored(engine(), 5);
    AdIdList.StartappApplicationId = stored(engine(), 6);
    AdIdList.ChartboostAppID = stored(engine(), 11);
    AdIdList.ChartboostAppSignature = stored(engine(), 12);
    startNetworks(stored(engine(), 0));
}

void AdsSequence::startNetworks(const std::string& admobInterstitialUnit) {
    // The SDKs are started once a run: a second record, a reloaded first
    // scene or a fallback after a success only update the identifiers.
    if (networkStarts_ > 0 || !admob) {
        // On this path networkStarts_ stays 0, so a later identifier call can still start the
        // networks once onStart has built the adapters.
        if (!admob) engine::Log::warning("Ad networks: the sequencer has not started yet; the networks stay off");
        return;
    }
    ++networkStarts_;
    engine::Log::debug("AdmobInit {}", static_cast<const void*>(admob.get()));
    admob->RequestInterstitial(admobInterstitialUnit);
    admobrewarded->initialize(AdIdList.AdmobRewardedVideoAdUnitID);
    unity->initialize(AdIdList.UnityadsAppID);
    applovin->initialize(AdIdList.ApplovinID, gameObject().name());
    // The application id is set before the adapter creates its first interstitial.
    // LoadInterstitial attaches the handlers but does not call loadAd; AddShowFullscreenButton
    // does that.
    networks().startApp().setApplicationId(AdIdList.StartappApplicationId);
    startapp->LoadInterstitial();
    CBinit->init(AdIdList.ChartboostAppID, AdIdList.ChartboostAppSignature);
    requestSequencerNativeAd();
}

// The sequencer's own native request warms the network up; its ad is never shown.
void AdsSequence::requestSequencerNativeAd() {
    nativeLoader_ = networks().createAdmobNativeLoader(AdIdList.AdmobNativeAdUnitID);
    using In = AdCallbackInbox;
    // Both handlers carry this number. An answer that is drained after a newer request has begun
    // no longer matches and is dropped by accept.
    const int request = nativeRetry_.begin();
    nativeLoader_->setCallbacks(
        In::onMainThread<std::shared_ptr<engine::AdmobNativeAd>>(
            inbox_,
            [this, request](std::shared_ptr<engine::AdmobNativeAd>) {
                if (!nativeRetry_.accept(request)) return;
                engine::Log::info("Admob Native ad loaded.");
                nativeRetry_.loaded();
            }),
        In::onMainThread<const std::string&>(inbox_, [this, request](const std::string& message) {
            if (!nativeRetry_.accept(request)) return;
            engine::Log::info("Admob Native ad failed to load: {}", message);
            // failed() returns the present wait and doubles the next one: failures in a row wait
            // 1, 2, 4, 8, 16, 32 and then 60 seconds, until a load sets it back to 1.
            startRoutine(retrySequencerNativeAd(nativeRetry_.failed(), request));
        }));
    nativeLoader_->loadAd({});
    engine::Log::info("in");
}

engine::Routine AdsSequence::retrySequencerNativeAd(float seconds, int request) {
    co_await engine::WaitRealSeconds{seconds};
    // Another request may have begun during the wait. This retry then does nothing, which keeps a
    // single chain of retries.
    if (nativeRetry_.isCurrent(request)) requestSequencerNativeAd();
}

// ---- placements

void AdsSequence::ShowInterstitialAds(int s) {
    // A call starts one entry after the last one tried at this slot and moves on while adapters
    // return false. With four entries and entry 1 tried last, it tries 2, then 3, and stops there;
    // the next call starts at 0.
    if (!validSlot(s) || !admob) return;
    const auto& stored = scenesArray[s].interstialScene.interstitialAndVideoDetails;
    if (!stored) return;
    const std::vector<MyInterstitialAdsMediation> L = *stored; // a show may not reconfigure under us
    const int length = static_cast<int>(L.size());
    // Allows one rotation step per call. Without it every pass would step and wrap i back to 0,
    // and the loop would never end while all the networks refuse.
    SneAssign = true;
    for (int i = 0; i < length; ++i) {
        run = false;
        // On a slot's first show the first pass skips this branch and tries entry 0. If that is
        // refused, the second pass steps from 0 to 1, which is the entry the loop had reached
        // anyway.
        if (sceneNumb[s] == s && SneAssign) {
            Sub_scene[s] = Sub_scene[s] + 1;
            // With four entries, 3 + 1 becomes 0. The check also brings the index back into range
            // after a shorter list has replaced the old one.
            if (Sub_scene[s] >= length) Sub_scene[s] = 0;
            i = Sub_scene[s];
            SneAssign = false;
        } else {
            Adnumb = 0;
        }
        k = static_cast<int>(L[i]);
        sceneNumb[s] = s;
        Sub_scene[s] = i;
        run = showInterstitialThrough(L[i]);
        if (run) return;
    }
}

bool AdsSequence::showInterstitialThrough(MyInterstitialAdsMediation network) {
    switch (network) {
    case MyInterstitialAdsMediation::UNITYADS: return unity->Show();
    case MyInterstitialAdsMediation::APPLOVININTERSTITIAL: return applovin->ShowInterstitial();
    case MyInterstitialAdsMediation::STARTAPPINTERSTITIAL: return startapp->AddShowFullscreenButton();
    default: return admob->ShowAdmob(); // Facebook, AdMob, Chartboost and EMPTY all go to AdMob
    }
}

void AdsSequence::ShowRewardedAds(int i) {
    if (!validSlot(i) || !admob) return;
    const auto& stored = scenesArray[i].rewardedScene.RewardedVideoDetails;
    if (!stored) return;
    const std::vector<MyRewardedVideoAdsMediation> R = *stored;
    // One number covers the whole walk through the list, and it is used up even when nothing
    // shows.
    const int request = ++rewardRequests_;
    for (auto network : R) {
        // Reset for each entry, so a network with no branch below counts as refused and the next
        // one is tried.
        runRewarded = false;
        if (network == MyRewardedVideoAdsMediation::UNITYADSREWARDEDVIDEO)
            runRewarded = unity->ShowRewardedAd("rewardedVideo", request);
        else if (network == MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO)
            runRewarded = admobrewarded->ShowAdmob(request);
        if (runRewarded) {
            // Recorded only after a show was accepted. Unity's result waits in the inbox for a
            // later drain, so it cannot reach grantReward before this line has run.
            owedRewards_.push_back(request);
            return;
        }
    }
}

void AdsSequence::grantReward(int request) {
    // The number goes before the event fires, so a listener can safely request another video. With
    // 4 and 5 owed, a report for 4 pays and leaves 5; a second report for 4 erases nothing and is
    // ignored.
    if (std::erase(owedRewards_, request) == 0) {
        engine::Log::info("Rewarded video: a completion with no reward owed is ignored");
        return;
    }
    onRewardedVideoAdCompleted();
}

// After a paid reward the number is already gone and nothing changes. Without one, this cancels
// the debt, so a late completion cannot pay.
void AdsSequence::rewardedVideoEnded(int request) { std::erase(owedRewards_, request); }

void AdsSequence::ShowBannerAds(int i) {
    if (!admobBanner) return;
    const std::string unit = engine().prefs() ? engine().prefs()->getString(adIdKey(2)) : std::string();
    if (i == 0) {
        engine::Log::info(unit);
        admobBanner->RequestBanner(unit);
    } else if (i == 1) {
        admobBanner->RequestBannerLoding(unit);
    }
}

void AdsSequence::DestroyBannerAds() {
    if (admobBanner) admobBanner->DestroyBanner();
}

void AdsSequence::ShowNativeAds(int i) {
    if (i == 1 && AdmobNativepnl) AdmobNativepnl->setActive(true);
}

void AdsSequence::NativeDestroy() {
    if (AdmobNativepnl && AdmobNativepnl->activeSelf()) AdmobNativepnl->setActive(false);
}

void AdsSequence::LoadRewarded() {
    if (!unity || !admobrewarded) return;
    // A network already marked as loaded is not asked again until its flag is cleared.
    if (!RewardedLoaded::UnityRewardLoaded) unity->Loadreward();
    if (!RewardedLoaded::AdmobRewardLoaded) admobrewarded->Loadreward();
}

bool AdsSequence::IsRewardedVideoAvailable(int) const { return false; }

void AdsSequence::onRewardedVideoAdCompleted() {
    if (onRewardedVideoAdCompletedEvent.listenerCount() > 0) onRewardedVideoAdCompletedEvent.invoke();
}

void AdsSequence::ShowChartboostInterstitial(const std::string& location) {
    // Goes straight to the SDK object, past CBinit and the slot lists, so it does not move the
    // interstitial rotation.
    auto& chartboost = networks().chartboost();
    if (chartboost.started()) chartboost.showInterstitial(location);
}
