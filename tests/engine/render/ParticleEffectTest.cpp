/*
 * Checks how emitted particles move and expire, in an engine whose time passes only when a test
 * runs it. The tests emit by hand into an effect with a fixed lifetime, let time run, then read
 * ages and offsets back by index. An index is a place among the live particles, so it shifts when
 * older ones die.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

ParticleEffect& Effect(Engine& e, float lifetime) {
    auto& fx = e.CreateGameObject("Effect").AddComponent<ParticleEffect>();
    fx.playOnAwake = false;
    fx.startLifetime = lifetime;
    fx.spread = 1;
    return fx;
}

TEST(ParticleEffect, ParticlesFlyOutWithAgeAndStayWithinTheSpread) {
    Engine e;
    ParticleEffect& fx = Effect(e, 1);
    fx.Emit(8);
    std::vector<float> young, old;
    for (int i = 0; i < fx.particleCount(); ++i)
        young.push_back(fx.particleOffset(i).magnitude());
    // 0.8 s of a 1 s lifetime keeps all eight alive but well away from the centre.
    e.RunSeconds(0.8f);
    ASSERT_EQ(fx.particleCount(), 8);
    for (int i = 0; i < fx.particleCount(); ++i) {
        EXPECT_GT(fx.particleAge(i), 0.7f);
        float reach = fx.particleOffset(i).magnitude();
        EXPECT_GT(reach, young[static_cast<size_t>(i)]) << "particle " << i << " moves outwards";
        EXPECT_LE(reach, fx.spread + 1e-4f);
    }
    // A burst spreads round the centre rather than along one line.
    Vector2 sum;
    for (int i = 0; i < fx.particleCount(); ++i)
        sum += fx.particleOffset(i);
    // Eight offsets pointing the same way could add up to 8; a spread-out burst largely cancels
    // and must stay below 4.
    EXPECT_LT(sum.magnitude(), 0.5f * fx.spread * 8);
}

TEST(ParticleEffect, AParticleKeepsItsDirectionWhenOlderOnesDie) {
    Engine e;
    ParticleEffect& fx = Effect(e, 1);
    fx.Emit(3);
    e.RunSeconds(0.5f);
    fx.Emit(2);
    // Particles 3 and 4 are the second burst; once the first three die they are read as 0 and 1.
    std::vector<Vector2> before{fx.particleOffset(3).normalized(), fx.particleOffset(4).normalized()};
    e.RunSeconds(0.6f); // the first three are gone
    ASSERT_EQ(fx.particleCount(), 2);
    for (int i = 0; i < 2; ++i) {
        Vector2 now = fx.particleOffset(i).normalized();
        EXPECT_NEAR(now.x, before[static_cast<size_t>(i)].x, 1e-4f);
        EXPECT_NEAR(now.y, before[static_cast<size_t>(i)].y, 1e-4f);
    }
    fx.Clear();
    EXPECT_EQ(fx.particleCount(), 0);
    // With no particles left, index 0 is out of range and must yield a zero offset.
    EXPECT_EQ(fx.particleOffset(0), Vector2{});
}

} // namespace
