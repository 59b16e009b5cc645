#pragma once
// Where a rewarded adapter reports how its video ended: the sequencer, which
// owns the adapters and numbers the requests. An interface, so the adapters
// depend on it and not on the sequencer that drives them.

class RewardedOutcome {
public:
    // The request's video was watched to the end.
    virtual void grantReward(int request) = 0;
    // The request's video ended without (or after) its reward.
    virtual void rewardedVideoEnded(int request) = 0;

protected:
    ~RewardedOutcome() = default;
};
