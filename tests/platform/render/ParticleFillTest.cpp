// How a busy view thins its particles: the share drawn keeps their fill
// within the budget, the particles left are the same from frame to frame and
// spread over the spawn order, and a thinned cloud is as dense as a full one.
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleFill.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
namespace fill = engine::particle_fill;

namespace {

TEST(ParticleFill, CoveredPixelsAreClippedToTheViewAndNoneBehindTheCamera) {
    const Vec2 view{1280, 720};
    // 720 px high view with a projection scale of 2: a unit square at depth 1 is 720 px wide.
    const float unit = 2 * 720;
    struct Case {
        const char* what;
        float size, depth, pixels;
    };
    const Case cases[] = {
        {"far and small", 1, 10, 72 * 72},
        {"wider than the view is high", 1, 0.8f, 900 * 720},
        {"wider than the view", 1, 0.1f, 1280 * 720},
        {"in the camera's plane", 1, 0, 0},
        {"behind the camera", 1, -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(fill::coveredPixels(c.size, c.depth, unit, view), c.pixels, 1);
    }
}

TEST(ParticleFill, TheShareKeepsTheFillWithinTheBudgetDownToAFloor) {
    const double view = 1000, budget = fill::budgetScreens * view;
    struct Case {
        double covered; // in budgets
        float share;
    };
    const Case cases[] = {
        {0, 1}, {0.6, 1}, {1, 1}, {2, 0.5f}, {3, 1.0f / 3}, {4, 0.25f}, {40, fill::lowestShare},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.covered);
        EXPECT_NEAR(fill::share(c.covered * budget, view), c.share, 1e-6);
    }
}

TEST(ParticleFill, AThinnedCloudIsAsDenseAsTheWholeOne) {
    // Twelve layers of a = 0.3 against four of the thinned opacity.
    for (const float a : {0.05f, 0.3f, 0.85f}) {
        SCOPED_TRACE(a);
        const float thinned = fill::alpha(a, 1.0f / 3);
        EXPECT_NEAR(1 - std::pow(1 - thinned, 4.0f), 1 - std::pow(1 - a, 12.0f), 1e-4);
        EXPECT_GE(thinned, a);
        EXPECT_LE(thinned, 1);
    }
    EXPECT_EQ(fill::alpha(0.4f, 1), 0.4f);
    EXPECT_EQ(fill::alpha(0, 0.25f), 0);
    EXPECT_EQ(fill::alpha(1, 0.25f), 1);
}

TEST(ParticleFill, AnyShareKeepsParticlesSpreadOverTheSpawnOrder) {
    testing_support::TestWorld world;
    auto& smoke = world.create("smoke").addComponent<ParticleEmitter>();
    smoke.startLifetime = 10;
    smoke.emit(40);
    for (const float share : {0.25f, 0.5f, 0.8f}) {
        SCOPED_TRACE(share);
        // In every run of ten particles in spawn order, about `share` of them are drawn.
        for (int first = 0; first + 10 <= 40; first += 10) {
            int drawn = 0;
            for (int i = first; i < first + 10; ++i) drawn += fill::drawn(smoke.particles()[i].rank, share) ? 1 : 0;
            EXPECT_NEAR(drawn, share * 10, 2) << "from particle " << first;
        }
    }
    // The same particles stay drawn as they age.
    std::vector<float> ranks;
    for (const Particle& p : smoke.particles()) ranks.push_back(p.rank);
    world.advance(0.5f);
    for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(smoke.particles()[i].rank, ranks[i]);
}

} // namespace
