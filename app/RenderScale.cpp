#include "app/RenderScale.h"

#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <cmath>
#include <utility>

std::optional<float> storedRenderScale(const engine::PrefsStore& prefs) {
    const float stored = prefs.getFloat("RenderScale", 0);
    if (!(stored > 0)) return std::nullopt;
    return std::clamp(stored, 0.25f, 1.0f);
}

namespace {

float wholeSteps(float scale, float floor) {
    const float steps = std::floor(scale / RenderScaleGovernor::step + 0.5f);
    return std::clamp(steps * RenderScaleGovernor::step, floor, 1.0f);
}

} // namespace

float RenderScaleGovernor::addFrame(double seconds) {
    // The first frames of a run build shaders, upload textures and
    // rasterise text: they say nothing about what the frames that follow cost.
    if (warmUpLeft_ > 0) {
        --warmUpLeft_;
        return scale_;
    }
    frames_[count_++] = seconds;
    // A trial is judged by a short window: a change that made frames slower
    // must cost a player few slow frames, not a whole window of them.
    const int size = judged_ && trialFrom_ == 0 ? window : firstWindow;
    if (count_ < size) return scale_;
    count_ = 0;
    judged_ = true;
    // The slow frames are what a player sees stutter: the second slowest of
    // the window, so one hiccup (a load, a stall of the machine) is ignored.
    std::array<double, window> sorted = frames_;
    std::sort(sorted.begin(), sorted.begin() + size);
    const double slow = sorted[static_cast<std::size_t>(size - 2)];
    // Windows of different lengths compare by their middle frame.
    const double typical = sorted[static_cast<std::size_t>(size / 2)];
    // A change made while over the budget is a trial, judged by the window after it.
    if (trialFrom_ > 0) {
        const float before = std::exchange(trialFrom_, 0.0f);
        // A cut costs the picture its sharpness, so it is kept only when it is
        // clearly faster; full size is kept unless it is clearly slower.
        const bool failed =
            probing_ ? typical > typicalBeforeTrial_ * slowerThan : typical * slowerThan > typicalBeforeTrial_;
        if (!failed && before == 1.0f) {
            // Filling pixels costs as the area: what the cut saved is that share
            // of the fill at full size, and the rest of the frame is what does not shrink.
            const double area = static_cast<double>(scale_) * scale_;
            const double fill = (typicalBeforeTrial_ - typical) / (1 - area);
            fixedWhenStretched_ = std::max(0.0, typical - fill * area);
        }
        if (failed) {
            scale_ = before;
            if (probing_) {
                probeHoldWindows_ = nextProbeHold_;
                nextProbeHold_ = std::min(nextProbeHold_ * 2, longestHold);
            } else {
                heldAt_ = typicalBeforeTrial_;
                holdWindows_ = nextHold_;
                nextHold_ = std::min(nextHold_ * 2, longestHold);
            }
            return scale_;
        }
    }
    if (holdWindows_ > 0) --holdWindows_;
    if (probeHoldWindows_ > 0) --probeHoldWindows_;
    if (slow > lowerAbove * budget) {
        // Below full size, full size is tried first: a view drawn straight into
        // the window pays no stretched copy, which costs the same at any scale
        // and may cost more than the smaller view saves.
        const bool probe = probes_ && scale_ < 1.0f && probeHoldWindows_ == 0;
        // Frames much slower than at the failed trial are a new load (a fight,
        // a burst of smoke), worth a trial of their own.
        const bool cut = scale_ > floor_ && (holdWindows_ == 0 || typical > heldAt_ * heavierThan);
        if (probe || cut) {
            trialFrom_ = scale_;
            typicalBeforeTrial_ = typical;
            probing_ = probe;
            // Filling pixels is what the scale buys, and that grows with the area;
            // but a frame also pays for what the scale does not touch (the UI, the
            // copy to the window), so a cut sized by the area falls short and takes
            // a window of slow frames per step. The cut is sized as if the whole
            // frame shrank with the scale: under the budget at once, and the rise
            // below gives back what was cut too much.
            const float fit = scale_ * static_cast<float>(lowerAbove * budget / slow);
            scale_ = probing_ ? 1.0f : std::min({wholeSteps(fit, floor_), wholeSteps(scale_ - step, floor_), largest_});
        }
    } else if (scale_ < 1.0f) {
        const float next = wholeSteps(scale_ + step, floor_);
        const float up = next > largest_ ? 1.0f : next;
        // The slow frames as they would be one step up, grown with the area.
        // Back to full size, only their fill grows, as it was measured at the
        // cut (the copy onto the window goes too, but is counted, to be safe).
        const double area = (up / scale_) * (up / scale_);
        const double fixed = up == 1.0f && fixedWhenStretched_ >= 0 ? std::min(fixedWhenStretched_, slow) : 0.0;
        const double grown = fixed + (slow - fixed) * area;
        if (grown < raiseBelow * budget) scale_ = up;
    }
    return scale_;
}
