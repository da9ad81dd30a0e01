/*
 * Pins down which camera counts as the main one, and that two ways of mapping world points to the
 * screen agree to the last bit. The first test takes one engine through a chain of states, so each
 * expectation rests on the changes before it. The second gives each case a fresh engine and
 * camera, then sends the same points through the camera's view and through the viewport and screen
 * steps.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <array>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

using engine::Camera;

// The main camera is the one tagged so, else the first enabled; a disabled one no longer counts.
TEST(Camera, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    engine::Engine e;
    EXPECT_EQ(Camera::Main(e), nullptr) << "no camera yet";
    auto& first = e.CreateGameObject("First").AddComponent<Camera>();
    auto& second = e.CreateGameObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(e), &first);
    // The tag outranks creation order, so the second camera takes over while the first is still
    // enabled.
    second.gameObject().set_tag("MainCamera");
    EXPECT_EQ(Camera::Main(e), &second);
    // Hiding the object rules its camera out just as disabling the component does, even though the
    // tag stays.
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(e), &first);
    first.set_enabled(false);
    EXPECT_EQ(Camera::Main(e), nullptr);
    second.gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(e), &second);
}

// Drawing maps corners through the camera's view worked out once; every point must come out
// exactly as the viewport and screen steps give it, or pictures would shift by a pixel.
TEST(Camera, TheViewMapsPointsExactlyAsTheViewportAndScreenSteps) {
    // An aspect of 0 means the case sets none and the camera keeps the one it has.
    struct Case {
        const char* name;
        float size, aspect;
        engine::Vector3 euler;
        engine::Rect rect;
    };
    const Case cases[] = {
        {"plain", 5, 0, {0, 0, 0}, {0, 0, 1, 1}},
        {"turned", 7.5f, 0, {0, 0, 23}, {0, 0, 1, 1}},
        {"tilted, own aspect, part of the window", 3, 0.6f, {10, -20, 95}, {0.1f, 0.2f, 0.5f, 0.7f}},
        {"no height", 0, 0, {0, 0, 0}, {0, 0, 1, 1}},
    };
    // A fixed seed gives the same points on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-40, 40);
    // Comparing bit patterns is stricter than comparing floats: 0 and -0 differ, and a NaN equals
    // itself when its bits match, which == would deny. That matters for the case with no height.
    auto bits = [](engine::Vector3 v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    for (const Case& c : cases) {
        engine::Engine e;
        auto& cam = e.CreateGameObject("Cam").AddComponent<Camera>();
        cam.transform().set_position({coord(rng), coord(rng), -10});
        cam.transform().set_eulerAngles(c.euler);
        cam.orthographicSize = c.size;
        if (c.aspect > 0) cam.set_aspect(c.aspect);
        cam.rect = c.rect;
        // Taken only after position, angles, size, aspect and rect are set, since the one view
        // serves all the points below.
        const engine::CameraView view = cam.view();
        for (int i = 0; i < 50; ++i) {
            engine::Vector3 p{coord(rng), coord(rng), coord(rng)};
            EXPECT_EQ(bits(view.WorldToScreenPoint(p)),
                      bits(cam.ViewportToScreenPoint(cam.WorldToViewportPoint(p))))
                << c.name << " at " << p.x << "," << p.y << "," << p.z;
        }
        // A picture's four corners at once.
        for (int i = 0; i < 20; ++i) {
            engine::Vector3 corners[4];
            for (auto& p : corners)
                p = {coord(rng), coord(rng), coord(rng)};
            engine::Vector2 screen[4];
            view.WorldToScreenPoints(corners, screen);
            for (int k = 0; k < 4; ++k) {
                engine::Vector3 one = cam.ViewportToScreenPoint(cam.WorldToViewportPoint(corners[k]));
                // The batch call yields only x and y, so z is set to 0 on both sides to leave it
                // out of the comparison.
                EXPECT_EQ(bits({screen[k].x, screen[k].y, 0}), bits({one.x, one.y, 0}))
                    << c.name << " corner " << k;
            }
        }
    }
}

} // namespace
