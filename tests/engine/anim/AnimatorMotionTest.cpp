/*
 * Checks the chain from motion curves to moved objects: a controller's states carry a MotionClip,
 * the Animator decides which state plays and how far it is, and AnimatorMotion adds the evaluated
 * pose to the target's rest pose. Expected values are therefore the rest value plus a curve value,
 * at a time counted in frames. The tests also cover which channels are written at all, so that
 * other code can move the rest, and what happens when targets, objects or controllers go away
 * while playing.
 */
#include "engine/anim/AnimatorMotion.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Frames are 1/30 s: a 0.3 s state lasts 9 frames.
std::shared_ptr<AnimatorController> Looks() {
    // Motion keys run from 0 to 1 over the state's length, whatever its seconds. A key given as
    // time and value has flat slopes, so motion eases in and out: a third of the way through a
    // 0-to-1 curve gives 3/9 - 2/27 = 7/27, not 1/3. Several expected values below depend on this.
    return AnimatorController::Builder("Looks")
        .State("Rest", 1, true)
        .State("Rise", 0.3f) // up by 2 and fades out
        .Motion(MotionChannel::Y, {{0, 0}, {1, 2}})
        .Motion(MotionChannel::Alpha, {{0, 1}, {1, 0}})
        .State("Bob", 0.6f, true) // up and down once a round
        .Motion(MotionChannel::Y, {{0, 0}, {0.5f, 1}, {1, 0}})
        .State("Grow", 0.3f)
        .Motion(MotionChannel::Scale, {{0, 1}, {1, 3}})
        .Motion(MotionChannel::Rotation, {{0, 0}, {1, 90}})
        .DefaultState("Rest")
        .Build();
}

// Members are initialised in the order written: the engine must come first, as the references
// after it point at objects it made. The animator sits on the parent and moves a child, so the
// tests can tell the two apart.
struct Rig {
    Engine e;
    GameObject& go = e.CreateGameObject("thing");
    GameObject& picture = e.CreateGameObject("picture", &go.transform());
    Animator& anim = go.AddComponent<Animator>();
    CanvasGroup& group = go.AddComponent<CanvasGroup>();
    AnimatorMotion& motion = go.AddComponent<AnimatorMotion>();
    Rig() {
        anim.set_controller(Looks());
        // The picture is put in place before it becomes the target, because (1, 5, 0) is the rest
        // pose that offsets are measured from.
        picture.transform().set_localPosition({1, 5, 0});
        motion.target = &picture.transform();
        motion.group = &group;
    }
    Vector3 At() const { return picture.transform().localPosition(); }
};

} // namespace

TEST(MotionClip, ChannelsWithoutCurvesKeepTheirRestValues) {
    MotionClip clip;
    EXPECT_TRUE(clip.empty());
    // The rest values are those that change nothing: offset and rotation 0, scale and alpha 1.
    MotionPose rest = clip.Evaluate(0.5f);
    EXPECT_EQ(rest.offset, Vector2(0, 0));
    EXPECT_EQ(rest.scale, Vector2(1, 1));
    EXPECT_EQ(rest.rotation, 0);
    EXPECT_EQ(rest.alpha, 1);

    clip.SetCurve(MotionChannel::Scale, AnimationCurve::Linear(0, 1, 1, 2));
    clip.SetCurve(MotionChannel::ScaleY, AnimationCurve::Linear(0, 1, 1, 0.5f));
    // At the end the uniform scale is 2 and ScaleY is 0.5, so x is 2 and y is 2 * 0.5 = 1.
    MotionPose p = clip.Evaluate(1);
    EXPECT_FLOAT_EQ(p.scale.x, 2) << "the uniform scale multiplies both axes";
    EXPECT_FLOAT_EQ(p.scale.y, 1);
}

