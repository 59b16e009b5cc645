#pragma once
// The requests of one native-ad slot (the panel, or the sequencer's own
// warm-up request). Every answer and every retry belongs to the request it
// answers: a network that reports one failure twice, or answers a request
// that was replaced meanwhile, starts no second retry, so a slot never has
// more than one retry going. A failed load is tried again after a back-off,
// 1 s doubling to 60 s; a load starts the back-off over.

#include <algorithm>

class NativeAdRetry {
public:
    static constexpr float firstSeconds = 1;
    static constexpr float longestSeconds = 60;

    // Numbers a new request; answers to earlier ones count no more, and a
    // retry waiting on one of them is void.
    int begin() {
        answered_ = false;
        return ++current_;
    }
    // True for the first answer to the request in flight only.
    bool accept(int request) {
        if (request != current_ || answered_) return false;
        answered_ = true;
        return true;
    }
    // After an accepted failure: how long to wait before trying again.
    float failed() {
        const float wait = delay_;
        delay_ = std::min(delay_ * 2, longestSeconds);
        return wait;
    }
    void loaded() { delay_ = firstSeconds; }
    // Whether a retry started after `request` failed is still the one to make.
    bool isCurrent(int request) const { return request == current_; }
    float nextDelay() const { return delay_; }

private:
    int current_ = 0;
    bool answered_ = false;
    float delay_ = firstSeconds;
};
