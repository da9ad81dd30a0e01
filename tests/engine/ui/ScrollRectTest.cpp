/*
 * Scrolls lists by velocity, by position and by simulated finger, and checks where the content
 * ends up. Pointer input is queued and handled when frames run; the scroll view turns it into
 * movement of the content's anchored position and into a velocity that carries on after the
 * release. In the vertical list a larger y means further down the list, from 0 at the top to 2000
 * - 400 = 1600 at the bottom.
 */
#include "engine/ui/ScrollRect.h"

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

#include <cmath>

using namespace engine;
using uitest::UiScene;

namespace {
// A 400 x 400 viewport in the middle of the canvas (x 340..740, y 760..1160) over a
// 400 x 2000 column whose top starts level with the viewport's top.
struct ListScene : UiScene {
    ScrollRect* scroll;
    RectTransform* content;

    // Anchor and pivot are both at a top-left corner, so the content's anchored y is exactly the
    // distance scrolled. Another pivot would add a fixed offset to the numbers the tests expect.
    ListScene() {
        auto& view = Rect("Scroll View", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
        view.gameObject().AddComponent<Image>();
        view.gameObject().AddComponent<RectMask2D>();
        content = &Rect("Content", &view, {0, 1}, {0, 0}, {400, 2000});
        content->set_pivot({0, 1});
        content->set_anchoredPosition({0, 0});
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
    }
    float y() const { return content->anchoredPosition().y; }
};
} // namespace

TEST(ScrollInertia, CoastingSlowsByTheDecelerationRateAndStops) {
    ListScene s;
    s.scroll->set_velocity({0, 1000});
    s.e.RunFrames(1);
    EXPECT_GT(s.y(), 0);
    float last = s.scroll->velocity().y;
    EXPECT_LT(last, 1000);
    s.e.RunFrames(29); // one second of real time in all
    // The speed left after a second is the deceleration rate times the starting speed, whatever
    // the number of frames in between.
    EXPECT_NEAR(s.scroll->velocity().y, 1000 * 0.135f, 0.5f);
    float coasted = s.y();
    // Over that second the speed fell from 1000 to 135, so the distance must lie between those
    // two. It is also well short of the 1600 edge, which therefore plays no part.
    EXPECT_GT(coasted, 135);
    EXPECT_LT(coasted, 1000);
    s.e.RunFrames(90);
    // After four seconds pure decay would still leave about 1000 * 0.135^4 = 0.33, so an exact
    // zero shows that slow coasting is cut off.
    EXPECT_EQ(s.scroll->velocity().y, 0);
    float stopped = s.y();
    s.e.RunFrames(10);
    EXPECT_EQ(s.y(), stopped);
    EXPECT_EQ(s.content->anchoredPosition().x, 0); // the locked axis never moves
}

TEST(ScrollInertia, StopMovementHaltsAtOnceAndKeepsThePlace) {
    ListScene s;
    s.scroll->set_velocity({0, 800});
    s.e.RunFrames(3);
    s.scroll->StopMovement();
    float here = s.y();
    s.e.RunFrames(10);
    EXPECT_EQ(s.y(), here);
    EXPECT_EQ(s.scroll->velocity(), (Vector2{0, 0}));
}

TEST(ScrollInertia, RunsWhileGameTimeIsFrozen) {
    ListScene s;
    // The list still has to move with game time stopped, so scrolling must run on real time.
    s.e.time().set_timeScale(0);
    s.scroll->set_velocity({0, 500});
    s.e.RunFrames(5);
    EXPECT_GT(s.y(), 0);
}

TEST(ScrollBounds, ElasticSpringsBackAndClampedStopsAtTheEdge) {
    {
        ListScene s; // pulled 150 below its top edge
        s.content->set_anchoredPosition({0, -150});
        s.e.RunFrames(30);
        // The spring gets one second to come within a unit of the edge; it closes in gradually, so
        // an exact 0 is not asked for.
        EXPECT_NEAR(s.y(), 0, 1);
        EXPECT_GE(s.y(), -150);
    }
    {
        ListScene s;
        s.scroll->movementType = ScrollRect::MovementType::Clamped;
        s.content->set_anchoredPosition({0, 1500});
        // 3000 a second is about 100 a frame, enough to cover the remaining 100 early on. The
        // other frames check that the content stays at the edge and the speed is gone.
        s.scroll->set_velocity({0, 3000});
        s.e.RunFrames(10);
        EXPECT_FLOAT_EQ(s.y(), 1600); // the bottom edge meets the viewport's bottom
        EXPECT_EQ(s.scroll->velocity().y, 0);
    }
}

TEST(ScrollPosition, NormalisedPositionRunsFromBottomToTop) {
    ListScene s;
    EXPECT_FLOAT_EQ(s.scroll->verticalNormalizedPosition(), 1);
    s.scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(s.y(), 1600, 1e-3f);
    s.scroll->set_verticalNormalizedPosition(0.25f);
    // 1 is the top and 0 the bottom, so the offset is (1 - 0.25) * 1600 = 1200.
    EXPECT_NEAR(s.y(), 1200, 1e-3f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);
}

TEST(ScrollDrag, TheListFollowsTheFingerAndTakesItFromTheButtons) {
    ListScene s;
    auto& row = s.Rect("Row", s.content, {0, 1}, {200, -100}, {400, 200});
    row.gameObject().AddComponent<Image>();
    int clicks = 0;
    row.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });

    s.input().PushPointerDown({540, 900});
    s.e.RunFrames(1);
    // One move per frame gives the scroll view a steady finger speed to take its velocity from.
    for (int step = 1; step <= 4; ++step) {
        s.input().PushPointerMove({540, 900.0f + 40 * step});
        s.e.RunFrames(1);
    }
    EXPECT_TRUE(s.scroll->isDragging());
    // Four moves of 40 shift the list by the full 160, with nothing lost to a starting threshold.
    EXPECT_NEAR(s.y(), 160, 1e-3f);
    s.input().PushPointerUp({540, 1060});
    s.e.RunFrames(1);
    EXPECT_FALSE(s.scroll->isDragging());
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(s.scroll->velocity().y, 0); // the fling carries on
    float released = s.y();
    s.e.RunFrames(5);
    EXPECT_GT(s.y(), released);

    // Pressing again catches the coasting list.
    s.input().PushPointerDown({540, 900});
    s.e.RunFrames(1);
    EXPECT_EQ(s.scroll->velocity().y, 0);
}

