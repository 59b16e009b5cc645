#pragma once
// The window's render scale: the share of the window's width and height the
// 3D view is drawn at before it is stretched to fill the window (the UI is
// always drawn at full size). Set in the settings store as "RenderScale", a
// float from 0.25 to 1; 0 or no value is automatic.
//
// Automatic: the scale drops when frames get close to the 60 fps budget and
// climbs back when the bigger picture would still fit with room to spare. The
// gap between the two thresholds, and a wait of a whole measuring window
// after each climb, keep it from hunting up and down. The stretched copy of
// a smaller view can cost more than the pixels it saves: a cut is a trial,
// judged by a short window after it, and taken back unless it made the
// middle frame clearly faster. Below full size and still slow, full size is
// tried first and kept unless it is clearly slower. After a failed trial no
// trial of its kind (a cut, a return to full size) is made for a while,
// longer each time; a cut is made before then if the middle frame gets much
// slower. Where a smaller scale costs no copy (a browser's canvas made
// smaller), the scale goes to any step and full size is never tried for its
// own sake.

#include <algorithm>
#include <array>
#include <optional>

namespace engine {
class PrefsStore;
}

// A fixed scale, or nothing for the automatic one.
std::optional<float> storedRenderScale(const engine::PrefsStore& prefs);

class RenderScaleGovernor {
public:
    // `viewIsCopied`: a scale below 1 draws the 3D view smaller and copies
    // it onto the window (on a desktop). `floor`: no cut below it (where a
    // smaller scale would change nothing, or cost more than it gives).
    explicit RenderScaleGovernor(bool viewIsCopied = true, float floor = lowest)
        : largest_(viewIsCopied ? largestStretched : 1.0f),
          floor_(std::clamp(floor, lowest, 1.0f)),
          probes_(viewIsCopied) {}

    static constexpr float lowest = 0.4f;
    static constexpr float step = 0.05f; // scales are whole steps, so targets are not remade for tiny changes
    // A view drawn smaller pays for its stretched copy onto the window, as
    // much as filling a third or more of the pixels: one only a little
    // smaller costs more than it saves. A view of half the window's size is
    // copied doubled, for half what a filtered stretch costs, so a cut from
    // full size goes to half size at once. Below full size, no larger than this.
    static constexpr float largestStretched = 0.5f;
    static constexpr double budget = 1.0 / 60.0;
    static constexpr double lowerAbove = 0.8; // of the budget, for the slow frames of a window
    static constexpr double raiseBelow = 0.6; // of the budget, for the slow frames as they would be one step up

    float scale() const { return scale_; }
    // One frame's work in seconds (update and draw, not the pacing sleep);
    // returns the scale for the frames that follow.
    float addFrame(double seconds);

    // Frames in a measuring window; the first, and the one after each trial,
    // are shorter, so a level that opens over the budget is slow for a few
    // frames, not a third of a second, and so is a trial that fails.
    static constexpr int window = 20;
    static constexpr int firstWindow = 5;
    // Frames at the start that are not measured at all.
    static constexpr int warmUpFrames = 5;
    // A cut fails unless the window after it is this much faster; a return
    // to full size fails when it is this much slower.
    static constexpr double slowerThan = 1.05;
    // Windows to wait after a failed trial; doubled per failure.
    static constexpr int firstHold = 15;
    static constexpr int longestHold = 240;
    // A middle frame this much slower than at the failed trial ends the wait:
    // the middle, because a busy machine's stalls lift the slowest frames of
    // a window by as much, and a fresh trial for each of them fails again.
    static constexpr double heavierThan = 1.25;

private:
    float largest_; // below full size, no larger than this
    float floor_;   // and no smaller than this
    bool probes_;   // whether full size is tried when slow below it
    int warmUpLeft_ = warmUpFrames;
    bool judged_ = false;
    float scale_ = 1.0f;
    std::array<double, window> frames_{};
    int count_ = 0;
    float trialFrom_ = 0; // the scale before a change not yet judged; 0: none
    double typicalBeforeTrial_ = 0;
    bool probing_ = false; // the trial is a return to full size
    int holdWindows_ = 0, probeHoldWindows_ = 0;
    double heldAt_ = 0; // the middle frame before the last failed trial
    // The part of a smaller view's frame that does not shrink with the scale
    // (the UI, the copy onto the window), worked out from the last cut from
    // full size and the frames on either side of it; below 0, not known yet.
    double fixedWhenStretched_ = -1;
    int nextHold_ = firstHold, nextProbeHold_ = firstHold;
};
