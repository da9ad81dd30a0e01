/*
 * Builds small canvas trees, collects their draw list and compares it by object name, window
 * corners, colour and clip. The list is collected afresh after a change, so each comparison shows
 * how the list reacts to that change alone. Two of the tests walk one tree through a table of
 * steps that build on each other: a step's expected result holds only after the steps before it,
 * so they can't be reordered or dropped on their own. Pointer input needs a frame before it shows
 * in the list, while changes to the tree are expected to show without one.
 */
#include "engine/ui/UiDrawList.h"

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

#include <functional>

using namespace engine;
using uitest::ExpectNear;
using uitest::UiScene;

namespace {
// Keeps the list's order, so comparing names checks both which elements are drawn and what lies
// over what. The names in a scene have to differ for that to be clear.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (auto& i : items)
        out.push_back(i.graphic->gameObject().name());
    return out;
}
} // namespace

TEST(UiDrawList, BackToFrontAcrossCanvasesAndSiblings) {
    UiScene s;
    auto& cam = s.e.CreateGameObject("Camera").AddComponent<Camera>();
    cam.transform().set_position({0, 0, -10});
    // Made after the screen canvas yet expected first in the list, so creation order can't explain
    // the result.
    auto& worldGo = s.e.CreateGameObjectWith<RectTransform>("World");
    worldGo.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    worldGo.AddComponent<Image>();

    auto& topGo = s.e.CreateGameObjectWith<RectTransform>("TopCanvas");
    // This canvas exists before Panel and Later do; only its sorting order of 10 puts its image
    // behind them in the list and so in front on screen.
    topGo.AddComponent<Canvas>().sortingOrder = 10;
    s.Cover("Top", &topGo.transform());

    auto& panel = s.Cover("Panel");
    // A child comes after its parent but before the parent's next sibling, which is why PanelChild
    // is expected ahead of Later although both lie under the same canvas.
    s.Cover("PanelChild", &panel.transform());
    s.Cover("Later");
    s.Cover("Hidden").gameObject().SetActive(false);

    EXPECT_EQ(Names(CollectUiDrawList(s.e)),
              (std::vector<std::string>{"World", "Panel", "PanelChild", "Later", "Top"}));
}

TEST(UiDrawList, ItemsCarryWindowCornersFadedColourAndClip) {
    UiScene s(1920, 1080); // letterboxed: the canvas spans x 656.25..1263.75
    // The pivot is in the middle, so a 200 by 400 box placed at (100, 200) has its lower left
    // corner exactly on the canvas corner.
    auto& box = s.Rect("Box", nullptr, {0, 0}, {100, 200}, {200, 400});
    auto& image = box.gameObject().AddComponent<Image>();
    image.color = Color(1, 0, 0, 0.8f);
    box.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    box.gameObject().AddComponent<RectMask2D>();
    auto& inner = s.Rect("Inner", &box, {0.5f, 0.5f}, {0, 0}, {50, 50}).gameObject().AddComponent<Image>();

    auto items = CollectUiDrawList(s.e);
    ASSERT_EQ(items.size(), 2u);
    const UiDrawItem& b = items[0];
    // The window's height sets the scale: 1080 / 1920 = 0.5625. The canvas is then 607.5 pixels
    // wide, which leaves (1920 - 607.5) / 2 = 656.25 on each side, and the box measures 112.5 by
    // 225 pixels.
    float k = 1080.0f / 1920.0f;
    ExpectNear(b.corners[0], {656.25f, 0});
    ExpectNear(b.corners[2], {656.25f + 200 * k, 400 * k});
    // The image's own 0.8 times the group's 0.5. Inner has no group of its own and still comes out
    // at 0.5 further down, as the group reaches its children.
    EXPECT_NEAR(b.color.a, 0.4f, 1e-6f);
    ASSERT_TRUE(b.clip);
    ExpectNear(b.clip->min(), {656.25f, 0}); // the canvas area
    ASSERT_TRUE(items[1].clip);
    ExpectNear(items[1].clip->size(), {200 * k, 400 * k}); // the mask above it
    EXPECT_NEAR(items[1].color.a, 0.5f, 1e-6f);
    EXPECT_EQ(items[1].graphic, &inner);
}

