/*
 * Starts the AppLovin SDK and asks for one preload up front, then shows an interstitial on request
 * only when one is preloaded, returning whether it did.
 */
#include "ads/ApplovinInit.h"

void ApplovinInit::initialize(const std::string& id, const std::string& receiver) {
    auto& sdk = networks_.appLovin();
    sdk.setSdkKey(id);
    sdk.initializeSdk();
    sdk.setUnityAdListener(receiver);
    sdk.preloadInterstitial();
}

bool ApplovinInit::ShowInterstitial() {
    auto& sdk = networks_.appLovin();
    if (!sdk.hasPreloadedInterstitial()) return false;
    sdk.showInterstitial();
    return true;
}