TEST(ScrollDrag, ElasticPullPastTheEdgeGivesLessThanTheFinger) {
    ListScene s;
    s.input().PushPointerDown({540, 1100});
    s.e.RunFrames(1);
    s.input().PushPointerMove({540, 800}); // pulls the top edge 300 down
    s.e.RunFrames(1);
    EXPECT_LT(s.y(), 0);
    // The finger went down by 300, and past the edge the content follows by just part of that.
    EXPECT_GT(s.y(), -300);
    s.input().PushPointerUp({540, 800});
    // Once the finger is up, the spring takes the list back to its top edge.
    s.e.RunFrames(40);
    EXPECT_NEAR(s.y(), 0, 1);
}

TEST(ScrollMask, RowsScrolledOutOfTheViewportTakeNoTaps) {
    ListScene s;
    auto& row = s.Rect("Row", s.content, {0, 1}, {200, -100}, {400, 200});
    row.gameObject().AddComponent<Image>();
    // The row spans y 960..1160 on screen; scrolled up by 100 its top half sticks out over
    // the viewport's top edge at 1160.
    s.content->set_anchoredPosition({0, 100});
    // The row now spans y 1060..1260, so this point lies on it but in the part cut off by the
    // mask, while 1100 is in the part still showing.
    EXPECT_EQ(s.events().ObjectUnder({540, 1200}), nullptr);
    EXPECT_EQ(s.events().ObjectUnder({540, 1100}), &row.gameObject());
    s.scroll->GetComponent<RectMask2D>()->set_enabled(false);
    // With the mask off the same point hits the row, which shows that the mask was what kept the
    // tap away.
    EXPECT_EQ(s.events().ObjectUnder({540, 1200}), &row.gameObject());
}

TEST(ScrollDrag, AHorizontalStripBuiltByALayoutFlingsSideways) {
    UiScene s;
    auto& view = s.Rect("Strip", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 300});
    view.gameObject().AddComponent<Image>();
    auto& content = s.Rect("Content", &view, {0, 0.5f}, {0, 0}, {0, 300});
    content.set_pivot({0, 0.5f});
    content.set_anchoredPosition({0, 0});
    auto& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    row.spacing = 20;
    content.gameObject().AddComponent<ContentSizeFitter>().horizontalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 5; ++i)
        s.Rect("Card" + std::to_string(i), &content, {0, 0}, {0, 0}, {200, 300});
    // The cards have no graphic of their own, so the press below lands on the strip's Image.
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = &content;
    scroll.vertical = false;
    // The layout and the fitter need a frame to give the content its width. Until then it is 0
    // wide and there is nothing to scroll.
    s.e.RunFrames(1);
    EXPECT_NEAR(content.rect().width, 5 * 200 + 4 * 20, 1e-3f);
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);

    s.input().PushPointerDown({700, 960});
    s.e.RunFrames(1);
    for (int step = 1; step <= 5; ++step) {
        // The finger also drifts up by 3 a step, 15 in all, to check that the locked vertical axis
        // picks up neither movement nor speed.
        s.input().PushPointerMove({700.0f - 60 * step, 960.0f + 3 * step});
        s.e.RunFrames(1);
    }
    s.input().PushPointerUp({400, 975});
    s.e.RunFrames(1);
    EXPECT_LT(scroll.velocity().x, 0);
    EXPECT_EQ(scroll.velocity().y, 0);
    EXPECT_EQ(content.anchoredPosition().y, 0);
    // Long enough for the fling to die down and for a pull past the end to spring back.
    s.e.RunSeconds(5);
    float n = scroll.horizontalNormalizedPosition();
    EXPECT_GT(n, 0);
    // The content is 1080 wide in a 400 wide strip, so 680 can be scrolled and 1 is the right-hand
    // end. The small margin allows for rounding when the strip comes to rest there.
    EXPECT_LE(n, 1.0001f);
}
