// The scrolling raw picture: the window onto the picture moves with game time, and the drawn
// picture shows the moved window with the picture repeating past its edge.
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "feedback/DrawnPicture.h"
#include "game/foundation/SceneryComponents.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;

namespace {

// A raw picture filling a screen canvas, with a scroller beside it.
struct ScrollScene {
    drawn::Window w;
    RawImage* image = nullptr;
    ImageScroller* scroller = nullptr;

    ScrollScene() {
        if (!w) return;
        std::optional<Engine::BuildScope> build(std::in_place, *w.engine);
        auto& root = w.engine->CreateGameObjectWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        auto& go = w.engine->CreateGameObjectWith<RectTransform>("Sea", &root.transform());
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetAnchors({0, 0}, {1, 1});
        rt.set_sizeDelta({0, 0});
        image = &go.AddComponent<RawImage>();
        image->texture = MakeSprite("btn_go_left");
        image->raycastTarget = false;
        scroller = &go.AddComponent<ImageScroller>();
        scroller->_img = Ref<RawImage>(*image);
        build.reset();
    }
};

TEST(ImageScroller, MovesTheWindowWithGameTimeKeepingItsSizeWithinOneRepeat) {
    ScrollScene s;
    REQUIRE_WINDOW(s.w);
    s.image->uvRect = {0, 0, 2, 1};
    s.scroller->_x = 0.25f;
    s.scroller->_y = -0.5f;
    s.w.engine->RunSeconds(1);
    const Rect r = s.image->uvRect;
    EXPECT_NEAR(r.x, 0.25f, 0.02f);
    EXPECT_NEAR(r.y, -0.5f, 0.04f);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 1);
    // Long runs stay within one repeat (the picture looks the same a whole repeat on).
    s.w.engine->RunSeconds(5);
    EXPECT_LT(std::fabs(s.image->uvRect.x), 1.0f);
    EXPECT_LT(std::fabs(s.image->uvRect.y), 1.0f);
    // Without a picture to move, nothing happens.
    s.scroller->_img = {};
    s.w.engine->RunFrames(2);
}

TEST(RawImage, AWindowMovedHalfAPictureShowsTheRightHalfThenTheLeftHalfAgain) {
    ScrollScene s;
    REQUIRE_WINDOW(s.w);
    s.scroller->set_enabled(false);
    drawn::Picture whole = s.w.Shoot();
    s.image->uvRect = {0.5f, 0, 1, 1};
    drawn::Picture moved = s.w.Shoot();
    ASSERT_TRUE(whole && moved);
    const int W = whole.w(), half = W / 2;
    int same = 0, differ = 0, checked = 0;
    for (int y = 4; y < whole.h() - 4; y += 37)
        for (int x = 4; x < half - 4; x += 13) {
            ++checked;
            // The moved window's left half is the picture's right half, and its right half the
            // picture's left half (the repeat past the edge).
            same += moved.At(x, y) == whole.At(x + half, y);
            same += moved.At(x + half, y) == whole.At(x, y);
            differ += moved.At(x, y) != whole.At(x, y);
        }
    EXPECT_GE(same, 2 * checked * 95 / 100) << "the halves swap places";
    EXPECT_GT(differ, checked / 10) << "the picture is not the same either way";
}

} // namespace
