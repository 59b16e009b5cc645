// Clips made from a recipe: the length is there at once, the samples are made
// once, on first need, whichever threads ask, and a recipe that makes the
// wrong number of samples is held to the count it promised.
#include "platform/audio/AudioClip.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace engine;
using testing_support::LogCapture;

namespace {

TEST(AudioClip, RecipeRunsOnceOnFirstNeedWhateverThreadsAsk) {
    std::atomic<int> runs{0};
    const auto clip = std::make_shared<AudioClip>("tone", 2205, 22050, [&runs] {
        ++runs;
        return std::vector<float>(2205, 0.5f);
    });
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->sampleCount(), 2205u);
    EXPECT_FALSE(clip->hasSamples());
    EXPECT_EQ(runs, 0);

    std::vector<const float*> seen(8, nullptr);
    {
        std::vector<std::jthread> askers;
        for (auto& data : seen) askers.emplace_back([&clip, &data] { data = clip->samples().data(); });
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(clip->hasSamples());
    for (const float* data : seen) EXPECT_EQ(data, clip->samples().data()); // one buffer, kept
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(clip->samples(), std::vector<float>(2205, 0.5f));
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
}

TEST(AudioClip, ClipGivenItsSamplesHasThemAlready) {
    const AudioClip clip("beep", std::vector<float>(441, 0.25f), 4410);
    EXPECT_TRUE(clip.hasSamples());
    EXPECT_EQ(clip.sampleCount(), 441u);
    EXPECT_FLOAT_EQ(clip.length(), 0.1f);
}

TEST(AudioClip, RecipeIsHeldToThePromisedCount) {
    struct Case {
        std::size_t made;
        bool reported;
    };
    for (const Case c : {Case{100, true}, Case{300, true}, Case{200, false}, Case{0, true}}) {
        SCOPED_TRACE(c.made);
        LogCapture log;
        const AudioClip clip("wrong", 200, 1000, [&c] { return std::vector<float>(c.made, 0.5f); });
        EXPECT_EQ(clip.samples().size(), 200u);
        EXPECT_EQ(clip.sampleCount(), 200u);
        EXPECT_FLOAT_EQ(clip.length(), 0.2f);
        EXPECT_EQ(log.errors().size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_TRUE(log.contains("'wrong'"));
        }
    }
}

} // namespace
