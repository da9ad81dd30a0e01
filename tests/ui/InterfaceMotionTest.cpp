// The interface animation helpers: sequences of show and hide steps, looping turns and pulses,
// slide-ins restarted by a notifier, the sweeping shine and the element that follows the pointer.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonHighlight.h"
#include "game/ui/ImageTweener.h"
#include "game/ui/TweenNotifier.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UISequenceAnimator.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Only for objects created with a RectTransform; the cast is unchecked, and a plain object's
// transform would be misread.
RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

// A screen canvas to hang elements on.
struct Screen {
    // Must stay above the canvas, whose initializer calls Make and creates objects in this engine.
    engine::Engine e;
    GameObject& canvas = Make();
    GameObject& Make() {
        auto& root = e.CreateGameObjectWith<RectTransform>("Canvas");
        root.AddComponent<engine::Canvas>();
        return root;
    }
    // Without a parent the element hangs directly on the canvas.
    GameObject& Element(const std::string& name, GameObject* parent = nullptr) {
        return e.CreateGameObjectWith<RectTransform>(name, &(parent ? *parent : canvas).transform());
    }
};

} // namespace

TEST(UISequence, StepsPlayInOrderAStepWithoutTargetIsSkippedAndFadeOutEndsAtZero) {
    Screen s;
    auto& title = s.Element("Title");
    auto& button = s.Element("Button");
    auto& gone = s.Element("Gone");
    // Title and button start switched off, so their becoming active marks the moment their step
    // begins. The element to fade out starts visible.
    title.SetActive(false);
    button.SetActive(false);
    auto& seq = s.canvas.AddComponent<UISequenceAnimator>();
    seq.delayBefore = 0.1f;
    using T = UISequenceAnimator::AnimationType;
    // The second step has no target and leaves its other fields at their defaults. The sequence
    // must pass over it without stopping.
    seq.animationSteps = {{&title, T::FadeIn, 0.3f, engine::Ease::Linear, 0.1f, true},
                          {nullptr, T::ScaleIn},
                          {&button, T::ScaleIn, 0.3f, engine::Ease::OutBack, 0.1f, true},
                          {&gone, T::FadeOut, 0.5f, engine::Ease::Linear, 0.1f, true}};
    seq.PlaySequence();
    s.e.RunSeconds(0.15f);
    ASSERT_TRUE(title.activeSelf()) << "the first step has begun";
    EXPECT_FALSE(button.activeSelf()) << "the next waits its turn";
    s.e.RunSeconds(0.3f);
    EXPECT_NEAR(title.GetComponent<engine::CanvasGroup>()->alpha, 1, 0.2f);
    s.e.RunSeconds(0.3f);
    EXPECT_TRUE(button.activeSelf()) << "the steps after the empty one still play";
    EXPECT_TRUE(gone.activeSelf());
    // The fade-out began at about 0.53 s and lasts half a second.
    auto* group = gone.GetComponent<engine::CanvasGroup>();
    // Element adds no CanvasGroup, so the step has to have added one. The checks below dereference
    // it, hence the assertion that ends the test.
    ASSERT_NE(group, nullptr) << "the fade-out step has begun";
    // At 0.75 s the fade has run about 0.22 of its 0.5 s, which leaves an alpha near 0.56.
    EXPECT_GT(group->alpha, 0.2f) << "reached over the step's duration, not at once";
    EXPECT_LT(group->alpha, 0.9f);
    s.e.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // The OutBack ease overshoots its target on the way, so this checks that the scale comes to
    // rest at exactly 1.
    EXPECT_EQ(button.transform().localScale(), Vector3(1, 1, 1));
}

TEST(ImageTween, APulseSwingsBetweenItsScaleWhenStartedAndTwentyPercentMore) {
    Screen s;
    auto& icon = s.Element("Icon");
    // A start scale other than 1 shows that the pulse is relative: its peak is 2 * 1.2 = 2.4, not
    // 1.2.
    icon.transform().set_localScale({2, 2, 2});
    auto& tw = icon.AddComponent<ImageTweener>();
    tw.tweenType = ImageTweener::TweenType::Pulse;
    tw.ApplyTween();
    // Both start outside the range of the pulse, so the first frame replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 90; ++i) {
        s.e.RunFrames(1);
        lo = std::min(lo, icon.transform().localScale().x);
        hi = std::max(hi, icon.transform().localScale().x);
    }
    EXPECT_NEAR(lo, 2, 0.05f);
    EXPECT_NEAR(hi, 2.4f, 0.05f);
    // Applied again mid-pulse: from the scale of that moment.
    const float now = icon.transform().localScale().x;
    // The scale of this moment becomes the new base: applied at 2.2, for example, the pulse would
    // peak at 2.2 * 1.2 = 2.64.
    tw.ApplyTween();
    hi = 0;
    for (int i = 0; i < 30; ++i) {
        s.e.RunFrames(1);
        hi = std::max(hi, icon.transform().localScale().x);
    }
    EXPECT_NEAR(hi, now * 1.2f, 0.05f);
}

