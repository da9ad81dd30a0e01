/*
 * Checks the helpers that put pictures, labels and stretched rectangles under a canvas. The first
 * test feeds each kind of sprite source to a picture and looks at the art that results; the second
 * looks at layout and at which elements catch taps. Every test builds its own engine and canvas,
 * so nothing is shared between them.
 */
#include "game/scenes/BuilderHelpers.h"

#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace {

// A picture shows what it is given by name or as a sprite; an empty name or none draws no art,
// which the screen blocker and fade rely on.
TEST(BuilderHelpers, APictureShowsTheArtItIsGivenAndNoneForAnEmptyName) {
    engine::Engine e;
    auto& canvas = e.CreateGameObjectWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    const engine::SpritePtr sized = engine::MakeSprite("card_bg", {3, 4});
    // Covers each form a source takes here: a literal, a std::string, a finished sprite, an empty
    // name and a null pointer.
    const struct {
        builders::SpriteSource source;
        const char* shownName; // nullptr: no art
    } cases[] = {
        {"card_glow", "card_glow"}, {std::string("btn_green"), "btn_green"},
        {sized, "card_bg"},         {"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto& img = builders::PictureNode(e, "P", &canvas.transform(), c.source, builders::kCentre, {10, 20},
                                          {30, 40});
        if (!c.shownName) {
            EXPECT_EQ(img.sprite, nullptr);
            // With no sprite there is no name to read, so the case ends here.
            continue;
        }
        ASSERT_NE(img.sprite, nullptr) << c.shownName;
        EXPECT_EQ(img.sprite->name, c.shownName);
    }
    auto& sizedImg = builders::PictureNode(e, "S", &canvas.transform(), sized, builders::kCentre, {}, {1, 1});
    // Compares pointers, not names: a new sprite made from the name "card_bg" would fail, as it
    // would lose the 3 by 4 size.
    EXPECT_EQ(sizedImg.sprite, sized) << "a sprite given is used as it is, size and all";
}

TEST(BuilderHelpers, PicturesAndLabelsOnTheirOwnRectanglesLetTapsThroughAndSitWhereTold) {
    engine::Engine e;
    auto& canvas = e.CreateGameObjectWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& picture = builders::PictureNode(e, "P", &canvas.transform(), "x", {0, 1}, {10, -20}, {30, 40});
    auto& label = builders::Label(e, "L", &canvas.transform(), "FIGHT!", 96, {1, 0}, {-5, 6}, {70, 80});
    // Fill makes the object and Picture adds the art to it, unlike PictureNode, which makes its
    // own object. That difference decides whether taps are caught.
    auto& tappable =
        builders::Picture(builders::Fill(e, "F", &canvas.transform()), "", engine::Color::black());
    EXPECT_FALSE(picture.raycastTarget);
    EXPECT_FALSE(label.raycastTarget);
    EXPECT_TRUE(tappable.raycastTarget) << "a picture on an existing object swallows taps, as a blocker must";
    EXPECT_EQ(tappable.color, engine::Color::black());
    EXPECT_EQ(label.text(), "FIGHT!");
    EXPECT_FLOAT_EQ(label.fontSize, 96);
    auto& rt = builders::RectOf(label.gameObject());
    // The single anchor passed in becomes both minimum and maximum. With the two equal, the size
    // delta is the label's actual size, here 70 by 80.
    EXPECT_EQ(rt.anchorMin(), (engine::Vector2{1, 0}));
    EXPECT_EQ(rt.anchorMax(), (engine::Vector2{1, 0}));
    EXPECT_EQ(rt.anchoredPosition(), (engine::Vector2{-5, 6}));
    EXPECT_EQ(rt.sizeDelta(), (engine::Vector2{70, 80}));
    auto& fill = builders::RectOf(tappable.gameObject());
    EXPECT_EQ(fill.anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(fill.anchorMax(), (engine::Vector2{1, 1}));
}

} // namespace
