/*
 * Drives a camera that glides or jumps between named viewpoints and checks where it ends up. The
 * Glides fixture builds an engine with a tagged main camera, two marker objects and a
 * ShotPositions component, then calls OnValueChanged and runs one frame. Tests ask for a move
 * through the static LerpPosition or ForcePosition, advance engine time, and read the camera's
 * transform and IsMoving. P() goes through the component's static Instance, so the component has
 * to exist before a test body runs.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/foundation/CameraPositionsBase.h"

#include <gtest/gtest.h>

enum class ShotPosition { Start = 0, Playing = 1, GameOver = 2 };
// A specialization has to be declared before anything instantiates the template for this type,
// hence its place ahead of the class below. The tests expect cams to end up with one entry per
// value, in this order.
template <> struct EnumValues<ShotPosition> {
    static constexpr std::array<ShotPosition, 3> values{ShotPosition::Start, ShotPosition::Playing,
                                                        ShotPosition::GameOver};
};

class ShotPositions : public CameraPositionsBase<ShotPosition, ShotPositions> {
  public:
    static std::string NameOf(ShotPosition p) {
        switch (p) {
        case ShotPosition::Start:
            return "Start";
        case ShotPosition::Playing:
            return "Playing";
        case ShotPosition::GameOver:
            return "GameOver";
        }
        // Reached only by a number cast to the enum that matches no enumerator.
        return "?";
    }
};

namespace {

using engine::Vector3;

// A main camera at the origin and markers for Start and Playing; GameOver has none.
struct Glides : ::testing::Test {
    engine::Engine engine{nullptr, 1};
    engine::Transform* camera = nullptr;
    engine::Transform* start = nullptr;
    engine::Transform* playing = nullptr;

    Glides() {
        engine.MakeCurrent();
        auto& cam = engine.CreateGameObject("Main Camera");
        cam.set_tag("MainCamera");
        cam.AddComponent<engine::Camera>();
        camera = &cam.transform();
        start = &engine.CreateGameObject("StartMark").transform();
        playing = &engine.CreateGameObject("PlayingMark").transform();
        playing->set_position({10, 4, -10});
        auto& positions = engine.CreateGameObject("Positions").AddComponent<ShotPositions>();
        // Listed out of order and without GameOver on purpose: OnValueChanged has to sort the
        // entries and add the third one with an empty cam.
        positions.cams = {{ShotPosition::Playing, playing}, {ShotPosition::Start, start}};
        positions.OnValueChanged();
        engine.RunFrames(1);
    }
    ShotPositions& P() { return *ShotPositions::Instance(); }
};

TEST_F(Glides, EveryViewpointGetsOneEntryInOrder) {
    ASSERT_EQ(P().cams.size(), 3u);
    EXPECT_EQ(P().cams[0].position, ShotPosition::Start);
    EXPECT_EQ(P().cams[0].cam.get(), start);
    EXPECT_EQ(P().cams[1].cam.get(), playing);
    EXPECT_FALSE(P().cams[2].cam);
    // A fourth entry repeats Start with no marker. Were it to win over the first, cams[0] would
    // lose its marker.
    P().cams.push_back({ShotPosition::Start, {}});
    P().OnValueChanged();
    EXPECT_EQ(P().cams.size(), 3u);
    EXPECT_EQ(P().cams[0].cam.get(), start) << "the first of two entries stays";
}

TEST_F(Glides, AGlideMovesAlongTheCurveAndIsMovingUntilItEnds) {
    ShotPositions::LerpPosition(ShotPosition::Playing, 0.5f);
    EXPECT_TRUE(P().IsMoving());
    engine.RunSeconds(0.25f);
    EXPECT_TRUE(P().IsMoving());
    EXPECT_GT(camera->position().x, 0.5f);
    EXPECT_LT(camera->position().x, 9.5f);
    // Now 0.65 s have passed in total, beyond the 0.5 s glide.
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(P().IsMoving());
    EXPECT_NEAR(camera->position().x, 10, 1e-4f);
    EXPECT_NEAR(camera->position().z, -10, 1e-4f);
}

TEST_F(Glides, AGlideToTheTargetAlreadyChosenDoesNothingEvenWhileItRuns) {
    ShotPositions::LerpPosition(ShotPosition::Playing, 1);
    engine.RunSeconds(0.3f);
    // A restart would store a new routine handle, which the position alone could not reveal
    // because no frame runs between the two calls.
    auto handle = P().cameraLerp;
    const Vector3 at = camera->position();
    ShotPositions::LerpPosition(ShotPosition::Playing, 1);
    EXPECT_TRUE(P().cameraLerp == handle) << "the glide was not restarted";
    EXPECT_EQ(camera->position(), at);
    // Forcing also makes Start the chosen target, so the glide requested next has nothing to do.
    ShotPositions::ForcePosition(ShotPosition::Start);
    ShotPositions::LerpPosition(ShotPosition::Start, 1);
    EXPECT_FALSE(P().IsMoving());
}

TEST_F(Glides, ForcingDuringAGlideLeavesTheCameraExactlyThere) {
    ShotPositions::LerpPosition(ShotPosition::Playing, 1);
    engine.RunSeconds(0.3f);
    ShotPositions::ForcePosition(ShotPosition::Start);
    // Longer than the 0.7 s the glide had left, so a glide still running would have pulled the
    // camera off Start.
    engine.RunSeconds(1);
    EXPECT_FALSE(P().IsMoving());
    EXPECT_EQ(camera->position(), start->position());
}

TEST_F(Glides, AViewpointWithoutAMarkerIsLoggedAndTheCameraStays) {
    camera->set_position({1, 2, 3});
    engine::LogCapture log;
    ShotPositions::LerpPosition(ShotPosition::GameOver, 1);
    ShotPositions::ForcePosition(ShotPosition::GameOver);
    engine.RunSeconds(1.5f);
    // One error from each of the two calls, ending in the text that NameOf returns.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Missing camera position: GameOver"), 2);
    EXPECT_EQ(camera->position(), (Vector3{1, 2, 3}));
}

} // namespace