TEST(MotionClip, ReadsCurvesFromAStateRecordAndReportsBadOnes) {
    LogCapture log;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(R"({"states": [
        {"name": "Drop", "length": 1, "motion": {
            "y": [[0, 4], [0.5, 0, -16, 0], [1, 0]],
            "alpha": [[0, 0], "half", [1, 1]],
            "wobble": [[0, 1]],
            "x": 3 }}]})"),
                                          "looks.json");
    ASSERT_TRUE(c);
    const MotionClip& m = c->FindState("Drop")->motion;
    // [time, value, in, out] keys take their slopes: a fall that speeds up, 4 - 16 t^2.
    EXPECT_NEAR(m.Evaluate(0.25f).offset.y, 3, 1e-4f);
    // This is the landing key: 4 - 16 * 0.25 = 0. The slope of -16 going in shapes only the part
    // before it; the slope of 0 going out keeps the value at 0 until the last key.
    EXPECT_NEAR(m.Evaluate(0.5f).offset.y, 0, 1e-4f);
    EXPECT_NEAR(m.Evaluate(0.5f).alpha, 0.5f, 1e-4f) << "the bad key is skipped, the others kept";
    EXPECT_TRUE(m.curve(MotionChannel::X).empty());
    // The index counts the keys as written, bad one included, so the message leads straight to the
    // faulty entry in the JSON.
    EXPECT_EQ(log.Count(LogLevel::Warning, "looks.json: states[0].motion.alpha[1]"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "looks.json: states[0].motion.wobble: not a motion channel; using nothing (ignored)"),
              1);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "looks.json: states[0].motion.x: expected a list of keys; using nothing (ignored)"),
              1);
}

TEST(AnimatorMotion, LaysThePlayingStateOverTheRestPose) {
    Rig r;
    r.e.Step();
    EXPECT_EQ(r.At(), Vector3(1, 5, 0)) << "a state without motion leaves the rest pose";
    r.anim.Play("Rise");
    r.e.RunFrames(3); // a third of the way
    // Three of nine frames is a third, where the eased curve stands at 7/27 of its height of 2:
    // about 0.52 above the rest height of 5.
    EXPECT_NEAR(r.At().y, 5 + 2 * (7.0f / 27), 1e-3f);
    EXPECT_FLOAT_EQ(r.At().x, 1);
    EXPECT_LT(r.group.alpha, 1);
    r.e.RunFrames(20);
    EXPECT_NEAR(r.At().y, 7, 1e-4f) << "a finished one-shot state holds its end";
    EXPECT_NEAR(r.group.alpha, 0, 1e-4f);
}

TEST(AnimatorMotion, LoopingStatesStartEachRoundAfresh) {
    Rig r;
    r.anim.Play("Bob");
    r.e.RunFrames(9); // half a round: the top
    EXPECT_NEAR(r.At().y, 6, 1e-4f);
    // The curve is 0 at both ends, so time 1 gives the rest height whether it is read as the end
    // of this round or the start of the next.
    r.e.RunFrames(9); // the end of the first round
    EXPECT_NEAR(r.At().y, 5, 1e-4f);
    // 27 frames are 1.5 rounds. The curve must be read at the fraction, 0.5, since 1.5 lies beyond
    // its last key.
    r.e.RunFrames(9); // the top again
    EXPECT_NEAR(r.At().y, 6, 1e-4f);
}

TEST(AnimatorMotion, CrossFadesBlendTheTwoPoses) {
    Rig r;
    r.anim.Play("Rise");
    // Twelve frames outlast the nine of Rise, so the fade starts from a held offset of 2.
    r.e.RunFrames(12);
    ASSERT_NEAR(r.At().y, 7, 1e-4f);
    r.anim.CrossFade("Bob", 0.2f);
    r.e.RunFrames(3); // half-way through the fade; Bob is a sixth into its round
    // Three frames are 0.1 s: half of the 0.2 s fade and a sixth of Bob's 0.6 s. A sixth is a
    // third of the way to the key at 0.5, so bob is 7/27, about 0.26, and the blended height is 5
    // + 1 + 0.13 = 6.13.
    float bob = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}).Evaluate(1.0f / 6);
    EXPECT_NEAR(r.At().y, 5 + 0.5f * 2 + 0.5f * bob, 1e-3f);
    // Nine frames since the fade began: it ended after six, and Bob is now half-way through its
    // round, at its top of 1.
    r.e.RunFrames(6);
    EXPECT_FALSE(r.anim.IsInTransition());
    EXPECT_NEAR(r.At().y, 5 + AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}).Evaluate(0.5f),
                1e-3f);
}

