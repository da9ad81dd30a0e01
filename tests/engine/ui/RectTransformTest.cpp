/*
 * Checks how anchors, pivot, size and offsets turn into a rectangle on the canvas, and how that
 * rectangle reacts to resizing, moving and reparenting. No frame is run here: a setter is followed
 * directly by a read of the world corners, so the geometry has to be up to date at once. The
 * expected numbers come from the parent's edges, with y pointing up.
 */
#include "UiFixture.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::UiScene;

namespace {
// Builds the rectangle from the bottom-left and top-right corners, which describes it fully as
// long as nothing is rotated.
Rect WorldRect(const RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    return Rect::MinMax(c[0].xy(), c[2].xy());
}
} // namespace

// The parent spans x 340..740 and y 860..1060 on a 1080 x 1920 canvas.
TEST(RectTransformLayout, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Given as x and y of the bottom-left corner, then width and height.
        Rect expected;
    };
    // The pivot sits at the anchor plus the anchored position. For the top-right case that is (740
    // - 10, 1060 - 20) = (730, 1040), and with the pivot in the top-right corner the box starts at
    // (730 - 50, 1040 - 30) = (680, 1010). Between spread anchors sizeDelta is added to the
    // parent's size, so -20 and -40 turn 400 x 200 into 380 x 160.
    const Case cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 30}, {350, 880, 50, 30}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 30}, {680, 1010, 50, 30}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {350, 880, 380, 160}},
        {"stretched across, raised",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 50},
         {0, 30},
         {340, 995, 400, 30}},
        {"top-left pivot at the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 100},
         {540, 860, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s;
        auto& parent = s.Rect("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
        auto& rt = s.Rect("Child", &parent, {0.5f, 0.5f}, {0, 0}, {100, 100});
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.set_pivot(c.pivot);
        rt.set_sizeDelta(c.sizeDelta);
        // Set last, so nothing the earlier setters do to the anchored position can show in the
        // result.
        rt.set_anchoredPosition(c.anchored);
        Rect r = WorldRect(rt);
        ExpectNear(r.min(), c.expected.min());
        ExpectNear(r.size(), c.expected.size());
        ExpectNear(rt.anchoredPosition(), c.anchored);
    }
}

TEST(RectTransformLayout, ChildrenFollowWhenTheParentIsResized) {
    UiScene s;
    auto& parent = s.Rect("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& corner = s.Rect("Corner", &parent, {1, 1}, {-10, -10}, {20, 20});
    auto& stretch = s.Rect("Stretch", &parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    stretch.SetAnchors({0, 0}, {1, 1});
    stretch.set_sizeDelta({-10, -10});
    auto& grandchild = s.Rect("Grandchild", &stretch, {0, 0}, {5, 5}, {10, 10});

    parent.set_sizeDelta({600, 400}); // now 240..840 x 760..1160

    // The parent's top-right corner is now (840, 1160), and the child keeps its offset of -10, -10
    // from it.
    ExpectNear(WorldRect(corner).center(), {830, 1150});
    ExpectNear(WorldRect(stretch).min(), {245, 765});
    ExpectNear(WorldRect(stretch).size(), {590, 390});
    // The change reaches two levels down: the stretched child's corner moves to (245, 765), and
    // the grandchild sits 5, 5 from there.
    ExpectNear(WorldRect(grandchild).center(), {250, 770});
    ExpectNear(corner.anchoredPosition(), {-10, -10});
}

TEST(RectTransformLayout, MovingTheTransformMovesTheAnchoredPosition) {
    UiScene s;
    auto& parent = s.Rect("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& rt = s.Rect("Child", &parent, {0, 0}, {30, 40}, {10, 10});
    Vector3 lp = rt.localPosition();
    rt.set_localPosition(lp + Vector3{5, -7, 0});
    // A local move carries over one to one: 30 + 5 = 35 and 40 - 7 = 33.
    ExpectNear(rt.anchoredPosition(), {35, 33});
    rt.set_position(rt.position() + Vector3{1, 1, 0});
    ExpectNear(rt.anchoredPosition(), {36, 34});
}

TEST(RectTransformLayout, ReparentingKeepsAnchoredPositionOrWorldPlacement) {
    UiScene s;
    auto& a = s.Rect("A", nullptr, {0, 0}, {100, 100}, {200, 200});
    auto& b = s.Rect("B", nullptr, {1, 1}, {-100, -100}, {200, 200});
    auto& child = s.Rect("Child", &a, {0, 0}, {20, 30}, {10, 10});

    // Without keeping the world placement, the same offset is measured from the new parent's
    // bottom-left corner. B is centred on (980, 1820) and reaches 100 each way, so the child lands
    // at (900, 1750).
    child.SetParent(&b, false);
    ExpectNear(child.anchoredPosition(), {20, 30});
    ExpectNear(WorldRect(child).center(), {980 - 100 + 20, 1820 - 100 + 30});

    Rect before = WorldRect(child);
    // With true the child stays put on the canvas, and its anchored position has to absorb the
    // difference between the parents.
    child.SetParent(&a, true);
    ExpectNear(WorldRect(child).min(), before.min());
}

TEST(RectTransformLayout, OffsetsAndEdgeInsets) {
    UiScene s;
    auto& parent = s.Rect("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto& rt = s.Rect("Child", &parent, {0.5f, 0.5f}, {0, 0}, {10, 10});
    rt.SetAnchors({0, 0}, {1, 1});
    rt.set_offsetMin({10, 20});
    rt.set_offsetMax({-30, -40});
    // offsetMin is measured from the parent's lower left, (340 + 10, 860 + 20), and offsetMax from
    // its upper right, (740 - 30, 1060 - 40).
    ExpectNear(WorldRect(rt).min(), {350, 880});
    ExpectNear(WorldRect(rt).max(), {710, 1020});
    ExpectNear(rt.offsetMin(), {10, 20});
    ExpectNear(rt.offsetMax(), {-30, -40});

    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 15, 60);
    rt.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5, 20);
    // The left inset gives x 340 + 15 = 355. The top inset puts the upper edge at 1060 - 5 = 1055,
    // and the height of 20 puts the lower one at 1035.
    ExpectNear(WorldRect(rt).min(), {355, 1035});
    ExpectNear(WorldRect(rt).size(), {60, 20});

    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_NEAR(rt.rect().width, 80, 1e-3f);
}

TEST(RectTransformLayout, NewElementUnderAnOffCentrePivotStartsAtItsAnchors) {
    UiScene s;
    auto& parent = s.Rect("Parent", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // The parent's local origin moves to its bottom-left corner. A new child left at local zero
    // would sit there, 200 across and 100 up from the centre where its anchors are.
    parent.set_pivot({0, 0});
    auto& go = s.e.CreateGameObjectWith<RectTransform>("Fresh", &parent);
    auto& rt = static_cast<RectTransform&>(go.transform());
    ExpectNear(rt.anchoredPosition(), {0, 0});
    ExpectNear(WorldRect(rt).center(), WorldRect(parent).center());
}
