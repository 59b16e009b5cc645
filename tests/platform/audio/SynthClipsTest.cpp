// The synthesised clips: real, audible, clean PCM that the device can play,
// made once and shared, with loops that close without a click; their samples
// are made only when something asks for them, never by headless play.
#include "platform/audio/SynthClips.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "tests/platform/audio/AudioTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

using namespace engine;

namespace {

struct ClipCase {
    const char* name;
    std::function<std::shared_ptr<AudioClip>()> make;
    float minSeconds, maxSeconds;
    bool loops;
};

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
    for (float v : clip->samples()) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::abs(v), 1.0f);
        energy += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(energy / static_cast<double>(clip->sampleCount()));
    EXPECT_GT(rms, 0.02) << "too quiet to hear";

    const auto& s = clip->samples();
    if (c.loops) {
        // Across the seam the wave moves no more than it does between neighbours inside the clip.
        double largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, double(std::abs(s[i] - s[i - 1])));
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.5 + 1e-6);
    } else {
        EXPECT_LT(std::abs(s.front()), 0.01f); // starts and ends without a click
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
    EXPECT_EQ(c.make(), clip); // made once, shared afterwards
}

const ClipCase allClips[] = {
    ClipCase{"shot", [] { return synth::shot(); }, 0.1f, 0.5f, false},
    ClipCase{"explosion", [] { return synth::explosion(); }, 1.0f, 2.5f, false},
    ClipCase{"empty", [] { return synth::empty(); }, 0.02f, 0.2f, false},
    ClipCase{"reload", [] { return synth::reload(); }, 0.3f, 1.0f, false},
    ClipCase{"ready", [] { return synth::ready(); }, 0.2f, 0.6f, false},
    ClipCase{"switch", [] { return synth::weaponSwitch(); }, 0.1f, 0.5f, false},
    ClipCase{"servo", [] { return synth::servoLoop(); }, 0.5f, 2.0f, true},
    ClipCase{"shell", [] { return synth::shell(); }, 0.1f, 0.5f, false},
    ClipCase{"punch", [] { return synth::punch(); }, 0.1f, 0.5f, false},
    ClipCase{"footstep", [] { return synth::footstep(); }, 0.3f, 0.8f, false},
    ClipCase{"footstepRun", [] { return synth::footstep(1); }, 0.2f, 0.5f, false},
    ClipCase{"jump", [] { return synth::jump(); }, 0.1f, 0.4f, false},
    ClipCase{"land", [] { return synth::land(); }, 0.1f, 0.4f, false},
    ClipCase{"hurt", [] { return synth::hurt(); }, 0.2f, 0.6f, false},
    ClipCase{"engine", [] { return synth::engineLoop(); }, 1.0f, 4.0f, true},
    ClipCase{"whistle", [] { return synth::bombWhistle(); }, 1.5f, 3.5f, false},
    ClipCase{"bird", [] { return synth::ambient(0); }, 1.0f, 3.0f, false},
    ClipCase{"wind", [] { return synth::ambient(1); }, 1.0f, 3.0f, false},
    ClipCase{"click", [] { return synth::click(); }, 0.02f, 0.2f, false},
    ClipCase{"levelUp", [] { return synth::levelUp(); }, 0.5f, 2.0f, false},
    ClipCase{"levelFail", [] { return synth::levelFail(); }, 0.5f, 2.5f, false},
    ClipCase{"tick", [] { return synth::tick(); }, 0.03f, 0.15f, false},
    ClipCase{"knell", [] { return synth::knell(); }, 0.3f, 1.0f, false},
    ClipCase{"checkpoint", [] { return synth::checkpoint(); }, 0.3f, 1.5f, false},
    ClipCase{"music", [] { return synth::musicLoop(); }, 6.0f, 12.0f, true},
    ClipCase{"music2", [] { return synth::musicLoop(1); }, 6.0f, 12.0f, true},
};

INSTANTIATE_TEST_SUITE_P(All, SynthClip, ::testing::ValuesIn(allClips),
                         [](const auto& info) { return std::string(info.param.name); });

// The clips are process-wide, so other tests in this program may have made
// their samples already: these checks run in a fresh copy of the program.
class SynthClipsInAFreshProcess : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Every clip's samples, made for the first time, come to the count its
// length was known by beforehand (a clip held to a wrong count logs an error).
int recipesMakingTheWrongCount() {
    testing_support::LogCapture log;
    for (const ClipCase& c : allClips) {
        const auto clip = c.make();
        const std::size_t promised = clip->sampleCount();
        const float length = clip->length();
        if (clip->hasSamples() || clip->samples().size() != promised || clip->length() != length) return 100;
    }
    for (const std::string& error : log.errors()) std::cerr << error << "\n";
    return static_cast<int>(log.errors().size());
}

TEST_F(SynthClipsInAFreshProcess, EachIsMadeWithTheCountItsLengthPromised) {
    EXPECT_EXIT(std::exit(recipesMakingTheWrongCount()), ::testing::ExitedWithCode(0), "");
}

// The game's sounds played headless, as a scene does: the music entry, button
// and jingle entries, a looping engine and one-shots on a source. Returns the
// number of clips whose samples were made (none should be), or 100 when the
// sounds did not play for the length of their clips.
int clipsMadeByHeadlessPlay() {
    testing_support::AudioWorld w;
    auto& object = w.world.create("SoundManager");
    object.setActive(false);
    auto& player = object.addComponent<SoundPlayer>();
    player.sounds = {{"Music", {synth::musicLoop(1)}, 0.8f},
                     {"ButtonSound", {synth::click()}, 0.8f},
                     {"LevelUp", {synth::levelUp()}, 1.0f},
                     {"RightPunch", {synth::punch(0), synth::punch(1)}, 0.9f}};
    object.setActive(true);
    auto& source = w.world.create("aircraft").addComponent<AudioSource>();
    source.setClip(synth::engineLoop());
    source.setLoop(true);
    source.play();
    w.world.step();
    player.play("LevelUp");
    player.play("RightPunch");
    source.playOneShot(synth::explosion(), 1);
    const bool playing = source.isPlaying() && source.oneShotCount() == 1;
    w.world.advance(synth::explosion()->length() + 0.1f);
    if (!playing || source.oneShotCount() != 0 || !source.isPlaying()) return 100;

    int made = 0;
    for (const auto& entry : player.sounds)
        for (const auto& clip : entry.clips) made += clip->hasSamples() ? 1 : 0;
    for (const auto& clip : {synth::engineLoop(), synth::explosion()}) made += clip->hasSamples() ? 1 : 0;
    return made;
}

TEST_F(SynthClipsInAFreshProcess, HeadlessPlayMakesNoSamples) {
    EXPECT_EXIT(std::exit(clipsMadeByHeadlessPlay()), ::testing::ExitedWithCode(0), "");
}

TEST(SynthClips, VariantsAreDifferentClips) {
    for (auto make : {synth::shot, synth::explosion, synth::shell, synth::hurt}) {
        const auto a = make(0), b = make(1);
        ASSERT_NE(a, b);
        EXPECT_NE(a->name(), b->name());
        EXPECT_NE(a->samples(), b->samples());
    }
}

} // namespace