TEST(AnimatorMotion, ASwitchedOffAnimatorHoldsThePoseAndSwitchingTheMotionOffRestores) {
    Rig r;
    r.anim.Play("Grow");
    r.e.RunFrames(4);
    // Four of nine frames: the pose is held mid-way, where it differs from both ends and from
    // rest.
    r.anim.set_enabled(false);
    Vector3 held = r.picture.transform().localScale();
    Vector3 at = r.At();
    r.e.RunFrames(10);
    EXPECT_EQ(r.picture.transform().localScale(), held);
    EXPECT_EQ(r.At(), at);

    // No frame runs after this, so the switch itself must put the rest pose back.
    r.motion.set_enabled(false);
    EXPECT_EQ(r.picture.transform().localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(r.picture.transform().localEulerAngles().z, 0, 1e-3f);
    EXPECT_EQ(r.At(), Vector3(1, 5, 0));
}

TEST(AnimatorMotion, LeavesAloneWhatNoStateAnimates) {
    Engine e;
    auto& go = e.CreateGameObject("card");
    auto& anim = go.AddComponent<Animator>();
    // No default state is named and nothing calls Play: the controller starts in its one state by
    // itself.
    anim.set_controller(AnimatorController::Builder("Card")
                            .State("Pop", 0.3f)
                            .Motion(MotionChannel::Scale, {{0, 0.5f}, {1, 1}})
                            .Build());
    go.AddComponent<AnimatorMotion>(); // moves its own object
    e.Step();
    // Someone else slides and turns the card meanwhile.
    go.transform().set_localPosition({3, 4, 0});
    go.transform().set_localEulerAngles({0, 0, 30});
    // Four frames in all, so Pop is still growing. Its scale is written each frame, but writing
    // position or rotation too would undo the changes made just above.
    e.RunFrames(3);
    EXPECT_EQ(go.transform().localPosition(), Vector3(3, 4, 0));
    EXPECT_NEAR(go.transform().localEulerAngles().z, 30, 1e-3f);
    EXPECT_GT(go.transform().localScale().x, 0.5f);
    EXPECT_LT(go.transform().localScale().x, 1);
}

namespace {
// An interface rectangle at (10, 20) moved by its own animator.
struct RectRig {
    Engine e;
    GameObject& go = e.CreateGameObjectWith<RectTransform>("popup");
    RectTransform& rect = *go.GetComponent<RectTransform>();
    Animator& anim = go.AddComponent<Animator>();
    AnimatorMotion* motion = nullptr;
    // The mover is added here and not as a member initialiser, so that the rectangle already
    // stands at (10, 20), the place its motion is measured from.
    RectRig() {
        rect.set_anchoredPosition({10, 20});
        anim.set_controller(Looks());
        motion = &go.AddComponent<AnimatorMotion>();
    }
};
} // namespace

TEST(AnimatorMotion, MovesAnInterfaceRectangleInCanvasUnits) {
    RectRig r;
    r.anim.Play("Rise");
    r.e.RunFrames(12);
    EXPECT_NEAR(r.rect.anchoredPosition().x, 10, 1e-4f);
    EXPECT_NEAR(r.rect.anchoredPosition().y, 22, 1e-4f);
}

// Which kind of target it moves is found once per target: a new target, even one in the place
// of a destroyed one, is moved as what it is.
TEST(AnimatorMotion, ANewTargetIsMovedAsWhatItIs) {
    RectRig r;
    r.anim.Play("Rise");
    r.e.RunFrames(12);
    ASSERT_NEAR(r.rect.anchoredPosition().y, 22, 1e-4f);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto& plain = r.e.CreateGameObject("plain");
        plain.transform().set_localPosition({1, 5, 0});
        r.motion->target = &plain.transform();
        // The new target has its own rest pose, so it is taken again after the switch; offsets
        // then start from y 5, not from the rectangle's 20.
        r.motion->CaptureRest();
        // The explicit time restarts Rise. Without it, Play would leave the already current state
        // at its held end.
        r.anim.Play("Rise", 0);
        r.e.RunFrames(12);
        EXPECT_NEAR(plain.transform().localPosition().y, 7, 1e-4f);
        EXPECT_NEAR(r.rect.anchoredPosition().y, 22, 1e-4f) << "the old target is left where it was";
        // Freeing the object each round lets the next one be made at the same address.
        r.e.DestroyImmediate(plain);
    }
}