TEST(UiDrawList, APressedOrDisabledButtonTintsItsGraphic) {
    UiScene s;
    auto& rt = s.Rect("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& image = rt.gameObject().AddComponent<Image>();
    auto& button = rt.gameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    // The image stays white, so the expected colour is the button's tint and nothing else.
    EXPECT_EQ(CollectUiDrawList(s.e)[0].color, Color::white());
    s.input().PushPointerDown({540, 960});
    s.e.RunFrames(1);
    EXPECT_EQ(CollectUiDrawList(s.e)[0].color, button.colors.pressedColor);
    s.input().PushPointerUp({540, 960});
    // The release and the switch-off reach the same frame, and the disabled colour has to win over
    // whatever the release would show.
    button.interactable = false;
    s.e.RunFrames(1);
    EXPECT_EQ(CollectUiDrawList(s.e)[0].color, button.colors.disabledColor);
}

// A canvas below another draws inside that one's tree; moved out, or once nothing above holds
// a canvas (not even a switched-off one), it draws on its own by its sorting order.
TEST(UiDrawList, ACanvasIsARootOnlyWhileNoCanvasIsAboveIt) {
    UiScene s;
    auto& innerGo = s.e.CreateGameObjectWith<RectTransform>("Inner", &s.root());
    // While nested, this order must not count: a 5 that did count would draw InnerImage after
    // After.
    innerGo.AddComponent<Canvas>().sortingOrder = 5;
    s.Cover("InnerImage", &innerGo.transform());
    s.Cover("After");
    EXPECT_EQ(Names(CollectUiDrawList(s.e)), (std::vector<std::string>{"InnerImage", "After"})) << "nested";

    // On its own the canvas sorts by its 5, above the fixture's canvas, so the two names change
    // places.
    innerGo.transform().SetParent(nullptr);
    EXPECT_EQ(Names(CollectUiDrawList(s.e)), (std::vector<std::string>{"After", "InnerImage"}))
        << "its own root";
    innerGo.transform().SetParent(&s.root());
    // Coming back under the root puts Inner behind After among the siblings, so its first place
    // has to be restored for the nested order to match the earlier one.
    innerGo.transform().SetAsFirstSibling();
    EXPECT_EQ(Names(CollectUiDrawList(s.e)), (std::vector<std::string>{"InnerImage", "After"}))
        << "nested again";

    s.canvas->set_enabled(false);
    EXPECT_TRUE(CollectUiDrawList(s.e).empty()) << "a switched-off canvas above still holds it";
    // Only the component goes; its object and the tree below it stay. Inner becomes a root again
    // in place, and After has no canvas left to draw it. The fixture's canvas pointer dangles from
    // here on, so root() and a Cover() without a parent can't be used any more.
    s.e.DestroyImmediate(*s.canvas);
    EXPECT_EQ(Names(CollectUiDrawList(s.e)), (std::vector<std::string>{"InnerImage"})) << "nothing above";
}

// Hidden children are passed over by flags the parent keeps beside its children: every change
// to the tree must keep those flags with the right child, or a shown child goes missing, a
// hidden one is drawn, or one is drawn out of its sibling place.
TEST(UiDrawList, HiddenChildrenShownAgainAreDrawnInTheirSiblingPlace) {
    UiScene s;
    auto& bar = s.Cover("Bar");
    auto& a = s.Cover("A", &bar.transform()).transform();
    auto& b = s.Cover("B", &bar.transform()).transform();
    auto& c = s.Cover("C", &bar.transform()).transform();
    auto& c1 = s.Cover("C1", &c).transform();
    auto& other = s.Cover("Other").transform();
    using Names_ = std::vector<std::string>;
    struct Step {
        const char* what;
        std::function<void()> change;
        Names_ drawn;
    };
    // The changes hold references to the scene's objects and run only in the loop below, so those
    // objects must outlive the table.
    const Step steps[] = {
        {"all shown", [] {}, {"Bar", "A", "B", "C", "C1", "Other"}},
        {"middle hidden", [&] { b.gameObject().SetActive(false); }, {"Bar", "A", "C", "C1", "Other"}},
        {"hidden child moved first", [&] { b.SetAsFirstSibling(); }, {"Bar", "A", "C", "C1", "Other"}},
        {"shown again in its new place",
         [&] { b.gameObject().SetActive(true); },
         {"Bar", "B", "A", "C", "C1", "Other"}},
        {"shown child moved last", [&] { a.SetAsLastSibling(); }, {"Bar", "B", "C", "C1", "A", "Other"}},
        {"hidden child moved last",
         [&] {
             b.gameObject().SetActive(false);
             // B moves from the first place to the last while hidden. Had its flag stayed at the
             // first place, C would vanish and B would be drawn.
             b.SetAsLastSibling();
         },
         {"Bar", "C", "C1", "A", "Other"}},
        {"shown again last", [&] { b.gameObject().SetActive(true); }, {"Bar", "C", "C1", "A", "B", "Other"}},
        {"and moved first again", [&] { b.SetAsFirstSibling(); }, {"Bar", "B", "C", "C1", "A", "Other"}},
        {"parent hidden hides its branch",
         [&] { c.gameObject().SetActive(false); },
         {"Bar", "B", "A", "Other"}},
        {"grandchild toggled under a hidden parent",
         [&] {
             c1.gameObject().SetActive(false);
             // C1 ends up active itself but remains undrawn, since C above it is hidden. The next
             // step shows C alone and expects C1 to come with it.
             c1.gameObject().SetActive(true);
         },
         {"Bar", "B", "A", "Other"}},
        {"parent shown again brings its branch",
         [&] { c.gameObject().SetActive(true); },
         {"Bar", "B", "C", "C1", "A", "Other"}},
        {"hidden child moved to another parent",
         [&] {
             b.gameObject().SetActive(false);
             // Both parents have flags to update: Bar must close the gap that B leaves, and Other
             // must take B in as hidden.
             b.SetParent(&other, false);
         },
         {"Bar", "C", "C1", "A", "Other"}},
        {"and shown there", [&] { b.gameObject().SetActive(true); }, {"Bar", "C", "C1", "A", "Other", "B"}},
        {"a shown child moved under a hidden one",
         [&] {
             c.gameObject().SetActive(false);
             // A is still active in itself, so only the hidden C above it keeps it out of the
             // list.
             a.SetParent(&c, false);
         },
         {"Bar", "Other", "B"}},
        {"an earlier sibling destroyed",
         [&] {
             c.gameObject().SetActive(true);
             // C holds C1 and then A. With C1 gone, A slides into the first place, and its flag
             // must slide with it. The reference to C1 is dead afterwards, so this step has to
             // stay the last to use it.
             s.e.DestroyImmediate(c1.gameObject());
         },
         {"Bar", "C", "A", "Other", "B"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Names(CollectUiDrawList(s.e)), step.drawn) << step.what;
    }
}

// An element's window corners are kept from one draw list to the next while nothing they follow
// changed: every change that moves an element on screen must show in the next list, on a screen
// canvas and on a world canvas seen through a camera.
TEST(UiDrawList, KeptCornersFollowEveryChangeThatMovesAnElement) {
    UiScene s;
    auto& cam = s.e.CreateGameObject("Camera").AddComponent<Camera>();
    cam.transform().set_position({0, 0, -10});
    auto& worldGo = s.e.CreateGameObjectWith<RectTransform>("World");
    auto& world = worldGo.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WorldSpace;
    // At this scale the 80 by 16 canvas measures 0.8 by 0.16 in the world.
    worldGo.transform().set_localScale({0.01f, 0.01f, 0.01f});
    static_cast<RectTransform&>(worldGo.transform()).set_sizeDelta({80, 16});
    auto& bar = s.Cover("Bar", &worldGo.transform());

    auto& outer = s.Rect("Outer", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 300});
    auto& panel = s.Rect("Panel", &outer, {0.5f, 0.5f}, {10, 20}, {200, 100});
    // Stretched has no size of its own, so its corners depend on two levels of parents as well as
    // on its own anchors and pivot.
    auto& stretched = s.Cover("Stretched", &panel);
    auto& other = s.Rect("Other", nullptr, {0.2f, 0.2f}, {0, 0}, {50, 50});

    // Where each image should be: its own world corners, mapped by its canvas.
    auto expectPlaced = [&](const std::vector<UiDrawItem>& items, const Image& image, const char* what) {
        const UiDrawItem* item = nullptr;
        for (const auto& i : items)
            if (i.graphic == &image) item = &i;
        // Inside a lambda this leaves only the lambda, so a missing item is reported and the
        // remaining steps still run.
        ASSERT_TRUE(item) << what;
        // The expected corners are worked out from the image's transform and its current root
        // canvas, not read from the list, so corners kept too long show up as a difference.
        const auto wc = image.rectTransform()->GetWorldCorners();
        const Canvas* canvas = Canvas::RootCanvasOf(image.gameObject());
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << what << ", corner " << k);
            ExpectNear(item->corners[k], canvas->WorldToWindow(wc[k]), 2e-3f);
        }
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The second entry changes nothing, which checks that kept corners are handed out intact. The
    // new window size has the same 9 to 16 shape as the first, so it changes the scale without
    // adding side bars.
    const Step steps[] = {
        {"first list", [] {}},
        {"nothing changed", [] {}},
        {"parent moved",
         [&] {
             panel.set_anchoredPosition({-30, 5});
         }},
        {"grandparent scaled",
         [&] {
             outer.set_localScale({1.5f, 0.5f, 1});
         }},
        {"parent resized: a stretched child follows",
         [&] {
             panel.set_sizeDelta({120, 260});
         }},
        {"own anchors",
         [&] {
             // In the 120 by 260 panel of the step before, these anchors leave an element 60 wide
             // and 130 high.
             stretched.rectTransform()->SetAnchors({0.25f, 0}, {0.75f, 0.5f});
         }},
        {"own pivot",
         [&] {
             stretched.rectTransform()->set_pivot({0, 1});
         }},
        {"grandparent turned",
         [&] {
             outer.set_localEulerAngles({0, 0, 30});
         }},
        {"window resized", [&] { s.e.GetSystem<Screen>().SetSize(720, 1280); }},
        {"moved under another parent", [&] { stretched.rectTransform()->SetParent(&other, false); }},
        {"hidden, moved, shown",
         [&] {
             stretched.gameObject().SetActive(false);
             // A list is collected while the element is hidden, so its parent moves at a time when
             // no list contains the element. Corners kept from before the hiding would be out of
             // date once it is shown again.
             CollectUiDrawList(s.e);
             other.set_anchoredPosition({70, -40});
             stretched.gameObject().SetActive(true);
         }},
        {"camera moved",
         [&] {
             cam.transform().set_position({1.5f, -2, -10});
         }},
        {"camera zoomed", [&] { cam.orthographicSize = 3; }},
        {"camera back where it was",
         [&] {
             cam.transform().set_position({0, 0, -10});
             cam.orthographicSize = 5;
         }},
        {"world canvas moved",
         [&] {
             worldGo.transform().set_position({2, 1, 0});
         }},
    };
    for (const Step& step : steps) {
        step.change();
        // Runs before the list and the expected corners are read, so both are taken from the same
        // state of the canvases.
        Canvas::ForceUpdateCanvases(s.e);
        const auto items = CollectUiDrawList(s.e);
        expectPlaced(items, stretched, step.what);
        // Both elements are checked after every step, so a change meant for one canvas can't
        // quietly misplace the element on the other.
        expectPlaced(items, bar, step.what);
    }
}
