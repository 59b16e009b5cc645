// The synthesised clips: real, audible, clean PCM that the device can play,
// made once and shared, with loops that close without a click.
#include "platform/audio/SynthClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// One row of the clip table. The test calls make twice, first for the clip it examines and again
// to see that the same one comes back. The length bounds are inclusive, and loops chooses between
// the two checks on the clip's ends.
struct ClipCase {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    float minSeconds, maxSeconds;
    bool loops;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ClipCase's own
// namespace; a failing case then prints its name.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class SynthClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(SynthClip, IsAudibleCleanPcmOfItsLength) {
    const auto& c = GetParam();
    const auto clip = c.make();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), synth::sampleRate);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);

    double energy = 0;
    // The checks in this loop are ASSERTs, so a broken clip stops at its first bad sample and does
    // not report thousands of them.
    for (float v : clip->samples()) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::abs(v), 1.0f);
        energy += static_cast<double>(v) * v;
    }
    // Root mean square: a wave that holds 0.5 and -0.5 in turn gives 0.5, silence gives 0. A peak
    // alone would let a single loud sample pass for an audible clip.
    const double rms = std::sqrt(energy / static_cast<double>(clip->sampleCount()));
    EXPECT_GT(rms, 0.02) << "too quiet to hear";

    const auto& s = clip->samples();
    if (c.loops) {
        // Across the seam the wave moves no more than it does between neighbours inside the clip.
        double largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, double(std::abs(s[i] - s[i - 1])));
        // When a loop wraps, the last sample is followed by the first, so that pair is judged like
        // any neighbours. With a largest inner step of 0.10 the seam may jump 0.15; the tiny
        // constant absorbs rounding.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5 + 1e-6);
    } else {
        EXPECT_LT(std::abs(s.front()), 0.01f); // starts and ends without a click
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
    // Compares the shared pointers, not the samples: an equal but newly made clip would fail.
    EXPECT_EQ(c.make(), clip); // made once, shared afterwards
}

// The lambdas give every maker the same shape without arguments, because some take a variant
// number. The last argument turns the row's name into the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    All, SynthClip,
    ::testing::Values(ClipCase{"shot", [] { return synth::shot(); }, 0.1f, 0.5f, false},
                      ClipCase{"explosion", [] { return synth::explosion(); }, 1.0f, 2.5f, false},
                      ClipCase{"empty", [] { return synth::empty(); }, 0.02f, 0.2f, false},
                      ClipCase{"reload", [] { return synth::reload(); }, 0.3f, 1.0f, false},
                      ClipCase{"ready", [] { return synth::ready(); }, 0.2f, 0.6f, false},
                      ClipCase{"switch", [] { return synth::weaponSwitch(); }, 0.1f, 0.5f, false},
                      ClipCase{"servo", [] { return synth::servoLoop(); }, 0.5f, 2.0f, true},
                      ClipCase{"shell", [] { return synth::shell(); }, 0.1f, 0.5f, false},
                      ClipCase{"punch", [] { return synth::punch(); }, 0.1f, 0.5f, false},
                      ClipCase{"footstep", [] { return synth::footstep(); }, 0.05f, 0.3f, false},
                      ClipCase{"jump", [] { return synth::jump(); }, 0.1f, 0.4f, false},
                      ClipCase{"land", [] { return synth::land(); }, 0.1f, 0.4f, false},
                      ClipCase{"hurt", [] { return synth::hurt(); }, 0.2f, 0.6f, false},
                      ClipCase{"engine", [] { return synth::engineLoop(); }, 1.0f, 4.0f, true},
                      ClipCase{"bird", [] { return synth::ambient(0); }, 1.0f, 3.0f, false},
                      ClipCase{"wind", [] { return synth::ambient(1); }, 1.0f, 3.0f, false},
                      ClipCase{"click", [] { return synth::click(); }, 0.02f, 0.2f, false},
                      ClipCase{"levelUp", [] { return synth::levelUp(); }, 0.5f, 2.0f, false},
                      ClipCase{"levelFail", [] { return synth::levelFail(); }, 0.5f, 2.5f, false},
                      ClipCase{"checkpoint", [] { return synth::checkpoint(); }, 0.3f, 1.5f, false},
                      ClipCase{"music", [] { return synth::musicLoop(); }, 6.0f, 12.0f, true},
                      ClipCase{"music2", [] { return synth::musicLoop(1); }, 6.0f, 12.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SynthClips, VariantsAreDifferentClips) {
    // The list deduces one function pointer type, so each maker in it needs the same signature.
    // Default arguments do not survive in a pointer, hence the explicit 0 and 1.
    for (auto make : {synth::shot, synth::explosion, synth::shell, synth::hurt}) {
        const auto a = make(0), b = make(1);
        ASSERT_NE(a, b);
        EXPECT_NE(a->name(), b->name());
        // Compares the sample values, which catches a variant that is a second clip under a new
        // name but sounds the same.
        EXPECT_NE(a->samples(), b->samples());
    }
}

} // namespace