TEST(ImageTween, ARotationLoopTurnsClockwiseOnRealTimeWhileTheGameIsFrozen) {
    Screen s;
    auto& rays = s.Element("Rays");
    auto& tw = rays.AddComponent<ImageTweener>();
    // Seconds for a full turn, so half a second makes 90 degrees. Clockwise is negative about z,
    // and -90 reads as 270.
    tw.rotationDuration = 2;
    tw.ApplyTween();
    s.e.time().set_timeScale(0);
    s.e.RunSeconds(0.5f);
    EXPECT_NEAR(rays.transform().localEulerAngles().z, 270, 3) << "a quarter turn clockwise";
    // 2.5 s in all is more than one full turn, so a tween that ended after the first would be
    // caught.
    s.e.RunSeconds(2);
    EXPECT_TRUE(tw.tweening()) << "forever";
}

TEST(ImageTween, ReShowingANotifierRestartsTheSlideInOfTheTweenersBelowIt) {
    Screen s;
    auto& panel = s.Element("Panel");
    auto& card = s.Element("Card", &panel);
    // The resting place is off the origin, so the checks can tell a return to the card's own place
    // from a return to zero.
    RectOf(card).set_anchoredPosition({0, 50});
    auto& tw = card.AddComponent<ImageTweener>();
    tw.tweenType = ImageTweener::TweenType::SingleAnimation;
    tw.entryDirection = ImageTweener::EntryDirection::Left;
    tw.applyTweenInStart = true;
    panel.AddComponent<TweenNotifier>();
    s.e.RunFrames(1);
    EXPECT_LT(RectOf(card).anchoredPosition().x, -100) << "coming in from the left";
    s.e.RunSeconds(0.5f);
    EXPECT_EQ(RectOf(card).anchoredPosition(), Vector2(0, 50)) << "in place";
    panel.SetActive(false);
    // No frame is run after this, so the notifier has to restart the tweener during activation.
    // The card is then 200 units to the left of its place.
    panel.SetActive(true);
    EXPECT_NEAR(RectOf(card).anchoredPosition().x, -200, 1) << "slides in again from its place";
    s.e.RunSeconds(0.5f);
    // The second slide ends where the first did. Had the shifted start been taken for the resting
    // place, the card would drift further left with each showing.
    EXPECT_EQ(RectOf(card).anchoredPosition(), Vector2(0, 50));
}

TEST(ButtonShine, SweepsAcrossEveryFewSeconds) {
    Screen s;
    auto& button = s.Element("Button");
    auto& shine = s.Element("Shine", &button);
    auto& hl = button.AddComponent<ButtonHighlight>();
    hl.highlightImage = &RectOf(shine);
    hl.minDelay = 1;
    hl.maxDelay = 2;
    int sweeps = 0;
    bool wasLeft = false;
    for (int i = 0; i < 30 * 7; ++i) {
        s.e.RunFrames(1);
        const bool left = RectOf(shine).anchoredPosition().x < 0;
        // Counts a sweep when the shine crosses the middle from left to right; the jump back to
        // the left start is not counted.
        if (wasLeft && !left) ++sweeps;
        wasLeft = left;
    }
    // The wait is between 1 and 2 s, so the number of sweeps varies and the bounds are loose.
    EXPECT_GE(sweeps, 3);
    EXPECT_LE(sweeps, 7);
    EXPECT_FLOAT_EQ(RectOf(shine).anchoredPosition().x, 600) << "each sweep ends on the far side";
}

TEST(PointerFollow, StaysAtThePointerAndSaysSoWhenItHasNoCanvas) {
    Screen s;
    auto& camGo = s.e.CreateGameObject("Main Camera");
    // The tag lets Camera::Main find this camera, here and below.
    camGo.set_tag("MainCamera");
    camGo.AddComponent<engine::Camera>();
    auto& cursor = s.Element("Cursor");
    // With both anchors in the lower left corner, the anchored position is measured from there, so
    // a pointer a quarter across and three quarters up should give those same fractions of the
    // canvas size.
    RectOf(cursor).SetAnchors({0, 0}, {0, 0});
    cursor.AddComponent<UIFollow>();
    s.e.RunFrames(1);
    auto& input = s.e.GetSystem<engine::Input>();
    auto* cam = engine::Camera::Main(s.e);
    const Vector3 screen = cam->ViewportToScreenPoint({0.25f, 0.75f, 0});
    input.PushPointerMove({screen.x, screen.y});
    s.e.RunFrames(1);
    const Vector2 size = RectOf(s.canvas).rect().size();
    EXPECT_NEAR(RectOf(cursor).anchoredPosition().x, size.x * 0.25f, 1);
    EXPECT_NEAR(RectOf(cursor).anchoredPosition().y, size.y * 0.75f, 1);

    // Opened before the stray element exists, so that an error logged as early as its creation is
    // caught too.
    engine::LogCapture log;
    // Created without a parent, so there is no canvas above it to find.
    auto& loose = s.e.CreateGameObjectWith<RectTransform>("Loose");
    loose.AddComponent<UIFollow>();
    s.e.RunFrames(2);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "UI Element has no canvas parent. Please makesure UI element is child of a Canvas"));
}
