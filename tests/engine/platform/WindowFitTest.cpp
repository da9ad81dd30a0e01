/*
 * Checks how a portrait picture is centred in a window of another shape and how pointer positions
 * are carried back into it. FitPortrait gives the picture's box in pixels; a WindowFit is told the
 * window and drawing sizes through Update before it maps any point. Window points count down from
 * the top-left, while picture points count up from the bottom-left.
 */
#include "engine/platform/sdl/WindowFit.h"

#include <gtest/gtest.h>

using engine::FitPortrait;
using engine::PixelBox;
using engine::Vector2;
using engine::WindowFit;

TEST(WindowFit, PortraitPictureIsLetterboxedIntoAnyWindowShape) {
    struct Case {
        const char* name;
        int w, h;
        PixelBox box;
    };
    // Sizes and offsets are cut to whole pixels: 1080 high gives a width of 1080 * 9 / 16 = 607.5,
    // so 607, and a left bar of (1920 - 607) / 2, so 656.
    const Case cases[] = {
        {"default window", 540, 960, {0, 0, 540, 960}},
        {"landscape full screen: bars left and right", 1920, 1080, {656, 0, 607, 1080}},
        {"tall phone: bars above and below", 1080, 2400, {0, 240, 1080, 1920}},
        {"square", 800, 800, {175, 0, 450, 800}},
        {"one pixel high", 300, 1, {149, 0, 1, 1}},
        {"degenerate size is raised to one pixel", 0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelBox b = FitPortrait(c.w, c.h);
        EXPECT_EQ(b, c.box);
        // The max matches the one-pixel box expected for a window of size 0.
        EXPECT_LE(b.x + b.w, std::max(c.w, 1));
        EXPECT_LE(b.y + b.h, std::max(c.h, 1));
    }
}

TEST(WindowFit, PointerMapsIntoThePictureWithYUp) {
    struct Case {
        const char* name;
        int ww, wh, dw, dh; // window points and drawing pixels
        Vector2 point;      // window point from the top-left
        std::optional<Vector2> expected;
    };
    // The box's offset comes off x, and y is flipped: {756, 80} gives 756 - 656 = 100 and 1080 -
    // 80 = 1000. At double density {270, 480} is first scaled to {540, 960}.
    const Case cases[] = {
        {"top-left corner is the picture's top", 540, 960, 540, 960, {0, 0}, Vector2{0, 960}},
        {"bottom-right corner", 540, 960, 540, 960, {540, 960}, Vector2{540, 0}},
        {"high density: points are doubled into pixels", 540, 960, 1080, 1920, {270, 480}, Vector2{540, 960}},
        {"landscape: the left bar is outside", 1920, 1080, 1920, 1080, {100, 500}, std::nullopt},
        {"landscape: picture's left edge", 1920, 1080, 1920, 1080, {656, 1080}, Vector2{0, 0}},
        {"landscape: inside", 1920, 1080, 1920, 1080, {756, 80}, Vector2{100, 1000}},
        {"tall: the top bar is outside", 1080, 2400, 1080, 2400, {500, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFit fit;
        fit.Update(c.ww, c.wh, c.dw, c.dh);
        auto p = fit.ToCanvas(c.point);
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        if (p) {
            EXPECT_NEAR(p->x, c.expected->x, 1e-3f);
            EXPECT_NEAR(p->y, c.expected->y, 1e-3f);
        }
    }
}

TEST(WindowFit, DragsLeavingThePictureArePulledOntoItsEdge) {
    WindowFit fit;
    fit.Update(1920, 1080, 1920, 1080);
    Vector2 left = fit.ToCanvasClamped({0, 540});
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_FLOAT_EQ(left.y, 540);
    // Unclamped this would be x = 1919 - 656 = 1263 and y = 1080 + 50 = 1130; each is pulled back
    // to the far edge, which is the full size 607 and not 606.
    Vector2 beyond = fit.ToCanvasClamped({1919, -50});
    EXPECT_FLOAT_EQ(beyond.x, 607);
    EXPECT_FLOAT_EQ(beyond.y, 1080);
    // A finger reports fractions of the window.
    Vector2 middle = fit.FromNormalized({0.5f, 0.5f});
    // The result is a window point, 0.5 * 1920, with no bar taken off.
    EXPECT_FLOAT_EQ(middle.x, 960);
    EXPECT_FLOAT_EQ(middle.y, 540);
}
