/*
 * Drives taps through a live UI scene and checks which control reacts. A tap is queued on the
 * input, running frames turns it into a press and then a release, and the event system delivers
 * the click to a handler whose callback raises a counter that the test reads. Because the queue is
 * worked off by frames, a test has to run frames after pushing input and before looking at a
 * counter. The tap queries, by contrast, answer straight away from the scene as it stands.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uitest::UiScene;

namespace {
struct Clickable {
    Button* button;
    int clicks = 0;
};

// Two buttons covering the same spot; the later sibling lies on top.
struct Stack : UiScene {
    Button* below;
    Button* above;
    int belowClicks = 0, aboveClicks = 0;
    Vector2 spot{540, 960};

    // Creation order matters here: the button made last becomes the later sibling and so covers
    // the first.
    Stack() {
        below = &MakeButton("Below", belowClicks);
        above = &MakeButton("Above", aboveClicks);
    }
    // The listener holds the counter by reference, so the counter has to stay alive for as long as
    // the button can be clicked. The Image gives the button a graphic for the tap to hit; with it
    // disabled or taken out of raycasts, the tap falls through to whatever lies beneath.
    Button& MakeButton(std::string name, int& counter, Transform* parent = nullptr) {
        auto& rt = Rect(std::move(name), parent, {0.5f, 0.5f}, {0, 0}, {300, 120});
        rt.gameObject().AddComponent<Image>();
        auto& b = rt.gameObject().AddComponent<Button>();
        b.onClick.AddListener([&counter] { ++counter; });
        return b;
    }
    // Two frames are needed, one for the press and one for the release, and the click comes with
    // the release. After a single frame the button would still be held down.
    void TapSpot() {
        input().Tap(spot);
        e.RunFrames(2);
    }
};
} // namespace

TEST(TapDispatch, TheTopMostTargetTakesTheTap) {
    Stack s;
    s.TapSpot();
    EXPECT_EQ(s.aboveClicks, 1);
    EXPECT_EQ(s.belowClicks, 0);

    // Sibling order, not creation order, decides.
    s.above->transform().SetAsFirstSibling();
    // The counters run on from the first tap, so the expected 1 and 1 mean that this second tap
    // went to the button below.
    s.TapSpot();
    EXPECT_EQ(s.belowClicks, 1);
    EXPECT_EQ(s.aboveClicks, 1);
}

// The expected pair tells three outcomes apart: 1, 0 means the tap fell through to the lower
// button, 0, 0 means something took it without reacting, and 0, 1 means the upper button was
// clicked as usual.
TEST(TapDispatch, WhatLiesOnTopDecidesWhoGetsTheTap) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing and
        // get the scene as an argument.
        void (*arrange)(Stack&);
        int below, above;
    };
    const Case cases[] = {
        {"group that lets taps through",
         [](Stack& s) { s.above->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }, 1, 0},
        {"parent group that lets taps through",
         [](Stack& s) {
             auto& holder = s.Rect("Holder", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10});
             holder.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
             // Passing true keeps the button's place on the canvas, so it still covers the spot
             // although its new parent is just 10 x 10. What changes the outcome is the group on
             // the parent.
             s.above->transform().SetParent(&holder, true);
         },
         1, 0},
        {"inactive object", [](Stack& s) { s.above->gameObject().SetActive(false); }, 1, 0},
        {"disabled image", [](Stack& s) { s.above->GetComponent<Image>()->set_enabled(false); }, 1, 0},
        {"image that is no tap target",
         [](Stack& s) { s.above->GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        {"non-interactable button still covers", [](Stack& s) { s.above->interactable = false; }, 0, 0},
        {"non-interactable group still covers",
         [](Stack& s) { s.above->gameObject().AddComponent<CanvasGroup>().interactable = false; }, 0, 0},
        {"invisible blocker swallows", [](Stack& s) { s.Cover("Blocker").color = Color::clear(); }, 0, 0},
        {"transparent group still blocks",
         [](Stack& s) { s.above->gameObject().AddComponent<CanvasGroup>().alpha = 0; }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case starts the counters at zero and keeps one arrangement from
        // leaking into the next.
        Stack s;
        c.arrange(s);
        s.TapSpot();
        EXPECT_EQ(s.belowClicks, c.below);
        EXPECT_EQ(s.aboveClicks, c.above);
    }
}

TEST(TapDispatch, CanvasesStackByKindThenSortingOrder) {
    UiScene s;
    auto makeCanvas = [&](const char* name, int order, int& clicks) {
        auto& go = s.e.CreateGameObjectWith<RectTransform>(name);
        auto& c = go.AddComponent<Canvas>();
        c.sortingOrder = order;
        auto& img = s.Cover(std::string(name) + "Image", &go.transform());
        img.gameObject().AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
        return &c;
    };
    int high = 0, low = 0;
    // The canvas with the higher order is made first, so a rule that favoured the latest canvas
    // would pick "Low" and fail the test.
    makeCanvas("High", 5, high);
    makeCanvas("Low", 1, low);
    s.input().Tap({100, 100});
    s.e.RunFrames(2);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST(TapDispatch, ATapIsCountedOnce) {
    Stack s;
    int downFrames = 0, upFrames = 0;
    s.input().Tap(s.spot);
    for (int i = 0; i < 6; ++i) {
        s.e.RunFrames(1);
        // The getters answer yes or no for the current frame, so adding them up counts the frames
        // in which a press or a release was reported.
        downFrames += s.input().GetPointerDown();
        upFrames += s.input().GetPointerUp();
    }
    EXPECT_EQ(downFrames, 1);
    EXPECT_EQ(upFrames, 1);
    EXPECT_EQ(s.aboveClicks, 1);

    // Two taps arriving in the same frame become two taps over four frames.
    s.input().Tap(s.spot);
    s.input().Tap(s.spot);
    // After three frames the first queued tap is complete and the second is merely pressed, so the
    // count goes from 1 to 2. The fourth frame brings the second release and the third click.
    s.e.RunFrames(3);
    EXPECT_EQ(s.aboveClicks, 2);
    s.e.RunFrames(1);
    EXPECT_EQ(s.aboveClicks, 3);
    // Extra frames with an empty queue show that no click is repeated.
    s.e.RunFrames(4);
    EXPECT_EQ(s.aboveClicks, 3);
}

TEST(TapDispatch, PressAndReleaseMustBeOnTheSameControl) {
    Stack s;
    int other = 0;
    auto& far = s.MakeButton("Far", other);
    // Moves the centre from 960 up to y 1460, which is where the finger lifts further down.
    far.rectTransform()->set_anchoredPosition({0, 500});
    s.input().PushPointerDown(s.spot);
    s.e.RunFrames(1);
    EXPECT_TRUE(s.above->isPressed());
    EXPECT_EQ(s.above->state(), Selectable::State::Pressed);
    // The release lands on "Far", which never saw the press, while "Above" saw the press but not
    // the release, so neither counts a click.
    s.input().PushPointerUp({540, 1460});
    s.e.RunFrames(1);
    EXPECT_FALSE(s.above->isPressed());
    EXPECT_EQ(s.aboveClicks, 0);
    EXPECT_EQ(other, 0);
}

TEST(TapDispatch, AButtonDestroyedWhilePressedIsNotClicked) {
    Stack s;
    s.input().Tap(s.spot);
    // One frame delivers the press and leaves the release waiting in the queue, so the button is
    // destroyed between the two.
    s.e.RunFrames(1);
    s.e.DestroyImmediate(s.above->gameObject());
    s.e.RunFrames(2);
    EXPECT_EQ(s.aboveClicks, 0);
    // The release now falls on the lower button, but the press did not start there, so it is not
    // clicked either.
    EXPECT_EQ(s.belowClicks, 0);
}

TEST(TapDispatch, ChildGraphicsPassTheTapToTheButtonAbove) {
    Stack s;
    // The 40 x 40 icon covers the spot and has no click handler of its own. The hit query reports
    // the icon itself, while the click is passed up to the button on its parent.
    auto& icon = s.Rect("Icon", s.above->rectTransform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
    icon.gameObject().AddComponent<Image>();
    EXPECT_EQ(s.events().ObjectUnder(s.spot), &icon.gameObject());
    s.TapSpot();
    EXPECT_EQ(s.aboveClicks, 1);
}

TEST(TapDispatch, TapButtonGoesThroughTheSamePathAsAFinger) {
    Stack s;
    EXPECT_TRUE(s.events().CanTap(*s.above));
    EXPECT_FALSE(s.events().CanTap(*s.below)); // covered
    // A refused tap is reported through the return value, so a caller can tell it from one that
    // was queued.
    EXPECT_FALSE(s.events().TapButton(*s.below));

    EXPECT_TRUE(s.events().TapButton(*s.above));
    EXPECT_EQ(s.aboveClicks, 0); // nothing happens before the frames run
    s.e.RunFrames(2);
    EXPECT_EQ(s.aboveClicks, 1);

    s.above->interactable = false;
    EXPECT_FALSE(s.events().TapButton(*s.above));
    auto& blocker = s.Cover("Blocker");
    // The button is made interactable again before the next check, which leaves the blocker as the
    // one reason for the refusal.
    s.above->interactable = true;
    EXPECT_FALSE(s.events().TapButton(*s.above));
    blocker.gameObject().SetActive(false);
    EXPECT_TRUE(s.events().TapButton(*s.above));
    s.e.RunFrames(2);
    EXPECT_EQ(s.aboveClicks, 2);
    EXPECT_EQ(s.belowClicks, 0);
}

namespace {
// A component of the game that takes taps itself, like a card in a grid.
class TapCounter : public Component, public IPointerClickHandler {
  public:
    int taps = 0;
    void OnPointerClick(PointerEventData&) override { ++taps; }
};
} // namespace

TEST(TapDispatch, AnyClickHandlerCanBeTappedAndThePointerKnowsWhatItIsOver) {
    UiScene s;
    // The card's centre is at (540, 560) and it spans x 440..640, y 410..710, so the later move to
    // (10, 10) is clear of it.
    auto& card = s.Rect("Card", nullptr, {0.5f, 0.5f}, {0, -400}, {200, 300});
    card.gameObject().AddComponent<Image>();
    auto& counter = card.gameObject().AddComponent<TapCounter>();
    EXPECT_TRUE(s.events().Tap(card.gameObject()));
    s.e.RunFrames(2);
    EXPECT_EQ(counter.taps, 1);
    EXPECT_TRUE(s.events().IsPointerOverGameObject()); // the pointer stays where it lifted

    counter.set_enabled(false); // no handler left: the tap would land on nothing that reacts
    EXPECT_FALSE(s.events().Tap(card.gameObject()));
    s.input().PushPointerMove({10, 10});
    // The move is queued like a press, so what lies under the pointer changes once a frame has
    // run.
    s.e.RunFrames(1);
    EXPECT_FALSE(s.events().IsPointerOverGameObject());
}

TEST(TapDispatch, AHeldHitListAnswersAsAFreshOneAndLetsGoWhenTheHoldEnds) {
    Stack s;
    auto& events = s.events();
    {
        // The hold lasts as long as this object's scope. Nothing in the scene changes inside the
        // block, so answers from the held list must equal fresh ones, including the empty result
        // at (10, 10).
        EventSystem::HeldHitList hold(events);
        EXPECT_TRUE(events.CanTap(*s.above));
        EXPECT_FALSE(events.CanTap(*s.below));
        EXPECT_EQ(events.ObjectUnder(s.spot), &s.above->gameObject());
        EXPECT_EQ(events.ObjectUnder({10, 10}), nullptr);
        {
            EventSystem::HeldHitList inner(events); // a nested hold keeps the same list
            EXPECT_TRUE(events.CanTap(*s.above));
        }
    }
    // Once let go, a change is seen by the very next look, held or not.
    s.above->gameObject().SetActive(false);
    EXPECT_EQ(events.ObjectUnder(s.spot), &s.below->gameObject());
    s.above->gameObject().SetActive(true);
    // Declared after the scene, so it is destroyed first and lets go while the event system still
    // exists. It is taken after the button is switched back on, so its list has the button on top
    // again.
    EventSystem::HeldHitList again(events);
    EXPECT_EQ(events.ObjectUnder(s.spot), &s.above->gameObject());
    EXPECT_TRUE(events.TapButton(*s.above));
}
