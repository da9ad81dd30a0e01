/*
 * Checks the rules by which CanvasController opens, closes, finds and fades screen elements. A
 * test builds a ScreenRig from a list of element specs, calls the controller's static functions
 * and looks at the objects, the log and rig.calls, where the callbacks made by Note leave their
 * names. Panels, popups and overlays follow different rules for missing, open and closed elements,
 * so many tests exist once per kind. The animation count ties them together: while it is above
 * zero the blocker is active, so each animation that raises it must also lower it.
 */
#include "ScreenRig.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using screentest::ElementSpec;
using screentest::Kind;
using screentest::ScreenRig;
using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;
using Overlays = CanvasController::Overlays;

namespace {

// A popup with a component type of its own, to be found by type.
class ProbePopup : public UI_Popup {};

// None of these asks for an animator, so opening and closing are finished when the call returns
// and the tests need not run any time.
const std::vector<ElementSpec> kPlainScreens = {
    {Kind::Panel, "Main"},  {Kind::Panel, "Ingame"},      {Kind::Popup, "Settings"},
    {Kind::Popup, "Pause"}, {Kind::Overlay, "BottomBar"},
};

} // namespace

TEST(CanvasController, CreationHidesPopupsBlockerAndFadeAndDrawsThroughTheCamera) {
    ScreenRig rig({{Kind::Panel, "Main"}, {Kind::Popup, "Settings"}, {Kind::Popup, "Pause"}});
    rig.e.RunFrames(1);
    EXPECT_FALSE(rig.IsOpen("Settings"));
    EXPECT_FALSE(rig.IsOpen("Pause"));
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_FALSE(rig.blocker->activeSelf());
    EXPECT_FALSE(rig.fade->gameObject().activeSelf());
    EXPECT_EQ(rig.controller->canvas->renderMode, engine::Canvas::RenderMode::ScreenSpaceCamera);
}

TEST(CanvasController, NamesMatchWhateverTheLetterCaseAndTheFirstMatchWins) {
    // Both names equal "UnitSpawnPopup" once case is ignored, so the order in the list decides:
    // index 0 opens and index 1 stays closed.
    ScreenRig rig({{Kind::Popup, "unitSPAWNpopup"}, {Kind::Popup, "UnitSpawnPopup"}});
    CanvasController::Open(Popups::UnitSpawnPopup);
    EXPECT_TRUE(rig.controller->popups[0]->activeSelf());
    EXPECT_FALSE(rig.controller->popups[1]->activeSelf());
}

TEST(CanvasController, OpeningAPopupClosesTheOpenOneWithoutItsCallbacks) {
    ScreenRig rig(kPlainScreens);
    // The callback given to Open belongs to the close of the popup, not to its opening.
    CanvasController::Open(Popups::Pause, rig.Note("pause closed"));
    CanvasController::Open(Popups::Settings);
    EXPECT_FALSE(rig.IsOpen("Pause"));
    EXPECT_TRUE(rig.IsOpen("Settings"));
    // Being pushed aside by another popup is not a completed close, so the callback must not have
    // run yet.
    EXPECT_TRUE(rig.calls.empty());

    // The callback stays attached and runs at the pause popup's next completed close.
    CanvasController::Open(Popups::Pause);
    CanvasController::ClosePopup(Popups::Pause);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"pause closed"});
}

TEST(CanvasController, OpeningAPanelWithoutAnObjectClosesEveryPanelAndLogs) {
    ScreenRig rig(kPlainScreens);
    CanvasController::Open(Panels::Main);
    LogCapture log;
    CanvasController::Open(Panels::TalentCards);
    // The open panel is closed although nothing can take its place. A caller that wants to keep
    // the current panel has to check for the new one first.
    EXPECT_FALSE(rig.IsOpen("Main"));
    EXPECT_FALSE(rig.IsOpen("Ingame"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No panel with name: TalentCards"));
}

TEST(CanvasController, MissingPopupAndOverlayAreLoggedByKind) {
    ScreenRig rig(kPlainScreens);
    LogCapture log;
    CanvasController::Open(Popups::Victory);
    CanvasController::Open(Overlays::LootPack);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Popup with name: Victory"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Overlay with name: LootPack"));
}

