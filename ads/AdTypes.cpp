/*
 * Gives the name of an interstitial network for log lines, or EMPTY for a value outside the table.
 */
#include "ads/AdTypes.h"

const char* nameOf(MyInterstitialAdsMediation value) {
    const int i = static_cast<int>(value);
    if (i < 0 || i >= static_cast<int>(interstitialNames.size())) return "EMPTY";
    // Each view spans a whole string literal, so data() is null-terminated.
    return interstitialNames[static_cast<std::size_t>(i)].data();
}
