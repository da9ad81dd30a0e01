/*
 * Starts camera shakes directly or through a button, steps the engine and measures where the drawn
 * camera goes. A shake works through a parent object placed above the camera; the parent is there
 * as soon as the call returns, while the movement takes frames of game time to play out. The tests
 * compare the camera with the position recorded before the first shake, so anything a shake leaves
 * behind shows up as a distance from home.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "feedback/CameraWatch.h"
#include "game/feedback/ButtonScreenShake.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/Haptics.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// Counting goes through all the objects because Find() hands back one object and would hide a
// duplicate.
int CountNamed(engine::Engine& e, const std::string& name) {
    int n = 0;
    for (auto* go : e.AllObjects())
        if (go->name() == name) ++n;
    return n;
}

// Frames until this much game time has passed.
int FramesFor(float seconds) {
    // Counts 30 frames to the second and adds one to spare: 0.25 s is 7.5 frames, rounded up to 8,
    // plus 1 makes 9.
    return static_cast<int>(std::ceil(seconds * 30.0f)) + 1;
}

class CameraShake : public ::testing::Test {
  protected:
    engine::Engine e;
    // Members are initialised in the order they are declared: the camera needs the engine, and the
    // home position is read from the camera, so these three can't change places.
    engine::Camera& cam = AddMainCamera(e, {1, 2, -10});
    const Vector3 home = cam.view().position;
};

TEST_F(CameraShake, TheFirstShakeMakesOneParentAtTheCameraAndLaterShakesReuseIt) {
    FeedbackManager::CameraShake2D();
    ASSERT_EQ(CountNamed(e, "CameraShakeParent"), 1);
    engine::GameObject* parent = e.Find("CameraShakeParent");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(cam.transform().parent(), &parent->transform());
    // The parent takes over the camera's position and the camera sits at its origin, so putting it
    // in between doesn't move the picture.
    EXPECT_NEAR(Vector3::Distance(parent->transform().position(), home), 0, 1e-5f);
    EXPECT_NEAR(cam.transform().localPosition().magnitude(), 0, 1e-5f);
    FeedbackManager::CameraShake3D();
    FeedbackManager::CameraShake2D(0.25f, 0.2f, 3);
    EXPECT_EQ(CountNamed(e, "CameraShakeParent"), 1);
}

// What the player sees: the picture jumps about, within the shake's strength, and when the
// shake is over the camera stands exactly where it stood.
TEST_F(CameraShake, TheDrawnCameraJittersThenSettlesExactlyHome) {
    const Vector3 landmark{3, 4, 0};
    const Vector3 landmarkOnScreen = cam.WorldToScreenPoint(landmark);
    FeedbackManager::CameraShake2D(0.25f, 0.2f, 3);
    float screenJump = 0;
    CameraPath jitter;
    jitter.start = home;
    for (int i = 0; i < FramesFor(0.25f) - 1; ++i) {
        e.Step();
        jitter.farthest = std::max(jitter.farthest, Vector3::Distance(cam.view().position, home));
        screenJump =
            std::max(screenJump, Vector3::Distance(cam.WorldToScreenPoint(landmark), landmarkOnScreen));
    }
    EXPECT_GT(jitter.farthest, 0.01f);
    // The strength holds for each axis, so the farthest point is a corner of the square: 0.2 times
    // the root of 2, about 0.283.
    EXPECT_LE(jitter.farthest, 0.2f * std::sqrt(2.0f) + 1e-4f);
    EXPECT_GT(screenJump, 1.0f) << "the drawn picture moves by whole pixels";
    const CameraPath back = FollowCamera(e, cam, FramesFor(0.2f));
    EXPECT_EQ(back.end, home);
    EXPECT_EQ(cam.transform().rotation(), engine::Quaternion::identity());
}

TEST_F(CameraShake, ShakesInQuickSuccessionNeverDriftTheCamera) {
    for (int round = 0; round < 5; ++round) {
        FeedbackManager::CameraShake2D(0.25f, 0.2f, 3);
        // Three frames are 0.1 s of a 0.25 s shake, so the next one starts while this one is
        // running. If it took the displaced camera as its resting place, the error would grow with
        // the rounds.
        e.RunFrames(3);
        FeedbackManager::CameraShake3D(0.2f, 0.3f, 5);
        e.RunFrames(2);
    }
    const CameraPath settle = FollowCamera(e, cam, FramesFor(0.45f));
    EXPECT_EQ(settle.end, home);
    EXPECT_EQ(cam.transform().rotation(), engine::Quaternion::identity());
}

TEST_F(CameraShake, Only3DTiltsAndOnlyAboutTheFirstTwoAxes) {
    FeedbackManager::CameraShake2D(0.35f, 0.3f, 5);
    // Watching for 0.6 s also lets the 0.35 s shake finish before the 3D one begins.
    EXPECT_EQ(FollowCamera(e, cam, FramesFor(0.6f)).largestTilt, 0);

    FeedbackManager::CameraShake3D(0.35f, 0.3f, 5);
    float tilt = 0, roll = 0;
    for (int i = 0; i < FramesFor(0.35f); ++i) {
        e.Step();
        tilt = std::max(
            tilt, engine::Quaternion::Angle(engine::Quaternion::identity(), cam.transform().rotation()));
        const float z = cam.transform().eulerAngles().z;
        // Angles are read from 0 to 360, so a roll of -1 degree comes back as 359; the smaller of
        // 359 and 1 gives the true size.
        roll = std::max(roll, std::min(z, 360 - z));
    }
    EXPECT_GT(tilt, 0.5f);
    EXPECT_LE(tilt, 6.0f * std::sqrt(2.0f) + 0.5f) << "about 6 degrees on each of two axes at most";
    EXPECT_LT(roll, 0.5f);
    const CameraPath back = FollowCamera(e, cam, FramesFor(0.25f));
    EXPECT_EQ(back.end, home);
    EXPECT_LT(engine::Quaternion::Angle(engine::Quaternion::identity(), cam.transform().rotation()), 1e-3f);
}

// A frozen battle gives the jitter no time to follow its targets: an unscaled shake runs out
// without moving the camera.
TEST_F(CameraShake, AnUnscaledShakeWhileFrozenRunsOutWithoutMovingTheCamera) {
    e.time().set_timeScale(0);
    FeedbackManager::CameraShake2D(0.25f, 0.2f, 3, true);
    // Twice the length of the shake, so the check covers its end as well.
    const CameraPath path = FollowCamera(e, cam, FramesFor(0.5f));
    EXPECT_EQ(path.farthest, 0);
    EXPECT_EQ(path.end, home);
}

TEST_F(CameraShake, TheShakeButtonPlaysALightHapticAndShakes) {
    auto& go = e.CreateGameObject("ShakeButton");
    go.AddComponent<engine::Button>();
    go.AddComponent<ButtonScreenShake>();
    engine::LogCapture log;
    // No frame has run since the components were added, so the shake component must already be
    // listening to the button by now.
    go.GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(log.Count(engine::LogLevel::Debug, "Haptic: light impact"), 1);
    const CameraPath path = FollowCamera(e, cam, FramesFor(0.25f));
    EXPECT_GT(path.farthest, 0.01f);
    // The first path may end while the camera is still displaced; this second stretch gives it
    // time to settle.
    EXPECT_EQ(FollowCamera(e, cam, FramesFor(0.25f)).end, home);
}

} // namespace
