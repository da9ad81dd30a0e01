/*
 * Each test builds its own Engine, places components through At, then checks overlap queries or
 * the effect of passing time. Queries need no frame first: they see colliders added, switched off
 * or destroyed just before. Falling bodies and ageing particles need the engine to run.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Layer and position are set before the component is added, so it starts out with them in place.
template <class C> C& At(Engine& e, Vector2 p, int layer = 0) {
    auto& go = e.CreateGameObject("c");
    go.set_layer(layer);
    go.transform().set_position({p.x, p.y, 0});
    return go.AddComponent<C>();
}

TEST(Physics2D, OverlapsOfCirclesAndBoxesIncludeTouching) {
    Engine e;
    auto& probe = At<CircleCollider2D>(e, {0, 0});
    probe.radius = 1;
    // Radii 1 and 0.5 meet at distance 1.5. The box spans y 1 to 2 and touches the circle at (0,
    // 1); farBox's nearest corner, (1.5, 1.5), is about 2.1 away.
    auto& touching = At<CircleCollider2D>(e, {1.5f, 0});
    touching.radius = 0.5f;
    auto& apart = At<CircleCollider2D>(e, {3, 0});
    auto& box = At<BoxCollider2D>(e, {0, 1.5f});
    box.size = {1, 1};
    auto& farBox = At<BoxCollider2D>(e, {2, 2});
    farBox.size = {1, 1};
    // The query writes into existing slots, so the vector is sized first.
    std::vector<Collider2D*> found(5);
    int n = Physics2D::OverlapCollider(probe, {}, found);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(found[0], &touching) << "in the order they were enabled";
    EXPECT_EQ(found[1], &box);
    (void)apart;
    EXPECT_TRUE(box.OverlapPoint({0.5f, 2}));
    EXPECT_FALSE(box.OverlapPoint({0.6f, 2}));
}

TEST(Physics2D, LayersTriggersLimitsAndDisabledCollidersFilterTheQuery) {
    Engine e;
    auto& probe = At<CircleCollider2D>(e, {0, 0});
    auto& onTwo = At<CircleCollider2D>(e, {0.1f, 0}, 2);
    auto& trigger = At<CircleCollider2D>(e, {0.2f, 0});
    trigger.isTrigger = true;
    auto& off = At<CircleCollider2D>(e, {0.3f, 0});
    off.set_enabled(false);
    std::vector<Collider2D*> found(5);
    // The 2 is a layer index, not a bit mask. It drops onTwo, and false drops the trigger as well;
    // the probe never finds itself.
    EXPECT_EQ(Physics2D::OverlapCollider(probe, ContactFilter2D::AllLayersExcept(2, false), found), 0);
    EXPECT_EQ(Physics2D::OverlapCollider(probe, ContactFilter2D::AllLayersExcept(2, true), found), 1);
    EXPECT_EQ(found[0], &trigger);
    EXPECT_EQ(Physics2D::OverlapCollider(probe, {0xffffffffu, true}, found), 2);
    // One slot for two hits: the result counts what was written.
    std::vector<Collider2D*> one(1);
    EXPECT_EQ(Physics2D::OverlapCollider(probe, {0xffffffffu, true}, one), 1);
    e.DestroyImmediate(trigger.gameObject());
    EXPECT_EQ(Physics2D::OverlapCollider(probe, {0xffffffffu, true}, found), 1);
    EXPECT_EQ(found[0], &onTwo);
}

TEST(Physics2D, DynamicBodiesFallAndKinematicOnesStay) {
    Engine e;
    auto& falling = At<Rigidbody2D>(e, {0, 0});
    auto& still = At<Rigidbody2D>(e, {5, 0});
    still.bodyType = Rigidbody2D::BodyType::Kinematic;
    falling.velocity = {1, 0};
    e.RunSeconds(1);
    EXPECT_NEAR(falling.position().x, 1, 0.05f);
    // A steady pull g drops a body g/2 in one second, so passing -4 needs g above 8.
    EXPECT_LT(falling.position().y, -4.0f);
    EXPECT_FLOAT_EQ(still.position().y, 0);
}

TEST(ParticleEffect, BurstsLiveTheirLifetimeAndCanRemoveTheirObject) {
    Engine e;
    auto& go = e.CreateGameObject("fx");
    Ref<GameObject> ref(&go);
    auto& ps = go.AddComponent<ParticleEffect>();
    ps.burstCount = 6;
    ps.Stop(true);
    ps.startLifetime = 0.3f;
    ps.duration = 0.2f;
    ps.destroyWhenDone = true;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 6);
    ps.Emit(4);
    EXPECT_EQ(ps.totalEmitted(), 10) << "the burst of the play and the extra four";
    e.RunSeconds(0.1f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 10);
    // 0.6 s in all: past both the 0.2 s play and the 0.3 s lifetime of the last particles.
    e.RunSeconds(0.5f);
    EXPECT_FALSE(ref) << "gone once nothing is alive";
}

} // namespace
