/*
 * Counts game time down and, on the first update that finds the interval used up, restarts it and
 * has a sequencer not flagged offline load rewarded videos.
 */
#include "ads/LoadRewarded.h"

#include "ads/AdsSequence.h"
#include "platform/core/Time.h"

void LoadRewarded::onUpdate() {
    if (interval > 0) {
        ConvertTimer();
        return;
    }
    interval = checkSeconds;
    if (AdsSequence::instance && !AdsSequence::instance->NoInternet) AdsSequence::instance->LoadRewarded();
}

void LoadRewarded::ConvertTimer() { interval -= time().deltaTime; }
