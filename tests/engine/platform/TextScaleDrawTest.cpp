// The player's text size as the window draws it: labels grow with it and never spill out of
// their boxes for it.
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "feedback/DrawnPicture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;

namespace {

// Edges are inclusive pixel positions, hence the + 1 in the sizes. They start inverted so the
// first pixel found sets all four. With no pixel found, width and height come out hugely negative,
// which the "is drawn" checks catch.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// A label on a screen canvas over the red background, drawn at `scale`; where its letters are
// and where its box is, in window pixels from the top-left.
struct LabelShot {
    Ink ink;
    Ink box;
};

std::optional<LabelShot> Draw(const char* words, Vector2 boxSize, float fontSize, float scale) {
    drawn::Window w;
    if (!w) return std::nullopt;
    w.engine->GetSystem<TextScale>().scale = scale;
    // Held in an optional so that reset() can end the build before the frame runs, once the canvas
    // and the label have their anchors, size, words and colour.
    std::optional<Engine::BuildScope> build(std::in_place, *w.engine);
    auto& root = w.engine->CreateGameObjectWith<RectTransform>("Canvas");
    auto& canvas = root.AddComponent<Canvas>();
    auto& go = w.engine->CreateGameObjectWith<RectTransform>("Label", &root.transform());
    auto& rt = static_cast<RectTransform&>(go.transform());
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.set_sizeDelta(boxSize);
    auto& label = go.AddComponent<Text>();
    label.set_text(words);
    label.fontSize = fontSize;
    label.color = Color(1, 1, 1, 1);
    build.reset();
    w.engine->RunFrames(1);
    drawn::Picture shot = w.Shoot();
    if (!shot) return std::nullopt;
    LabelShot out;
    for (int y = 0; y < shot.h(); ++y)
        for (int x = 0; x < shot.w(); ++x) {
            // Anything not exactly the red background counts as ink, so the soft edges of letters
            // widen the bounds too.
            if (shot.At(x, y) == 0xff0000) continue;
            out.ink.left = std::min(out.ink.left, x);
            out.ink.right = std::max(out.ink.right, x);
            out.ink.top = std::min(out.ink.top, y);
            out.ink.bottom = std::max(out.ink.bottom, y);
        }
    auto corners = rt.GetWorldCorners();
    Vector2 lo = canvas.CanvasToWindow(corners[0].xy()), hi = canvas.CanvasToWindow(corners[2].xy());
    // Canvas y runs up and picture y runs down, so the upper corner gives the top edge: in a
    // picture 960 high, hi.y = 600 becomes row 360.
    out.box = {static_cast<int>(lo.x), shot.h() - static_cast<int>(hi.y), static_cast<int>(hi.x),
               shot.h() - static_cast<int>(lo.y)};
    return out;
}

} // namespace

TEST(TextScaleDraw, AShortLabelGrowsWithTheTextSize) {
    auto normal = Draw("OK", {600, 200}, 60, 1);
    if (!normal) GTEST_SKIP() << "SDL's dummy video driver is not available";
    auto large = Draw("OK", {600, 200}, 60, 1.5f);
    // The first shot has shown that a window can be had, so an empty result now is a failure and
    // not a reason to skip.
    ASSERT_TRUE(large);
    ASSERT_GT(normal->ink.height(), 4) << "the label is drawn";
    // The bound of 1.3 sits below the scale of 1.5 to leave room for rounding to whole pixels:
    // letters 40 high must come out above 52.
    EXPECT_GT(large->ink.height(), normal->ink.height() * 13 / 10);
    EXPECT_GT(large->ink.width(), normal->ink.width() * 13 / 10);
}

TEST(TextScaleDraw, ALabelThatFillsItsBoxAtTheDesignedSizeStaysInsideItAtTheLargest) {
    // Wide enough for the words at 60 and not at 90 or 75.
    auto normal = Draw("SCREEN SHAKE: OFF", {700, 100}, 60, 1);
    if (!normal) GTEST_SKIP() << "SDL's dummy video driver is not available";
    for (float scale : {1.25f, 1.5f}) {
        auto large = Draw("SCREEN SHAKE: OFF", {700, 100}, 60, scale);
        ASSERT_TRUE(large);
        SCOPED_TRACE(scale);
        ASSERT_GT(large->ink.width(), 10) << "the label is drawn";
        // One pixel of slack on each side, since the box's corners were cut to whole pixels.
        EXPECT_GE(large->ink.left, large->box.left - 1);
        EXPECT_LE(large->ink.right, large->box.right + 1);
        EXPECT_GE(large->ink.top, large->box.top - 1);
        EXPECT_LE(large->ink.bottom, large->box.bottom + 1);
        // Fitting the box may take back the growth, but must not go below the size drawn at scale
        // 1, give or take a pixel.
        EXPECT_GE(large->ink.height(), normal->ink.height() - 1) << "never smaller than designed";
    }
}
