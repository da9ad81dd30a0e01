#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;

// The main camera is the one tagged so, else the first enabled; a disabled one no longer counts.
TEST(Camera, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    engine::Engine e;
    EXPECT_EQ(Camera::Main(e), nullptr) << "no camera yet";
    auto& first = e.CreateGameObject("First").AddComponent<Camera>();
    auto& second = e.CreateGameObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(e), &first);
    second.gameObject().set_tag("MainCamera");
    EXPECT_EQ(Camera::Main(e), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(e), &first);
    first.set_enabled(false);
    EXPECT_EQ(Camera::Main(e), nullptr);
    second.gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(e), &second);
}

} // namespace
