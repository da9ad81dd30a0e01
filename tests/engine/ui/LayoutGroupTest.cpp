/*
 * Lays out children of a fixed box with rows, columns, grids and a size fitter, and compares their
 * canvas positions with worked-out numbers. A layout is applied either by running a frame or at
 * once through RebuildNow; until one of these happens, changed settings leave the children where
 * they were. Positions are top-left corners with y pointing up, so children further down a column
 * have smaller y values.
 */
#include "engine/ui/LayoutGroup.h"

#include "UiFixture.h"

using namespace engine;
using uitest::ExpectNear;
using uitest::UiScene;

namespace {
// A 600 x 300 box in the middle of the canvas: x 240..840, y 810..1110.
struct BoxScene : UiScene {
    RectTransform* box;
    // Kept in creation order, which stops matching sibling order once a test moves a child among
    // its siblings.
    std::vector<RectTransform*> kids;
    BoxScene(int children, Vector2 size = {100, 50}) {
        box = &Rect("Box", nullptr, {0.5f, 0.5f}, {0, 0}, {600, 300});
        for (int i = 0; i < children; ++i)
            kids.push_back(&Rect("Item" + std::to_string(i), box, {0.5f, 0.5f}, {0, 0}, size));
    }
    // Top-left corner of a child on the canvas.
    Vector2 TopLeft(int i) const { return kids[static_cast<size_t>(i)]->GetWorldCorners()[1].xy(); }
    Vector2 Size(int i) const { return kids[static_cast<size_t>(i)]->rect().size(); }
};
} // namespace

TEST(LayoutGroups, RowsPlaceChildrenWithPaddingSpacingAndAlignment) {
    BoxScene s(3);
    auto& row = s.box->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. The first child therefore starts at x 240 + 10 = 250
    // with its top at 1110 - 20 = 1090, and the next ones follow in steps of 100 + 5.
    row.padding = {10, 0, 20, 0};
    row.spacing = 5;
    s.e.RunFrames(1);
    for (int i = 0; i < 3; ++i)
        ExpectNear(s.TopLeft(i), {250.0f + 105 * i, 1090});

    row.childAlignment = TextAnchor::MiddleCenter;
    s.e.RunFrames(1);
    // The three children need 3 * 100 + 2 * 5 = 310 of the 590 inside the padding. Half of the 280
    // left over moves the row to 250 + 140 = 390. Upright, the space 810..1090 is centred on 950,
    // which puts the top of a 50 high child at 975.
    ExpectNear(s.TopLeft(0), {390, 975});

    row.childControlWidth = true;
    row.childForceExpandWidth = true;
    s.e.RunFrames(1);
    // The spare 280 is now shared out equally as extra width instead of being left at the sides.
    ExpectNear(s.Size(1), {100 + 280.0f / 3, 50});
    ExpectNear(s.TopLeft(2), {250 + 2 * (105 + 280.0f / 3), 975});
}

TEST(LayoutGroups, ColumnsStretchAcrossWhenTheyControlTheWidth) {
    BoxScene s(2);
    auto& col = s.box->gameObject().AddComponent<VerticalLayoutGroup>();
    col.padding = {10, 10, 0, 0};
    col.spacing = 10;
    col.childControlWidth = true;
    col.childForceExpandWidth = true;
    s.kids[0]->gameObject().AddComponent<LayoutElement>().preferredHeight = 80;
    LayoutGroup::RebuildNow(s.box->gameObject());
    // The width is 600 - 10 - 10 = 580. The preferred height of 80 has no effect yet, so the
    // second child starts at 1110 - 50 - 10 = 1050.
    ExpectNear(s.Size(0), {580, 50}); // heights are not controlled
    ExpectNear(s.TopLeft(1), {250, 1050});

    col.childControlHeight = true;
    LayoutGroup::RebuildNow(s.box->gameObject());
    // With heights controlled the preferred 80 counts, and the second child moves down to 1110 -
    // 80 - 10 = 1020.
    ExpectNear(s.Size(0), {580, 80});
    ExpectNear(s.TopLeft(1), {250, 1020});
}