// A panel may be opened again while open, unlike an overlay, which logs an error.
TEST(CanvasController, OpeningTheOpenPanelRestartsItsOpenAnimation) {
    ScreenRig rig({{Kind::Panel, "Main", true}});
    CanvasController::Open(Panels::Main);
    rig.Run(0.2f);
    CanvasController::Open(Panels::Main);
    EXPECT_TRUE(rig.IsOpen("Main"));
    // At 0.2 s the animation was under way, so a time of 0 shows that it started over.
    EXPECT_NEAR(rig.Element("Main").anim->GetCurrentStateInfo().normalizedTime, 0, 1e-6);
    // The restart must not count twice. With a count of 2, the single end of the animation would
    // leave 1 behind and the blocker would stay up.
    EXPECT_EQ(CanvasController::AnimationCount(), 1);
    rig.Run(0.5f);
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
}

TEST(CanvasController, OpeningTheOpenOverlayLogsAndLeavesItOpen) {
    ScreenRig rig(kPlainScreens);
    CanvasController::Open(Overlays::BottomBar);
    LogCapture log;
    CanvasController::Open(Overlays::BottomBar);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Overlay already opened! BottomBar"));
    EXPECT_TRUE(rig.IsOpen("BottomBar"));
}

// Overlays do not push each other out as popups do.
TEST(CanvasController, OverlaysOpenBesideEachOther) {
    ScreenRig rig({{Kind::Overlay, "BottomBar"}, {Kind::Overlay, "LootPack"}});
    CanvasController::Open(Overlays::BottomBar);
    CanvasController::Open(Overlays::LootPack);
    EXPECT_TRUE(rig.IsOpen("BottomBar"));
    EXPECT_TRUE(rig.IsOpen("LootPack"));
}

// Panels answer the opposite way to popups and overlays. A panel runs the callback when it exists
// but is not open, and drops it when it has no object; the other two run it when there is no
// object and drop it when the element is merely closed. Code that waits for the callback to go on
// depends on this difference.
TEST(CanvasController, ClosingWhatIsNotOpenRunsTheCallbackByKind) {
    struct Case {
        const char* name;
        std::vector<ElementSpec> screens;
        std::function<void(std::function<void()>)> close;
        bool runs;
    };
    const Case cases[] = {
        {"panel without an object",
         {},
         [](auto cb) { CanvasController::ClosePanel(Panels::Main, cb); },
         false},
        {"panel not open",
         {{Kind::Panel, "Main"}},
         [](auto cb) { CanvasController::ClosePanel(Panels::Main, cb); },
         true},
        {"popup without an object",
         {},
         [](auto cb) { CanvasController::ClosePopup(Popups::Pause, cb); },
         true},
        {"popup not open",
         {{Kind::Popup, "Pause"}},
         [](auto cb) { CanvasController::ClosePopup(Popups::Pause, cb); },
         false},
        {"overlay without an object",
         {},
         [](auto cb) { CanvasController::CloseOverlay(Overlays::BottomBar, cb); },
         true},
        {"overlay not open",
         {{Kind::Overlay, "BottomBar"}},
         [](auto cb) { CanvasController::CloseOverlay(Overlays::BottomBar, cb); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRig rig(c.screens);
        c.close(rig.Note("done"));
        // Checked without running any time, so a callback that is due must have run inside the
        // close call.
        EXPECT_EQ(rig.calls.size(), c.runs ? 1u : 0u);
    }
}

TEST(CanvasController, PopupWithoutItsOwnCloseNameClosesInsideTheCallEvenWithAnAnimator) {
    ScreenRig rig({{Kind::Popup, "Pause", true, ""}});
    CanvasController::Open(Popups::Pause, rig.Note("open callback"));
    rig.Run(0.5f);
    // The opening slide must be over first, so that the 0 at the end of the test speaks for the
    // close alone.
    ASSERT_EQ(CanvasController::AnimationCount(), 0);
    CanvasController::ClosePopup(Popups::Pause, rig.Note("close callback"));
    EXPECT_FALSE(rig.IsOpen("Pause"));
    // The callback given to the close runs before the one kept since the opening.
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"close callback", "open callback"}));
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
}