TEST(AnimatorMotion, ObjectsDestroyedMidAnimationEndQuietly) {
    LogCapture log;
    struct Ears : Component, AnimationEventReceiver {
        int heard = 0;
        Ears() {
            RegisterAnimationEvent("Done", [this] { ++heard; });
        }
    };
    auto controller = AnimatorController::Builder("Fx")
                          .State("Rest", 1, true)
                          .State("Rise", 0.3f)
                          .Event(0.3f, "Done")
                          .Motion(MotionChannel::Y, {{0, 0}, {1, 2}})
                          .Build();

    // The moved picture goes first: its mover goes on without it.
    Rig r;
    // This replaces the controller set by the rig's constructor with one that has an end event.
    r.anim.set_controller(controller);
    auto& ears = r.go.AddComponent<Ears>();
    r.anim.Play("Rise");
    r.e.RunFrames(3);
    // Three frames in, six before the event is due, so the event has to come from an animator
    // whose picture is gone.
    r.e.Destroy(r.picture);
    r.e.RunFrames(12);
    EXPECT_EQ(ears.heard, 1) << "the animation itself still ends";
    // A mover that was never given a target moves its own object. One whose target was destroyed
    // must not fall back to that, or the parent would start to rise.
    EXPECT_EQ(r.go.transform().localPosition(), Vector3(0, 0, 0)) << "nothing else is moved instead";

    // The whole object goes: no event, no line in the log.
    auto& other = r.e.CreateGameObject("other");
    auto& anim = other.AddComponent<Animator>();
    anim.set_controller(controller);
    auto& otherEars = other.AddComponent<Ears>();
    other.AddComponent<AnimatorMotion>();
    Ref<Ears> watch(&otherEars);
    anim.Play("Rise");
    r.e.RunFrames(3);
    // The object goes at frame three of nine, before its event. The empty log also covers the
    // first half of the test, as the capture has been open since the start.
    r.e.Destroy(other);
    r.e.RunFrames(12);
    EXPECT_FALSE(watch);
    EXPECT_TRUE(log.entries().empty());
}

// A controller swapped for one that animates other parts: the new one's parts are written,
// even when it was made where the old one lay (freed the moment it was let go).
TEST(AnimatorMotion, ASwappedControllerMovesOnlyWhatItAnimates) {
    Engine e;
    auto& go = e.CreateGameObject("card");
    auto& anim = go.AddComponent<Animator>();
    auto riser = [] {
        return AnimatorController::Builder("Riser")
            .State("Rise", 0.3f)
            .Motion(MotionChannel::Y, {{0, 0}, {1, 2}})
            .Build();
    };
    auto grower = [] {
        return AnimatorController::Builder("Grower")
            .State("Grow", 0.3f)
            .Motion(MotionChannel::Scale, {{0, 1}, {1, 2}})
            .Build();
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        anim.set_controller(nullptr); // the last one is freed here
        anim.set_controller(round % 2 ? grower() : riser());
        // The mover is added once, after the first controller is in place, and kept for the other
        // rounds. Each later round therefore hands a new controller to a mover that already knew
        // another.
        if (!go.GetComponent<AnimatorMotion>()) go.AddComponent<AnimatorMotion>();
        e.RunFrames(3);
        // Someone else places the card meanwhile: only what the playing controller animates moves.
        go.transform().set_localPosition({3, 4, 0});
        go.transform().set_localScale({1, 1, 1});
        // Six of nine frames: the state is still under way. A channel left over from the last
        // round would overwrite the position or scale set just above.
        e.RunFrames(3);
        if (round % 2) {
            EXPECT_EQ(go.transform().localPosition(), Vector3(3, 4, 0));
            EXPECT_GT(go.transform().localScale().x, 1);
        } else {
            EXPECT_GT(go.transform().localPosition().y, 0);
            EXPECT_EQ(go.transform().localScale(), Vector3(1, 1, 1));
        }
    }
}