TEST(LayoutGroups, InactiveAndIgnoredChildrenTakeNoPlace) {
    BoxScene s(3);
    auto& row = s.box->gameObject().AddComponent<HorizontalLayoutGroup>();
    s.kids[0]->gameObject().SetActive(false);
    s.kids[1]->gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    Vector2 ignoredBefore = s.TopLeft(1);
    LayoutGroup::RebuildNow(s.box->gameObject());
    // The third child takes the first place at the box's corner, and the preferred width of 100
    // counts just that child.
    ExpectNear(s.TopLeft(2), {240, 1110});
    ExpectNear(s.TopLeft(1), ignoredBefore);
    EXPECT_NEAR(row.PreferredSize().x, 100, 1e-3f);
}

TEST(LayoutGroups, GridFillsRowsByColumnCount) {
    BoxScene s(5);
    auto& grid = s.box->gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {10, 10};
    // Five cells need 5 * 100 + 4 * 10 = 540, while a sixth would need 650. The pair is columns,
    // then rows.
    EXPECT_EQ(grid.GridShape(5), (std::pair<int, int>{5, 1})); // as many as fit in 600
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    s.e.RunFrames(1);
    ExpectNear(s.TopLeft(0), {240, 1110});
    ExpectNear(s.TopLeft(1), {350, 1110});
    // With two columns the fifth child opens the third row: 1110 - 2 * (100 + 10) = 890.
    ExpectNear(s.TopLeft(4), {240, 890});
    ExpectNear(s.Size(3), {100, 100});
    // Two columns take 2 * 100 + 10 = 210 across, and three rows take 3 * 100 + 2 * 10 = 320 down.
    ExpectNear(grid.PreferredSize(), {210, 320});
}

TEST(LayoutGroups, ContentSizeFitterGrowsTheContentToItsChildren) {
    BoxScene s(3);
    s.box->SetAnchors({0.5f, 1}, {0.5f, 1});
    s.box->set_pivot({0.5f, 1});
    auto& col = s.box->gameObject().AddComponent<VerticalLayoutGroup>();
    col.padding = {0, 0, 10, 10};
    col.spacing = 5;
    s.box->gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    // Read after the anchors and pivot are set, because changing them may move the box.
    Vector2 top = s.box->GetWorldCorners()[1].xy();
    s.e.RunFrames(1);
    EXPECT_NEAR(s.box->rect().height, 10 + 50 * 3 + 5 * 2 + 10, 1e-3f);
    ExpectNear(s.box->GetWorldCorners()[1].xy(), top); // grows downwards from its top pivot
    ExpectNear(s.TopLeft(2), {top.x, top.y - 10 - 110});
}

TEST(LayoutGroups, RearrangeOnlyWhenSomethingThatDecidesTheLayoutChanges) {
    BoxScene s(2);
    auto& row = s.box->gameObject().AddComponent<HorizontalLayoutGroup>();
    s.e.RunFrames(1);
    ExpectNear(s.TopLeft(1), {340, 1110});

    // A tween sliding a child in is not fought frame after frame.
    s.kids[1]->set_anchoredPosition(s.kids[1]->anchoredPosition() + Vector2{0, -30});
    s.e.RunFrames(3);
    ExpectNear(s.TopLeft(1), {340, 1080});

    row.spacing = 10; // a setting changed
    s.e.RunFrames(1);
    // Rearranging puts the children back in full, so the 30 the child had slid down is undone
    // along with the new spacing.
    ExpectNear(s.TopLeft(1), {350, 1110});

    s.kids[0]->set_sizeDelta({150, 50}); // a child's size changed
    s.e.RunFrames(1);
    // 240 + 150 + 10 = 400, since the wider first child pushes the second along.
    ExpectNear(s.TopLeft(1), {400, 1110});

    s.kids[0]->SetAsLastSibling(); // the order changed
    s.e.RunFrames(1);
    ExpectNear(s.TopLeft(1), {240, 1110});

    s.kids.push_back(&s.Rect("Late", s.box, {0.5f, 0.5f}, {0, 0}, {100, 50})); // a child arrived
    s.e.RunFrames(1);
    // The row now reads second child, first child, late one: 240 + 100 + 10 + 150 + 10 = 510.
    ExpectNear(s.TopLeft(2), {510, 1110});
}
