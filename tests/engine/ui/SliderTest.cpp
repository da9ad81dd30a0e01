/*
 * Drives sliders and a toggle through their setters and through simulated pointer input, then
 * checks the stored value, the anchors of the fill and handle, and what the listeners heard. The
 * tests build a scene of their own, so no state passes between them. A setter is expected to take
 * effect within the call, while a queued pointer event counts only after frames have run. The
 * order of calls inside a test therefore matters: the range is set before the value, and the heard
 * list holds the changes in the order they came.
 */
#include "engine/ui/Slider.h"

#include "UiFixture.h"
#include "engine/ui/Toggle.h"

#include <cmath>

using namespace engine;
using uitest::ExpectNear;
using uitest::UiScene;

namespace {
// A 400-wide slider in the middle of the canvas with a fill area and a handle area.
struct SliderScene : UiScene {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> heard;

    SliderScene() {
        auto& rt = Rect("Slider", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40});
        rt.gameObject().AddComponent<Image>();
        auto& area = Rect("Fill Area", &rt, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // With a zero size delta the area takes its size from the anchors alone, so it is as wide
        // as the slider: 400 units. The fill's width is then 400 times its own anchor span.
        area.SetAnchors({0, 0}, {1, 1});
        fill = &Rect("Fill", &area, {0, 0}, {0, 0}, {0, 0});
        fill->SetAnchors({0, 0}, {0, 1});
        handle = &Rect("Handle", &rt, {0, 0.5f}, {0, 0}, {20, 40});
        slider = &rt.gameObject().AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        // The listener keeps a pointer to this scene, so a scene must stay where it was built and
        // not be copied or moved.
        slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
    }
};
} // namespace

TEST(SliderValue, HeldInsideTheRangeAndRoundedForWholeNumbers) {
    struct Case {
        const char* name;
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {"inside", 0, 10, false, 3.25f, 3.25f},
        {"below", 0, 10, false, -4, 0},
        {"above", 0, 10, false, 12, 10},
        {"whole numbers round", 0, 5, true, 2.6f, 3},
        {"whole numbers clamp then round", 0, 5, true, 7.4f, 5},
        {"range given upside down", 10, 0, false, 20, 10},
        {"not a number", 2, 6, false, std::nanf(""), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SliderScene s;
        s.slider->set_minValue(c.min);
        // The minimum goes in first, so the upside-down case passes through 10 with the old
        // maximum before it becomes 10 to 0. The not-a-number case starts its range at 2 so that
        // the expected minimum differs from a plain zero.
        s.slider->set_maxValue(c.max);
        s.slider->set_wholeNumbers(c.whole);
        s.slider->set_value(c.set);
        EXPECT_FLOAT_EQ(s.slider->value(), c.expected);
    }
}

TEST(SliderValue, ListenersHearRealChangesOnly) {
    SliderScene s;
    s.slider->set_maxValue(10);
    s.slider->set_value(4);
    s.slider->set_value(4);
    s.slider->SetValueWithoutNotify(6);
    s.slider->set_maxValue(5); // the value no longer fits and moves
    // The first 4 is heard; the repeated 4 and the silent 6 add nothing. Lowering the maximum to 5
    // moves 6 to 5, which is heard.
    EXPECT_EQ(s.heard, (std::vector<float>{4, 5}));
    EXPECT_FLOAT_EQ(s.slider->normalizedValue(), 1);

    // With both ends at 0, value minus minimum over the range would be 0 / 0, so a defined 0 is
    // expected instead.
    s.slider->set_maxValue(0); // empty range
    EXPECT_FLOAT_EQ(s.slider->value(), 0);
    EXPECT_FLOAT_EQ(s.slider->normalizedValue(), 0);
}

TEST(SliderValue, FillAndHandleFollowTheValue) {
    SliderScene s;
    s.slider->set_maxValue(4);
    s.slider->set_value(1);
    EXPECT_FLOAT_EQ(s.fill->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(s.fill->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(s.handle->anchorMin().x, 0.25f);
    EXPECT_NEAR(s.fill->rect().width, 100, 1e-3f);

    auto& image = s.fill->gameObject().AddComponent<Image>();
    image.type = Image::Type::Filled;
    s.slider->set_value(3);
    EXPECT_FLOAT_EQ(image.fillAmount, 0.75f);
    // A filled image shows the value by its amount, 3 / 4, so the rectangle must span the whole
    // area or the value would be applied twice.
    EXPECT_FLOAT_EQ(s.fill->anchorMax().x, 1);

    // Removed at once, so that the next value change finds no filled image and goes back to moving
    // anchors. From the right, 1 of 4 covers 0.75 to 1.
    s.e.DestroyImmediate(image);
    s.slider->direction = Slider::Direction::RightToLeft;
    s.slider->set_value(1);
    EXPECT_FLOAT_EQ(s.fill->anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(s.fill->anchorMax().x, 1);
    EXPECT_FLOAT_EQ(s.handle->anchorMax().x, 0.75f);
}

// The slider spans x 340..740 at y 960.
TEST(SliderPointer, PressingAndDraggingSetTheValue) {
    SliderScene s;
    s.slider->set_maxValue(10);
    s.slider->set_wholeNumbers(true);
    s.input().PushPointerDown({440, 960}); // a quarter along
    s.e.RunFrames(1);
    // Rounding halves to the even number would give 2 here.
    EXPECT_FLOAT_EQ(s.slider->value(), 3); // 2.5 rounds up
    s.input().PushPointerMove({640, 965});
    s.e.RunFrames(1);
    EXPECT_FLOAT_EQ(s.slider->value(), 8); // 7.5 rounds up
    s.input().PushPointerMove({900, 965}); // past the end
    s.e.RunFrames(1);
    EXPECT_FLOAT_EQ(s.slider->value(), 10);
    s.input().PushPointerUp({900, 965});
    s.e.RunFrames(1);
    EXPECT_EQ(s.heard, (std::vector<float>{3, 8, 10}));

    s.slider->interactable = false;
    // This is the left end, so an accepted tap would bring the value to 0.
    s.input().Tap({340, 960});
    s.e.RunFrames(2);
    EXPECT_FLOAT_EQ(s.slider->value(), 10);
}

TEST(ToggleState, ATapFlipsItAndShowsTheCheckMark) {
    UiScene s;
    auto& rt = s.Rect("Toggle", nullptr, {0.5f, 0.5f}, {0, 0}, {80, 80});
    rt.gameObject().AddComponent<Image>();
    auto& check = s.Rect("Check", &rt, {0.5f, 0.5f}, {0, 0}, {40, 40}).gameObject().AddComponent<Image>();
    // The check mark covers the tapped centre and must not take the tap from the toggle's own
    // image.
    check.raycastTarget = false;
    auto& toggle = rt.gameObject().AddComponent<Toggle>();
    toggle.graphic = &check;
    // Called after the graphic is assigned, so the check mark is switched off along with the
    // state.
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(check.enabled());
    s.input().Tap({540, 960});
    s.e.RunFrames(2);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    s.input().Tap({540, 960});
    s.e.RunFrames(2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}