TEST(CanvasController, AnimatedOpenAndCloseHoldTheBlockerOnRealTimeWhileTheGameIsFrozen) {
    ScreenRig rig({{Kind::Popup, "Victory", true, "PopupSlideClosed"}});
    // Game time stands still from here on, so the slides can end only if they run on real time.
    rig.e.time().set_timeScale(0);
    CanvasController::Open(Popups::Victory, rig.Note("closed"));
    EXPECT_EQ(CanvasController::AnimationCount(), 1);
    EXPECT_TRUE(rig.blocker->activeSelf());
    rig.Run(element_animations::kOpenSeconds + 0.1f);
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_FALSE(rig.blocker->activeSelf());

    CanvasController::ClosePopup(Popups::Victory);
    // With a close name of its own the popup stays active until the slide ends, and the callback
    // from Open waits as long.
    EXPECT_TRUE(rig.IsOpen("Victory")) << "still sliding out";
    EXPECT_EQ(CanvasController::AnimationCount(), 1);
    EXPECT_TRUE(rig.calls.empty());
    rig.Run(element_animations::kCloseSeconds + 0.1f);
    EXPECT_FALSE(rig.IsOpen("Victory"));
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"closed"});
}

TEST(CanvasController, ElementWithoutAnimatorNeverRaisesTheCount) {
    ScreenRig rig(kPlainScreens);
    CanvasController::Open(Panels::Main);
    CanvasController::Open(Popups::Pause);
    CanvasController::Open(Overlays::BottomBar);
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    CanvasController::CloseOverlay(Overlays::BottomBar);
    EXPECT_FALSE(rig.IsOpen("BottomBar"));
}

// An overlay with an empty close name still slides out, where a popup with an empty one closes at
// once. To close an overlay without a slide its name has to be SKIPANIMATION.
TEST(CanvasController, OverlayCloseRules) {
    struct Case {
        const char* name;
        std::string closeName;
        bool useBlocker;
        int countWhileClosing;
        bool openRightAfterClose;
    };
    const Case cases[] = {
        {"SKIPANIMATION closes at once and leaves the count", "SKIPANIMATION", true, 0, false},
        {"no own name plays the default slide", "", true, 1, true},
        {"own name plays it", "PopupSlideClosed", true, 1, true},
        {"without the blocker the slide is not counted", "", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRig rig({{Kind::Overlay, "BottomBar", true, c.closeName}});
        // The cast is unchecked and relies on the spec above having built an overlay. The flag is
        // set before Open, so it holds for the opening as well.
        static_cast<UI_Overlay&>(rig.Element("BottomBar")).useInteractionBlocker = c.useBlocker;
        CanvasController::Open(Overlays::BottomBar);
        rig.Run(0.5f);
        ASSERT_EQ(CanvasController::AnimationCount(), 0);
        CanvasController::CloseOverlay(Overlays::BottomBar, rig.Note("closed"));
        EXPECT_EQ(CanvasController::AnimationCount(), c.countWhileClosing);
        // The count alone cannot tell two of the cases apart: SKIPANIMATION and the overlay
        // without the blocker both give 0, but the first is closed by now and the second is still
        // sliding.
        EXPECT_EQ(rig.IsOpen("BottomBar"), c.openRightAfterClose);
        rig.Run(0.5f);
        EXPECT_FALSE(rig.IsOpen("BottomBar"));
        EXPECT_EQ(CanvasController::AnimationCount(), 0);
        EXPECT_EQ(rig.calls.size(), 1u);
    }
}

TEST(CanvasController, NegativeCountIsLoggedStoredAsZeroAndHidesTheBlocker) {
    ScreenRig rig(kPlainScreens);
    CanvasController::set_AnimationCount(2);
    EXPECT_TRUE(rig.blocker->activeSelf());
    LogCapture log;
    // The value is raised to 0 rather than kept. From a stored -1 the next animation would only
    // climb back to 0, and the blocker would stay hidden during it.
    CanvasController::set_AnimationCount(-1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Negative animationCount!"));
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_FALSE(rig.blocker->activeSelf());
}

TEST(CanvasController, ElementSwitchedOffMidAnimationGivesTheBlockerBack) {
    ScreenRig rig({{Kind::Popup, "Pause", true, "PopupSlideClosed"}, {Kind::Popup, "Settings", true}});
    CanvasController::Open(Popups::Pause);
    CanvasController::Open(Popups::Settings);
    // Two openings raised the count to 2, and cutting off the pause popup took its share back: 1 +
    // 1 - 1 = 1. Without that the blocker would never go away.
    EXPECT_EQ(CanvasController::AnimationCount(), 1) << "only the settings popup is still opening";
    rig.Run(0.5f);
    EXPECT_EQ(CanvasController::AnimationCount(), 0);

    // Cut off while sliding out: closed at once by the close-all, its callback waits.
    CanvasController::Open(Popups::Pause, rig.Note("pause closed"));
    rig.Run(0.5f);
    // This starts a slide that the next line interrupts, so the count has to be given back by the
    // switching off and not by the end of the animation.
    CanvasController::ClosePopup(Popups::Pause);
    rig.controller->CloseAllPopups();
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_FALSE(rig.blocker->activeSelf());
    EXPECT_TRUE(rig.calls.empty());
}

// The stored callback has to be taken out before it is called. If it were cleared afterwards, the
// clearing would wipe out "second", which the callback itself has just attached by opening the
// popup again.
TEST(CanvasController, CloseCallbackThatReopensTheElementKeepsItsNewCallback) {
    ScreenRig rig({{Kind::Popup, "UnitSpawnPopup"}});
    CanvasController::Open(Popups::UnitSpawnPopup, [&] {
        rig.calls.push_back("first");
        CanvasController::Open(Popups::UnitSpawnPopup, rig.Note("second"));
    });
    CanvasController::ClosePopup(Popups::UnitSpawnPopup);
    EXPECT_TRUE(rig.IsOpen("UnitSpawnPopup"));
    CanvasController::ClosePopup(Popups::UnitSpawnPopup);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"first", "second"}));
}

