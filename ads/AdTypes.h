/*
 * Plain data shared by the ad code, with no logic beyond building a store key. The network
 * enumerations count from 0, with -1 for none, and the name tables follow those numbers, so an
 * enumeration and its table must change together. An AdScene groups one slot's lists by kind of
 * ad. Identifiers come in two shapes: named fields in AdNetworkIDs, and a numbered order that
 * adIdAttributes sets.
 */
#pragma once
// The ad configuration's plain records: the network enumerations (whose
// member names are the words of the downloaded lists), a slot's lists and
// the record of network identifiers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A number means nothing without its enumeration: Unity is 1 here but 0 among the rewarded
// networks.
enum class MyInterstitialAdsMediation : std::int32_t {
    EMPTY = -1,
    FACEBOOKINTERSTITIAL = 0,
    UNITYADS = 1,
    ADMOBINTERSTITIAL = 2,
    APPLOVININTERSTITIAL = 3,
    STARTAPPINTERSTITIAL = 4,
    CHARTBOOST = 5
};
enum class MyRewardedVideoAdsMediation : std::int32_t {
    EMPTY = -1,
    UNITYADSREWARDEDVIDEO = 0,
    ADMOBREWARDEDVIDEO = 1,
    FACEBOOKREWARDED = 2
};
enum class MyNativeAdsMediation : std::int32_t { EMPTY = -1, FacebookNative = 0, AdmobNative = 1 };
enum class MyBannerAdsMediation : std::int32_t { EMPTY = -1, AdmobBanner = 0, FacebookBanner = 1, ApplovinBanner = 2 };
// These values are not the slot numbers of the configuration parser: OnSuccess is 3 here but slot
// 1 there, and LoadingScene1 is 6 here but slot 4 there. A cast between the two would pick the
// wrong scene.
enum class AdsPlacement : std::int32_t {
    None = -1,
    MainMenu = 0,
    SelectionScene = 1,
    FinalScene = 2,
    OnSuccess = 3,
    OnFailure = 4,
    Gameplay = 5,
    LoadingScene1 = 6,
    onReward = 7
};

// The member names of each enumeration's non-negative values, in value order.
inline constexpr std::array<std::string_view, 6> interstitialNames{"FACEBOOKINTERSTITIAL", "UNITYADS",
                                                                   "ADMOBINTERSTITIAL",    "APPLOVININTERSTITIAL",
                                                                   "STARTAPPINTERSTITIAL", "CHARTBOOST"};
// Position is value: "ADMOBREWARDEDVIDEO" sits at 1 because its enumerator is 1. EMPTY has no
// entry, so -1 must be ruled out before indexing.
inline constexpr std::array<std::string_view, 3> rewardedNames{"UNITYADSREWARDEDVIDEO", "ADMOBREWARDEDVIDEO",
                                                               "FACEBOOKREWARDED"};
inline constexpr std::array<std::string_view, 2> nativeNames{"FacebookNative", "AdmobNative"};

// An absent list (never configured) differs from an empty one.
struct InterstitialAds {
    // The check command shows the difference: absent prints as null, empty as [].
    std::optional<std::vector<MyInterstitialAdsMediation>> interstitialAndVideoDetails;
};
struct RewardedAds {
    std::optional<std::vector<MyRewardedVideoAdsMediation>> RewardedVideoDetails;
};
struct BannerAds {
    std::optional<std::vector<MyBannerAdsMediation>> bannerDetail;
};
struct NativeAds {
    std::optional<std::vector<MyNativeAdsMediation>> NativeDetails;
};

// A new scene says MainMenu whatever its slot, until placeholderName is set; its lists start
// absent.
struct AdScene {
    AdsPlacement placeholderName = AdsPlacement::MainMenu;
    InterstitialAds interstialScene;
    RewardedAds rewardedScene;
    std::optional<BannerAds> bannerScene; // never created
    NativeAds nativeAdScene;
};

// The fields are not in adIdAttributes order: ChartboostAppID comes first here but has index 11
// there. Copy between the two by name, not by position. The two Kidoz fields have no document
// attribute.
struct AdNetworkIDs {
    std::string ChartboostAppID;
    std::string ChartboostAppSignature;
    std::string AdmobBannerAdUnitID;
    std::string AdmobInterstitialAdUnitID;
    std::string AdmobRewardedVideoAdUnitID;
    std::string AdmobNativeAdUnitID;
    std::string UnityadsAppID;
    std::string ApplovinID;
    std::string FacebookBannerId;
    std::string FacebookInterstitialUnitId;
    std::string FacebookRewardedUnitId;
    std::string FacebookNativeId;
    std::string StartappApplicationId;
    std::string KidozPubId;
    std::string KidozSecToken;
};

// The identifier array's size and the document attributes of indexes 0 to 12.
inline constexpr int adIdCount = 15;
// The position is the identifier's number, so ApplovinID has index 4 and the key "ID_4". Inserting
// or reordering names would make keys already stored point at other identifiers. Index 0 is also
// the unit the parser keeps for the log.
inline constexpr std::array<const char*, 13> adIdAttributes{"AdmobInterstitialAdUnitID",
                                                            "AdmobRewardedVideoAdUnitID",
                                                            "AdmobBannerAdUnitID",
                                                            "AdmobNativeAdUnitID",
                                                            "ApplovinID",
                                                            "UnityadsAppID",
                                                            "StartappApplicationId",
                                                            "FacebookInterstitialUnitId",
                                                            "FacebookRewardedUnitId",
                                                            "FacebookNativeId",
                                                            "FacebookBannerId",
                                                            "ChartboostAppID",
                                                            "ChartboostAppSignature"};
// The PrefsStore key of identifier `index`.
inline std::string adIdKey(int index) { return "ID_" + std::to_string(index); }

const char* nameOf(MyInterstitialAdsMediation value);
