/*
 * Checks the HelperRoutines coroutines that wait, report progress over time and bring a 2D body
 * back to an earlier pose. A test starts a routine on an Owner component, directly or through
 * RewindBody, then advances the engine and looks at what the callbacks recorded. The owner's
 * object carries the routine, so deactivating it ends the wait, while destroying the body that is
 * being moved does not stop the rewind.
 */
#include "game/foundation/HelperRoutines.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Quaternion;
using engine::Rigidbody2D;
using engine::Vector2;
using engine::Vector3;

namespace {

class Owner : public engine::Component {};

TEST(HelperRoutinesTest, WaitForCountsRealTimeEvenWhileFrozen) {
    engine::Engine e;
    auto& owner = e.CreateGameObject("owner").AddComponent<Owner>();
    e.time().set_timeScale(0);
    bool called = false;
    owner.StartRoutine(HelperRoutines::WaitFor(0.5f, [&] { called = true; }));
    // Time scale 0 stops scaled time, so only real time can bring the callback: not after 0.4 s,
    // but by 0.6 s.
    e.RunSeconds(0.4f);
    EXPECT_FALSE(called);
    e.RunSeconds(0.2f);
    EXPECT_TRUE(called);
    // It belongs to its owner: a deactivated owner never calls.
    bool late = false;
    owner.StartRoutine(HelperRoutines::WaitFor(0.1f, [&] { late = true; }));
    // Deactivated while the wait is already under way, well before its 0.1 s are over.
    owner.gameObject().SetActive(false);
    e.RunSeconds(0.5f);
    EXPECT_FALSE(late);
}

TEST(HelperRoutinesTest, AnimateValueChangeReportsRawFractionsFromTheFirstResume) {
    for (bool fixedStep : {false, true}) {
        SCOPED_TRACE(fixedStep ? "fixed step" : "frame");
        engine::Engine e;
        auto& owner = e.CreateGameObject("owner").AddComponent<Owner>();
        std::vector<float> values;
        int done = 0;
        owner.StartRoutine(HelperRoutines::AnimateValueChange([&](float f) { values.push_back(f); }, 0.09f,
                                                              [&] { ++done; }, fixedStep));
        EXPECT_TRUE(values.empty()); // nothing inside the start call
        e.RunFrames(10);
        ASSERT_EQ(done, 1);
        ASSERT_GE(values.size(), 2u);
        // The first report comes after some time has passed, so a fraction of 0 is not reported.
        EXPECT_GT(values.front(), 0);
        // Unclamped: both clocks reach 0.1 s at the last step, past the 0.09 s asked for.
        EXPECT_NEAR(values.back(), 0.1f / 0.09f, 1e-3f);
        // Only the last value may reach 1; the routine ends with the first one that does.
        for (size_t i = 0; i + 1 < values.size(); ++i)
            EXPECT_LT(values[i], 1.0f);
    }
}

TEST(HelperRoutinesTest, AnimateValueChangeOfNoLengthEndsAtOnceWithOne) {
    engine::Engine e;
    // With no duration and no elapsed time the fraction would be 0 / 0. The routine must report
    // exactly 1 instead, once, and then finish in the first step.
    e.time().set_timeScale(0); // the clock does not move at all
    auto& owner = e.CreateGameObject("owner").AddComponent<Owner>();
    std::vector<float> values;
    bool done = false;
    owner.StartRoutine(HelperRoutines::AnimateValueChange([&](float f) { values.push_back(f); }, 0,
                                                          [&] { done = true; }, false));
    e.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(values, std::vector<float>{1.0f});
}

// Angles in degrees. The one halfway shows which way the body turned, which start and end alone
// cannot tell.
struct RewindCase {
    float fromAngle, toAngle, halfwayAngle;
};

TEST(HelperRoutinesTest, RewindBodyStopsTheBodyAndTurnsItBackTheShorterWay) {
    // From 350 to 10 the shorter way is +20, so halfway is 360, or 0. From 0 to 190 it is -170, so
    // halfway is -85, or 275. From 270 to 45 it is +135, so halfway is 337.5.
    const RewindCase cases[] = {
        {350, 10, 0},  // across zero, upwards
        {10, 350, 0},  // across zero, downwards
        {90, 0, 45},   // plain
        {0, 170, 85},  // just under half a turn: upwards
        {0, 190, 275}, // just over: downwards
        {270, 45, 337.5f},
    };
    for (const RewindCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromAngle) + " -> " + std::to_string(c.toAngle));
        engine::Engine e;
        auto& go = e.CreateGameObject("body");
        auto& body = go.AddComponent<Rigidbody2D>();
        auto& owner = e.CreateGameObject("owner").AddComponent<Owner>();
        body.set_position({4, -2});
        body.set_rotation(c.fromAngle);
        body.velocity = {3, 3};
        body.angularVelocity = 90;
        bool done = false;
        // The z of 5 has no effect on a 2D body, which ends at (0, 2).
        HelperRoutines::RewindBody(body, owner, Vector3{0, 2, 5}, Quaternion::Euler(0, 0, c.toAngle), 0.2f,
                                   [&] { done = true; });
        // Checked before any frame runs: the body must be kinematic and at rest as soon as the
        // call returns, or physics would work against the rewind.
        EXPECT_EQ(body.bodyType, Rigidbody2D::BodyType::Kinematic);
        EXPECT_EQ(body.velocity, Vector2{});
        EXPECT_EQ(body.angularVelocity, 0);
        // 0.1 s in: five of the ten fixed steps.
        e.RunFrames(3);
        // Halfway from (4, -2) to (0, 2) is (2, 0).
        EXPECT_NEAR(body.position().x, 2, 0.05f);
        EXPECT_NEAR(body.position().y, 0, 0.05f);
        // DeltaAngle compares around the circle, so 359.9 and 0 count as 0.1 apart.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(body.rotation(), c.halfwayAngle), 0, 1.0f);
        e.RunFrames(4);
        ASSERT_TRUE(done);
        EXPECT_EQ(body.position(), (Vector2{0, 2}));
        EXPECT_NEAR(engine::Mathf::DeltaAngle(body.rotation(), c.toAngle), 0, 1e-3f);
    }
}

TEST(HelperRoutinesTest, RewindBodyOutlivedByItsOwnerStillCompletes) {
    engine::Engine e;
    auto& go = e.CreateGameObject("body");
    auto& body = go.AddComponent<Rigidbody2D>();
    // A separate object from the body, so the routine lives on after the body is destroyed.
    auto& owner = e.CreateGameObject("owner").AddComponent<Owner>();
    bool done = false;
    HelperRoutines::RewindBody(body, owner, Vector3{1, 1}, Quaternion::identity(), 0.2f,
                               [&] { done = true; });
    e.Step();
    // The rewind is one frame old here. It has to notice that the body is gone and still call
    // back, so code waiting for the end is not left hanging.
    e.Destroy(go);
    e.RunFrames(10); // no access to the destroyed body
    EXPECT_TRUE(done);
}

} // namespace