TEST(CanvasController, ElementsAreFoundByTypeWhetherOpenOrNot) {
    ScreenRig rig({{Kind::Popup, "Settings"}});
    auto& go = rig.e.CreateGameObject("GodCardsPopup", &rig.controller->transform());
    auto& probe = go.AddComponent<ProbePopup>();
    go.SetActive(false);
    // Lookup by type goes through the controller's lists, so an object made by hand must be added
    // to one. It comes after "Settings", which matters for the last check.
    rig.controller->popups.emplace_back(go);
    EXPECT_EQ(CanvasController::GetPopup<ProbePopup>(), &probe);
    // Each kind is searched in its own list, so a popup is not found as a panel.
    EXPECT_EQ(CanvasController::GetPanel<ProbePopup>(), nullptr);
    // A base type matches derived components too. Both popups fit UI_Popup, and the first in the
    // list is returned.
    EXPECT_EQ(CanvasController::GetPopup<UI_Popup>(), &rig.Element("Settings"));
}

TEST(CanvasController, FadesRunOnRealTime) {
    ScreenRig rig(kPlainScreens);
    rig.e.time().set_timeScale(0);
    CanvasController::FadeOut(rig.Note("out"));
    EXPECT_TRUE(rig.fade->gameObject().activeSelf());
    // The fade starts clear in the same call that activates it; no frame has run yet.
    EXPECT_FLOAT_EQ(rig.fade->color.a, 0);
    rig.Run(0.6f);
    EXPECT_FLOAT_EQ(rig.fade->color.a, 1);
    EXPECT_TRUE(rig.fade->gameObject().activeSelf()) << "the black stays";
    EXPECT_EQ(rig.calls, std::vector<std::string>{"out"});

    rig.calls.clear();
    CanvasController::FadeInOut(rig.Note("black"), rig.Note("clear"));
    // The first 0.6 s reach full black and its callback, and the second 0.6 s lead back to clear,
    // where the fade object is switched off.
    rig.Run(0.6f);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"black"});
    rig.Run(0.6f);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"black", "clear"}));
    EXPECT_FALSE(rig.fade->gameObject().activeSelf());

    // These two act at once: no time passes between the call and the check.
    CanvasController::ShowFullFade();
    EXPECT_TRUE(rig.fade->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(rig.fade->color.a, 1);
    CanvasController::HideFade();
    EXPECT_FALSE(rig.fade->gameObject().activeSelf());
}
