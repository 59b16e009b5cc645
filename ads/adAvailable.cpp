/*
 * Refreshes the button from the three shared flags at each update; with no sequencer, or one
 * flagged offline, the button keeps its last state.
 */
#include "ads/adAvailable.h"

#include "ads/AdsSequence.h"
#include "platform/ui/Button.h"

void adAvailable::onUpdate() {
    auto* sequencer = AdsSequence::instance;
    if (!sequencer || sequencer->NoInternet) return;
    auto* button = gameObject().getComponent<engine::Button>();
    if (!button) return;
    button->interactable = UnityRewardLoaded || AdmobRewardLoaded || FbRewardLoaded;
}
