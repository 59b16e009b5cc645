// The windowed loop's pacing, frame-time figures and automatic render scale,
// driven by a fake clock and made-up frame costs (never the machine's speed).
#include "app/FramePacer.h"
#include "app/FrameTimes.h"
#include "app/RenderScale.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

// A clock that only moves when the loop sleeps or works; every sleep ends
// `oversleep` after the moment asked for, as a real one often does.
struct FakeTime {
    Clock::time_point now{};
    Clock::duration oversleep{};
    FramePacer pacer{[this] { return now; },
                     [this](Clock::time_point until) {
                         if (until > now) now = until + oversleep;
                     }};
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

TEST(FramePacer, OversleepsDoNotAddUpOverASecond) {
    struct Case {
        const char* what;
        Clock::duration oversleep, work;
    };
    const Case cases[] = {
        {"exact sleeps", 0ms, 2ms},
        {"each sleep 1 ms late", 1ms, 2ms},
        {"each sleep 3 ms late, heavy frames", 3ms, 10ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTime t;
        t.oversleep = c.oversleep;
        const auto start = t.now;
        for (int i = 0; i < 600; ++i) {
            t.pacer.pace(60, 0.1f);
            t.now += c.work;
        }
        // 600 frames at 60 fps are ten seconds; lateness is at most one sleep's.
        const double elapsed = seconds(t.now - start - c.work);
        EXPECT_NEAR(elapsed, 10.0, seconds(c.oversleep) + 1e-6);
    }
}

TEST(FramePacer, AStallRestartsTheDeadlinesInsteadOfBursting) {
    FakeTime t;
    for (int i = 0; i < 10; ++i) t.pacer.pace(60, 0.1f);
    t.now += 500ms; // a dragged window, a debugger
    EXPECT_FLOAT_EQ(t.pacer.pace(60, 0.1f), 0.1f) << "the long frame is cut to the longest step";
    // The frames after it come one period apart again, none at once.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(t.pacer.pace(60, 0.1f), 1.0 / 60, 1e-4) << "frame " << i;
}

TEST(FramePacer, UncappedNeverSleeps) {
    FakeTime t;
    t.oversleep = 5ms; // would show if it slept
    t.now += 3ms;
    EXPECT_NEAR(t.pacer.pace(0, 0.1f), 0.003, 1e-6);
    t.now += 4ms;
    EXPECT_NEAR(t.pacer.pace(0, 0.1f), 0.004, 1e-6);
}

TEST(FrameTimes, MedianPercentileAndRate) {
    FrameTimes times;
    for (int i = 1; i <= 100; ++i) times.add(i / 1000.0); // 1 ms .. 100 ms
    EXPECT_DOUBLE_EQ(times.percentile(0.5), 0.050);
    EXPECT_DOUBLE_EQ(times.percentile(0.99), 0.099);
    EXPECT_DOUBLE_EQ(times.percentile(1.0), 0.100);
    EXPECT_NEAR(times.framesPerSecond(), 100 / 5.05, 1e-9);
    std::ostringstream line;
    times.print(line);
    EXPECT_EQ(line.str(), "median 50.00 ms, p99 99.00 ms, 19.8 fps over 100 frames");
    EXPECT_EQ(FrameTimes{}.percentile(0.5), 0) << "no frames, no figure";
}

// A frame: a fixed part plus filling pixels, which grows with the area drawn.
double frameCost(double fixedMs, double fillMsAtFullSize, float scale) {
    return (fixedMs + fillMsAtFullSize * scale * scale) / 1000.0;
}

TEST(RenderScaleGovernor, HoldsTheBudgetAndGivesPixelsBackWhenThereIsRoom) {
    struct Case {
        const char* what;
        double fixedMs, fillMs;
        float lowestExpected, highestExpected;
        bool viewIsCopied = true;
    };
    const Case cases[] = {
        {"plenty of headroom", 2, 6, 1.0f, 1.0f},
        {"fill-bound, twice the budget", 2, 30, 0.5f, 0.65f},
        // Below full size, a view is no larger than the largest stretched one.
        {"just over the budget", 2, 14, RenderScaleGovernor::largestStretched, RenderScaleGovernor::largestStretched},
        // With no copy to pay for (a browser's canvas made smaller), a small cut does.
        {"just over the budget, no copy", 2, 14, 0.75f, 0.95f, false},
        {"fill-bound, no copy", 2, 30, 0.5f, 0.65f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderScaleGovernor governor(c.viewIsCopied);
        float scale = 1.0f;
        for (int i = 0; i < 600; ++i) scale = governor.addFrame(frameCost(c.fixedMs, c.fillMs, scale));
        EXPECT_GE(scale, c.lowestExpected);
        EXPECT_LE(scale, c.highestExpected);
        EXPECT_LT(frameCost(c.fixedMs, c.fillMs, scale), RenderScaleGovernor::budget);
        // Settled: another ten seconds change nothing.
        int changes = 0;
        for (int i = 0; i < 600; ++i) {
            const float next = governor.addFrame(frameCost(c.fixedMs, c.fillMs, scale));
            changes += next != scale;
            scale = next;
        }
        EXPECT_EQ(changes, 0) << "the scale hunts";
    }
}

TEST(RenderScaleGovernor, NoCutGoesBelowTheFloor) {
    // A browser's canvas is not made coarser than the page's own pixels:
    // with one such pixel per screen pixel there is nothing to cut.
    for (const float floor : {0.7f, 1.0f}) {
        SCOPED_TRACE(floor);
        RenderScaleGovernor governor(false, floor);
        float scale = 1.0f, smallest = 1.0f;
        for (int i = 0; i < 1200; ++i) {
            scale = governor.addFrame(frameCost(2, 40, scale));
            smallest = std::min(smallest, scale);
        }
        EXPECT_FLOAT_EQ(smallest, floor);
    }
}

TEST(RenderScaleGovernor, OneCutBringsAFrameWithFixedCostsUnderTheBudget) {
    // Half the frame does not shrink with the scale (the UI, the copy to the
    // window): the first window over the budget is the last one.
    RenderScaleGovernor governor;
    float scale = 1.0f;
    int slowFrames = 0;
    for (int i = 0; i < 200; ++i) {
        const double cost = frameCost(8, 16, scale);
        slowFrames += cost > RenderScaleGovernor::lowerAbove * RenderScaleGovernor::budget;
        scale = governor.addFrame(cost);
    }
    EXPECT_EQ(slowFrames, RenderScaleGovernor::warmUpFrames + RenderScaleGovernor::firstWindow);
    EXPECT_LT(frameCost(8, 16, scale), RenderScaleGovernor::budget);
}

TEST(RenderScaleGovernor, FirstCutComesWithinAFewFrames) {
    RenderScaleGovernor governor;
    int slowFrames = 0;
    float scale = 1.0f;
    for (int i = 0; i < 60; ++i) {
        const double cost = frameCost(2, 30, scale);
        slowFrames += cost > RenderScaleGovernor::budget;
        scale = governor.addFrame(cost);
    }
    EXPECT_LE(slowFrames, RenderScaleGovernor::warmUpFrames + RenderScaleGovernor::firstWindow);
}

TEST(RenderScaleGovernor, RisesAgainAfterTheLoadGoesAndIgnoresOneHiccup) {
    RenderScaleGovernor governor;
    float scale = 1.0f;
    for (int i = 0; i < 300; ++i) scale = governor.addFrame(frameCost(2, 30, scale));
    ASSERT_LT(scale, 0.7f);
    for (int i = 0; i < 600; ++i) scale = governor.addFrame(frameCost(2, 6, scale));
    EXPECT_FLOAT_EQ(scale, 1.0f);
    for (int i = 0; i < 200; ++i) scale = governor.addFrame(i == 50 ? 0.2 : 0.004);
    EXPECT_FLOAT_EQ(scale, 1.0f) << "one slow frame in a window is not a trend";
    // Frames that no scale makes faster (the work is not filling pixels).
    for (int i = 0; i < 2000; ++i) scale = governor.addFrame(1.0);
    EXPECT_FLOAT_EQ(scale, 1.0f) << "a cut that buys nothing must not blur the picture";
}

TEST(RenderScaleGovernor, AFightAtHalfSizeGivesWayToFullSizeWhenItIsOver) {
    // As in a level on a software driver: the UI and the rest cost 4 ms, the
    // doubled copy of a half-size view 1.7 ms, and a fight fills 12 ms of
    // pixels at full size, the quiet after it 4 ms. At half size the quiet
    // frames are 6.7 ms, which by their area alone would be 27 ms at full size.
    auto cost = [](double fillMs, float scale) { return frameCost(4, fillMs, scale) + (scale < 1.0f ? 0.0017 : 0.0); };
    RenderScaleGovernor governor;
    float scale = 1.0f;
    for (int i = 0; i < 300; ++i) scale = governor.addFrame(cost(12, scale));
    EXPECT_FLOAT_EQ(scale, RenderScaleGovernor::largestStretched);
    EXPECT_LT(cost(12, scale), RenderScaleGovernor::lowerAbove * RenderScaleGovernor::budget);
    int halfFrames = 0;
    for (int i = 0; i < 300; ++i) {
        halfFrames += scale < 1.0f;
        scale = governor.addFrame(cost(4, scale));
    }
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_LE(halfFrames, 2 * RenderScaleGovernor::window);
}

TEST(RenderScaleGovernor, SettlesAtFullSizeWhenAStretchedViewCostsMore) {
    // A view cheap to fill: drawing it smaller saves less than stretching it
    // onto the window costs, at every scale below full size.
    auto cost = [](float scale) { return frameCost(10, 8, scale) + (scale < 1.0f ? 0.010 : 0.0); };
    struct Case {
        const char* what;
        int slowFirstFrames; // shader builds and uploads as a level opens
    };
    for (const Case c : {Case{"steady from the start", 0}, Case{"a slow start", 3}}) {
        SCOPED_TRACE(c.what);
        RenderScaleGovernor governor;
        float scale = 1.0f;
        int smallerFrames = 0;
        constexpr int frames = 3600;
        for (int i = 0; i < frames; ++i) {
            smallerFrames += scale < 1.0f;
            scale = governor.addFrame(i < c.slowFirstFrames ? 0.060 : cost(scale));
        }
        EXPECT_FLOAT_EQ(scale, 1.0f);
        // Each trial costs one window; the waits between trials grow.
        EXPECT_LT(smallerFrames, frames / 10);
        // A heavy fight after that: scaling helps now, and the wait does not hold it up.
        int slowWindows = 0;
        for (int window = 0; window < 10; ++window) {
            const double heavy = frameCost(2, 40, scale);
            slowWindows += heavy > RenderScaleGovernor::budget;
            for (int i = 0; i < RenderScaleGovernor::window; ++i) scale = governor.addFrame(frameCost(2, 40, scale));
        }
        EXPECT_LE(slowWindows, 3);
        EXPECT_LT(frameCost(2, 40, scale), RenderScaleGovernor::budget);
    }
}

TEST(RenderScaleGovernor, ACutFromFullSizeGoesDeepEnoughToPayForTheStretchedCopy) {
    // Just over the line at full size, with a copy onto the window that costs
    // a quarter of the frame: a view a step or two smaller costs as much as
    // it saves, and only a deeper cut makes frames faster.
    auto cost = [](float scale) { return frameCost(4, 12, scale) + (scale < 1.0f ? 0.004 : 0.0); };
    RenderScaleGovernor governor;
    float scale = 1.0f;
    for (int i = 0; i < 600; ++i) scale = governor.addFrame(cost(scale));
    EXPECT_LE(scale, RenderScaleGovernor::largestStretched);
    EXPECT_LT(cost(scale) * RenderScaleGovernor::slowerThan, cost(1.0f));
}

TEST(RenderScaleGovernor, FailedTrialsStayOutOfTheSlowestHundredth) {
    // Stretching costs more than the smaller view saves: every cut is a
    // trial that fails. Its frames are the stutter a player sees, so all the
    // trials of half a minute together must stay under one frame in a hundred,
    // on a quiet machine and on a busy one: every other two seconds, a stall
    // makes some frames half as slow again.
    struct Case {
        const char* machine;
        int stallEvery; // frames, in the busy seconds; 0: none
    };
    for (const Case c : {Case{"quiet", 0}, Case{"busy", 4}}) {
        SCOPED_TRACE(c.machine);
        auto cost = [](float scale) { return frameCost(10, 8, scale) + (scale < 1.0f ? 0.010 : 0.0); };
        RenderScaleGovernor governor;
        float scale = 1.0f;
        int slowerFrames = 0;
        constexpr int frames = 1800;
        for (int i = 0; i < frames; ++i) {
            slowerFrames += cost(scale) > cost(1.0f);
            const bool stall = c.stallEvery > 0 && (i / 120) % 2 == 1 && i % c.stallEvery == 0;
            scale = governor.addFrame(cost(scale) * (stall ? 1.5 : 1.0));
        }
        EXPECT_LT(slowerFrames, frames / 100);
    }
}

TEST(RenderScaleGovernor, AFailedCutDoesNotKeepAStretchedViewFromFullSize) {
    // A heavy fight drives the scale down; then the view gets cheap and what
    // is slow is the stretched copy, which a deeper cut only makes worse.
    RenderScaleGovernor governor;
    float scale = 1.0f;
    for (int i = 0; i < 300; ++i) scale = governor.addFrame(frameCost(2, 24, scale));
    ASSERT_LT(scale, 0.7f);
    ASSERT_GT(scale, RenderScaleGovernor::lowest);
    auto cost = [](float scale) { return scale == 1.0f ? 0.015 : scale < 0.5f ? 0.024 : 0.020; };
    int stretchedFrames = 0;
    for (int i = 0; i < 600; ++i) {
        stretchedFrames += scale < 1.0f;
        scale = governor.addFrame(cost(scale));
    }
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_LE(stretchedFrames, 2 * RenderScaleGovernor::window);
}

TEST(RenderScaleGovernor, TheFirstFramesOfARunSetOffNoCut) {
    // Shaders built and text rasterised as a scene opens, then frames well inside the budget.
    RenderScaleGovernor governor;
    int changes = 0;
    float scale = 1.0f;
    for (int i = 0; i < 600; ++i) {
        const float next = governor.addFrame(i < RenderScaleGovernor::warmUpFrames ? 0.060 : 0.010);
        changes += next != scale;
        scale = next;
    }
    EXPECT_EQ(changes, 0);
}

TEST(RenderScale, StoredSettingIsFixedOrAutomatic) {
    testing_support::TempDir dir;
    auto prefs = engine::PrefsStore::open(dir.path() / "prefs.sqlite");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(storedRenderScale(*prefs), std::nullopt) << "automatic when unset";
    const std::pair<float, std::optional<float>> cases[] = {{0.5f, 0.5f},  {1.0f, 1.0f},         {3.0f, 1.0f},
                                                            {0.1f, 0.25f}, {0.0f, std::nullopt}, {-1.0f, std::nullopt}};
    for (const auto& [stored, expected] : cases) {
        prefs->setFloat("RenderScale", stored);
        EXPECT_EQ(storedRenderScale(*prefs), expected) << "stored " << stored;
    }
}

} // namespace
