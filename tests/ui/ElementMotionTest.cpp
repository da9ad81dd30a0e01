/*
 * Checks how elements move and look, frame by frame. The first test follows a popup's position and
 * alpha through opening, closing and opening again on a ScreenRig with game time stopped. The
 * second builds the game's own screens in a BarRig and puts one bottom bar button through its
 * looks, by trigger and at once.
 */
#include "ScreenRig.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveStore.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/UIQueue.h"

using screentest::Kind;
using screentest::ScreenRig;
using Popups = CanvasController::Popups;

namespace {

// Counts the close completions of a popup and notes the frame of each.
class CountingPopup : public UI_Popup {
  public:
    std::vector<int> closedAt;
    // The frame is noted first and the base is called after it, since the base does the actual
    // closing. The list shows both how often and when a close completed.
    void CloseAnimationComplete() override {
        closedAt.push_back(engine().time().frameCount());
        UI_Popup::CloseAnimationComplete();
    }
};

float Y(engine::GameObject& go) {
    return go.transform().localPosition().y;
}
// Expects a CanvasGroup on the object; the result is dereferenced without a check.
float Alpha(engine::GameObject& go) {
    return go.GetComponent<engine::CanvasGroup>()->alpha;
}

} // namespace

TEST(ElementMotion, APopupSlidesInAndOutOnRealTimeAndCompletesItsCloseOnceAtTheEnd) {
    ScreenRig rig(
        {screentest::ElementSpec::Of<CountingPopup>(Kind::Popup, "Pause", true, "PopupSlideClosed")});
    auto& go = rig.Object("Pause");
    auto& popup = rig.Get<CountingPopup>("Pause");
    rig.e.time().set_timeScale(0);

    CanvasController::Open(Popups::Pause);
    rig.e.Step();
    // One step after opening, the popup is still near the start of its slide: more than 100 units
    // low and less than half visible.
    EXPECT_LT(Y(go), -100) << "starts below its place";
    EXPECT_LT(Alpha(go), 0.5f);
    rig.Run(element_animations::kOpenSeconds + 0.1f);
    EXPECT_NEAR(Y(go), 0, 1e-3f);
    EXPECT_NEAR(Alpha(go), 1, 1e-3f);
    EXPECT_EQ(go.transform().localScale(), engine::Vector3(1, 1, 1));

    const int closeStart = rig.e.time().frameCount();
    CanvasController::ClosePopup(Popups::Pause, rig.Note("closed"));
    rig.e.RunFrames(4);
    EXPECT_LT(Y(go), -10) << "sinks while the game stands still";
    EXPECT_LT(Alpha(go), 1);
    // Runs well past the end of the slide, so a second completion would show up in the list as
    // well.
    rig.Run(element_animations::kCloseSeconds + 0.5f);
    // 0.3 s at 30 frames a second: the end event comes on the ninth frame after the close.
    ASSERT_EQ(popup.closedAt.size(), 1u);
    EXPECT_EQ(popup.closedAt[0], closeStart + 9);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"closed"});
    EXPECT_FALSE(rig.IsOpen("Pause"));
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_NEAR(Y(go), 0, 1e-3f) << "a closed element is left at its place";
    EXPECT_NEAR(Alpha(go), 1, 1e-3f);

    CanvasController::Open(Popups::Pause);
    rig.e.Step();
    EXPECT_LT(Y(go), -100) << "opening again slides in anew";
}

namespace {

// The game's screens as the scene builds them, on a fresh save.
struct BarRig {
    // The order matters: the save scope needs the store, and the engine and its screens are built
    // while the scope is in force. Destruction runs the other way round.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    ScreenCanvas s;
    BarRig() {
        // The queue is static and outlives a rig, so it is emptied before building and again in
        // the destructor to keep tests apart.
        UIQueue::ClearQueue();
        s = screen_builders::BuildScreenCanvas(e);
        CanvasController::Open(CanvasController::Overlays::BottomBar);
        e.RunSeconds(0.5f);
    }
    ~BarRig() { UIQueue::ClearQueue(); }
};

} // namespace

TEST(ElementMotion, BottomBarButtonsShowTheirLookOnTheTriggers) {
    BarRig rig;
    BottomBarButton& btn = *rig.s.bottomBar->upgradesBtn;
    auto& rect = *btn.GetComponent<engine::RectTransform>();
    // Taken before any look is applied, as the lift of each case is measured from here.
    const engine::Vector2 rest = rect.anchoredPosition();
    struct Case {
        const char* what;
        std::function<void(bool)> apply;
        const char* state;
        float scale, lift, alpha;
    };
    const std::vector<Case> cases = {
        {"selected", [&](bool force) { btn.SetSelected(force); }, "Selected", 1.15f, 24, 1},
        {"locked", [&](bool force) { btn.SetLocked(force); }, "Disabled", 0.92f, 0, 0.45f},
        {"normal", [&](bool force) { btn.SetUnselected(force); }, "Normal", 1, 0, 1},
    };
    // The looks follow each other on the same button, so each must undo the one before: locked has
    // to bring the lift of 24 back to 0, and normal has to bring alpha back from 0.45 to 1. The
    // second round repeats this with force, where a single frame must be enough.
    for (bool force : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (force ? ", at once" : ", by trigger"));
            c.apply(force);
            rig.e.RunFrames(force ? 1 : 6); // a trigger's look fades in over 0.1 s
            EXPECT_EQ(btn.anim()->GetCurrentStateInfo().name, c.state);
            EXPECT_NEAR(btn.transform().localScale().x, c.scale, 1e-3f);
            EXPECT_NEAR(rect.anchoredPosition().y - rest.y, c.lift, 1e-3f);
            EXPECT_NEAR(rect.anchoredPosition().x, rest.x, 1e-3f);
            EXPECT_NEAR(btn.GetComponent<engine::CanvasGroup>()->alpha, c.alpha, 1e-3f);
        }
}
