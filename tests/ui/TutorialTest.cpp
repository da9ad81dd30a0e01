/*
 * Plays the real game scenes to check when tutorial steps appear, which controls stay tappable
 * under them and how their flags reach the save. GameRun loads the scenes on a store owned by the
 * test, so a second GameRun on that store acts as the next start of the game. Taps go through the
 * event system, which means a dim lying over a button blocks it as it would for a player. Progress
 * is checked from three sides: the step shown, the log lines and the stored flags. Where a test
 * needs a particular save, a callback prepares it before the scenes load.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/cards/Card.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/BackKey.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialUI.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Step = TutorialUI::TutorialStep;

// The content is loaded on the first call and shared by the later runs of this process, so each
// GameRun does not load it again. It is const, so runs cannot change it for one another.
std::shared_ptr<const GameContent> Content() {
    static const auto content = GameContent::Load();
    return content;
}

// The game scene on a save of its own; a second scene on the same save is the next start.
struct GameRun {
    // A reference, not a store of its own: the save has to outlive this run so that a later
    // GameRun can start from it.
    engine::MemoryStore& store;
    SaveStore::Scope saveScope{store};
    engine::Engine engine{nullptr, 1};

    // `save` sets up the save before the scene starts on it.
    explicit GameRun(engine::MemoryStore& s, float seconds = 0.6f, const std::function<void()>& save = {})
        : store(s) {
        // The save scope is already in place here, since members are initialised before the
        // constructor body, so the callback writes to this run's store. It has to come before the
        // scenes load, because they choose the first screen and step from the saved flags.
        if (save) save();
        RegisterGameScenes(engine, Content());
        engine.LoadSceneNow(kLoaderSceneIndex);
        engine.RunSeconds(seconds);
    }
    static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    bool PanelShown(const char* name) {
        return Shown(CanvasController::Find(CanvasController::Instance()->panels, name));
    }
    bool OverlayShown(const char* name) {
        return Shown(CanvasController::Find(CanvasController::Instance()->overlays, name));
    }
    // Gives null when the step has no overlay under the tutorial object, which Shown then reports
    // as not shown.
    engine::GameObject* StepOverlay(Step step) {
        auto* t = TutorialUI::Find()->transform().Find(TutorialUI::NameOf(step));
        return t ? &t->gameObject() : nullptr;
    }
    UnitSpawnPopup* CardPopup() { return CanvasController::GetPopup<UnitSpawnPopup>(); }
    engine::EventSystem& events() { return engine::EventSystem::Of(engine); }
    engine::Button* Named(engine::GameObject& root, const char* name) {
        for (auto* b : root.GetComponentsInChildren<engine::Button>(false))
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // Accepts null, so a lookup can be passed straight in; a missing button and a refused tap both
    // give false. Time runs on after a successful tap, so callers see its results and not the
    // frame of the tap.
    bool Tap(engine::Button* b, float seconds = 1) {
        if (!b || !events().TapButton(*b)) return false;
        engine.RunSeconds(seconds);
        return true;
    }
    // Waits for the card offer to fill and takes its first card.
    bool TakeCard() {
        // Gives up after 120 frames. The offer is ready once the entry at the back of the list
        // exists and can be tapped, since the popup may be open before its cards are there. The
        // same entry is the one taken.
        for (int i = 0; i < 120; ++i) {
            auto* popup = CardPopup();
            if (popup && Shown(&popup->gameObject()) && !popup->cards.empty() && popup->cards.back())
                if (auto* b = popup->cards.back()->GetComponent<engine::Button>(); b && events().CanTap(*b)) {
                    // Lets the offer settle a little longer before the tap; Tap then checks again
                    // that the button accepts it.
                    engine.RunSeconds(0.3f);
                    return Tap(b);
                }
            engine.RunFrames(1);
        }
        return false;
    }
    // Units in the list may be null, so each is checked before its team is read.
    bool PlayerGodOnStartIsland() {
        for (auto& u : GameManager::Instance()->StartIsland->UnitsOnIsland)
            if (u && u->team == UnitBase::Team::Player && u->GetComponent<God>()) return true;
        return false;
    }
};

// Compares the whole message, so a line with anything added before or after does not count.
bool Logged(const engine::LogCapture& log, const std::string& line) {
    for (const auto& e : log.entries())
        if (e.message == line) return true;
    return false;
}

} // namespace

TEST(FirstRun, AFreshSaveStartsInTheLevelAndTheNextStartOpensTheMenu) {
    engine::MemoryStore store;
    {
        // The inner block ends this run, with its engine and save scope, before the next one
        // starts on the same store.
        GameRun run(store);
        EXPECT_TRUE(run.PanelShown("Ingame"));
        EXPECT_FALSE(run.PanelShown("Main"));
        EXPECT_FALSE(run.OverlayShown("BottomBar"));
        EXPECT_TRUE(run.PlayerGodOnStartIsland()) << "the selected god leads the first level";
        EXPECT_TRUE(GameRun::Shown(&run.CardPopup()->gameObject())) << "the first card offer is up";
        // The default of 1 means that only a 0 actually written passes; a missing key would fail.
        // The other flag checks on the store work the same way.
        EXPECT_EQ(store.GetInt("PlayerData:isFirstTimeStarting", 1), 0) << "saved at once";
    }
    GameRun next(store);
    EXPECT_TRUE(next.PanelShown("Main"));
    EXPECT_TRUE(next.OverlayShown("BottomBar"));
    EXPECT_FALSE(next.PanelShown("Ingame"));
    EXPECT_FALSE(GameRun::Shown(&next.CardPopup()->gameObject()));
}

TEST(Tutorial, TheFirstCardOfferIsShownWithItsHoleAndOnlyTheCardsAndSkipTakeTaps) {
    engine::MemoryStore store;
    // Set up before the run, because the first step is already shown while GameRun is being
    // constructed.
    engine::LogCapture log;
    GameRun run(store);
    engine::GameObject* overlay = run.StepOverlay(Step::SelectCardIntro);
    ASSERT_TRUE(GameRun::Shown(overlay));
    EXPECT_EQ(TutorialUI::ShownStep(), Step::SelectCardIntro);
    EXPECT_TRUE(Logged(log, "Tutorial: SelectCardIntro shown"));
    // What the player sees: a title, the hand and the skip button over a dim with a hole.
    auto* title = overlay->transform().Find("Title")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(title->text(), "Pick a card to raise your army");
    EXPECT_TRUE(GameRun::Shown(&overlay->transform().Find("Hand")->gameObject()));
    engine::Button* skip = run.Named(*overlay, "SkipButton");
    ASSERT_NE(skip, nullptr);
    EXPECT_TRUE(run.events().CanTap(*skip));

    // The pause button of the HUD lies under the dim; the offer's cards lie in the hole.
    auto* hud = CanvasController::GetPanel<IngameUI>();
    engine::Button* pause = run.Named(hud->gameObject(), "PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(run.events().CanTap(*pause)) << "a tap outside the hole is taken by the dim";
    // Asks what would really receive a tap at the middle of the pause button, so that the failure
    // above is known to come from the dim and not from a disabled button.
    engine::GameObject* under =
        run.events().ObjectUnder(engine::EventSystem::WindowPointOf(pause->gameObject()));
    ASSERT_NE(under, nullptr);
    // A prefix test: rfind with position 0 looks at the start of the name alone, so any object
    // whose name begins with Dim passes.
    EXPECT_EQ(under->name().rfind("Dim", 0), 0u) << under->name();

    ASSERT_TRUE(run.TakeCard()) << "a card in the hole can be taken";
    EXPECT_TRUE(Logged(log, "Tutorial: SelectCardIntro done"));
    EXPECT_FALSE(PlayerData::Tutorials::ShouldSelectIntroCard().value());
    EXPECT_EQ(store.GetInt("PlayerData:shouldSelectIntroCard", 1), 0);
    EXPECT_EQ(TutorialUI::ShownStep(), Step::None);
    EXPECT_FALSE(GameRun::Shown(overlay)) << "the dim is gone";
}

TEST(Tutorial, TheFirstIslandsStepComesASecondLaterOverTheGoButtonAndIsDoneByGoing) {
    engine::MemoryStore store;
    engine::LogCapture log;
    GameRun run(store);
    // Two offers have to be answered before the game asks for an island. The first also completes
    // the intro step, whose dim would otherwise lie over the screen.
    ASSERT_TRUE(run.TakeCard());
    ASSERT_TRUE(run.TakeCard());
    engine::GameObject* overlay = run.StepOverlay(Step::SelectFirstEnemy);
    // Waits frame by frame to catch the moment the choice starts; running on for a fixed time
    // could pass the delay that is checked next.
    for (int i = 0; i < 90 && !GameManager::Instance()->IsChoosingIsland(); ++i)
        run.engine.RunFrames(1);
    ASSERT_TRUE(GameManager::Instance()->IsChoosingIsland());
    EXPECT_FALSE(GameRun::Shown(overlay)) << "not at once";
    // A little more than the step's delay of one second, so the overlay must be up by now.
    run.engine.RunSeconds(1.2f);
    ASSERT_TRUE(GameRun::Shown(overlay));
    // Escape would open the pause under the dim, out of reach: the step is answered first.
    run.engine.GetSystem<engine::Input>().PressKey(BackKey::kKey);
    // Half a second gives the pause popup time to open if the key had got through.
    run.engine.RunSeconds(0.5f);
    EXPECT_FALSE(GameRun::Shown(CanvasController::Find(
        CanvasController::Instance()->popups, CanvasController::NameOf(CanvasController::Popups::Pause))));
    ASSERT_TRUE(GameRun::Shown(overlay));
    engine::GameObject* target = TutorialUI::HighlightedControl();
    ASSERT_NE(target, nullptr);
    auto* go = target->GetComponent<engine::Button>();
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(run.events().CanTap(*go)) << target->name() << " is in the hole";
    // The step may highlight either side, so the opposite button is worked out from the one
    // highlighted.
    const char* other = target->name() == kGoLeftButtonName ? kGoRightButtonName : kGoLeftButtonName;
    auto* row = target->transform().parent();
    auto* otherButton = row->Find(other)->gameObject().GetComponent<engine::Button>();
    EXPECT_FALSE(run.events().CanTap(*otherButton)) << "the other island waits for a later level";

    // Tapping the highlighted button is what completes the step: the log line, the stored flag and
    // the hidden overlay all follow from it.
    ASSERT_TRUE(run.Tap(go));
    EXPECT_TRUE(Logged(log, "Tutorial: SelectFirstEnemy done"));
    EXPECT_EQ(store.GetInt("PlayerData:shouldSelectEnemy", 1), 0);
    EXPECT_FALSE(GameRun::Shown(overlay));
}

TEST(Tutorial, AFlagStaysWhenItsStepWasNeverShown) {
    engine::MemoryStore store;
    engine::LogCapture log;
    GameRun run(store);
    ASSERT_TRUE(run.TakeCard());
    ASSERT_TRUE(run.TakeCard());
    // A quick player goes before the step comes up.
    for (int i = 0; i < 60 && !GameManager::Instance()->IsChoosingIsland(); ++i)
        run.engine.RunFrames(1);
    // The row is looked up by its path, since HighlightedControl is of no help before a step is
    // shown.
    auto* row = CanvasController::Instance()->transform().Find(std::string("Panels/") + kIslandButtonsName);
    ASSERT_NE(row, nullptr);
    // Three seconds go well past the one second delay, so a step still waiting to appear would
    // have shown itself by the checks below.
    ASSERT_TRUE(run.Tap(row->Find(kGoLeftButtonName)->gameObject().GetComponent<engine::Button>(), 3));
    EXPECT_FALSE(Logged(log, "Tutorial: SelectFirstEnemy shown")) << "never while the army travels";
    // The flag is cleared by completing the step, not by choosing an island as such.
    EXPECT_TRUE(PlayerData::Tutorials::ShouldSelectEnemy().value()) << "the step waits for another level";
}

TEST(Tutorial, SkipClearsEveryFlagAtOnceSavedAndLeavesTheOfferTappable) {
    engine::MemoryStore store;
    engine::LogCapture log;
    {
        GameRun run(store);
        engine::GameObject* overlay = run.StepOverlay(Step::SelectCardIntro);
        ASSERT_TRUE(GameRun::Shown(overlay));
        // A shorter wait than the usual second, as the offer beneath is needed right afterwards.
        ASSERT_TRUE(run.Tap(run.Named(*overlay, "SkipButton"), 0.5f));
        EXPECT_TRUE(Logged(log, "Tutorial: skipped"));
        EXPECT_FALSE(GameRun::Shown(overlay));
        // The skip covers the steps of the menu and the armory too, although none of them has been
        // shown in this run.
        for (const char* key : {"shouldSelectIntroCard", "shouldSelectEnemy", "shouldArmoryOpen",
                                "shouldSelectNewGod", "shouldCardsOpen"})
            EXPECT_EQ(store.GetInt(std::string("PlayerData:") + key, 1), 0) << key;
        ASSERT_TRUE(run.TakeCard()) << "the offer the step stood over still works";
        ASSERT_TRUE(run.TakeCard());
        // Leaves time for the island choice to start and for the delay of its step to pass, so the
        // check is not merely too early.
        run.engine.RunSeconds(3);
        EXPECT_EQ(TutorialUI::ShownStep(), Step::None) << "no step on the first island after a skip";
    }
    // The next start: the menu, with nothing dimmed although the coins buy a card.
    GameRun next(store);
    EXPECT_TRUE(next.PanelShown("Main"));
    EXPECT_EQ(TutorialUI::ShownStep(), Step::None);
}

TEST(Tutorial, ShowingAndHidingFollowTheRowsRules) {
    engine::MemoryStore store;
    // Both helpers are local to the callback, so they act on the save before the scenes load and
    // are gone once the menu is up. With the tutorial done no step appears by itself, and the test
    // drives them by hand.
    GameRun run(store, 1.5f, [] {
        ReturningPlayer returning;
        TutorialDone done;
    });
    TutorialUI& ui = *TutorialUI::Find();
    ASSERT_EQ(TutorialUI::ShownStep(), Step::None);
    auto& time = run.engine.time();

    // A hidden step: nothing to hide, and the step last shown stays as it is.
    TutorialUI::ShowTutorialStep(Step::OpenArmory);
    // SelectNewGod was not shown, so the call reports false and must not disturb OpenArmory, which
    // is.
    EXPECT_FALSE(TutorialUI::HideTutorialStep(Step::SelectNewGod));
    EXPECT_EQ(ui.currentActiveStep, Step::OpenArmory);

    // Showing the step shown hides it at once and shows it again from the start.
    run.engine.RunSeconds(0.5f);
    auto* anim = run.StepOverlay(Step::OpenArmory)->GetComponent<engine::Animator>();
    TutorialUI::ShowTutorialStep(Step::OpenArmory);
    EXPECT_TRUE(anim->GetCurrentStateInfo().IsName("TutorialShow"));
    // Half a second of the show clip had already played, so a time near zero proves that it was
    // started again and not left running.
    EXPECT_LT(anim->GetCurrentStateInfo().normalizedTime, 0.01f);
    // The bottom bar holds no button lit while its step shows.
    auto& bar = *CanvasController::GetOverlay<BottomBarUI>();
    for (auto* b : {bar.levelBtn.get(), bar.armoryMenuBtn.get(), bar.skillsBtn.get()})
        EXPECT_EQ(b->btnState, BottomBarButton::ButtonState::Unselected);

    // A step that pauses the game gives the time back however it is hidden.
    for (auto& row : ui.tutorialSteps)
        row.shouldPauseGame = true;
    struct Case {
        const char* how;
        bool force;
        bool animated;
    };
    // The three ways a step can be hidden: forced while a hide clip is set, through that clip, and
    // without a clip. Each round starts from no step shown, because the one before it ends at
    // None.
    for (const Case& c :
         {Case{"forced", true, true}, Case{"animated", false, true}, Case{"plain", false, false}}) {
        SCOPED_TRACE(c.how);
        // An empty clip name selects the plain hide. It is set on every row, so the result does
        // not depend on which row belongs to SelectNewGod.
        for (auto& row : ui.tutorialSteps)
            row.hideClipName = c.animated ? "TutorialHide" : "";
        TutorialUI::ShowTutorialStep(Step::SelectNewGod);
        EXPECT_EQ(time.timeScale(), 0);
        EXPECT_TRUE(TutorialUI::HideTutorialStep(Step::SelectNewGod, c.force));
        // Checked before any frame has run: time and the current step are given back by the call
        // itself, even when the clip has yet to play.
        EXPECT_EQ(time.timeScale(), 1);
        EXPECT_EQ(ui.currentActiveStep, Step::None);
        // Only the overlay may lag behind; half a second is enough for the hide clip to end and
        // switch it off.
        run.engine.RunSeconds(0.5f);
        EXPECT_FALSE(GameRun::Shown(run.StepOverlay(Step::SelectNewGod))) << "gone once its clip has played";
    }

    // An animated hide followed at once by a new show: the new show stands.
    for (auto& row : ui.tutorialSteps) {
        row.shouldPauseGame = false;
        row.hideClipName = "TutorialHide";
    }
    TutorialUI::ShowTutorialStep(Step::OpenArmory);
    TutorialUI::HideTutorialStep(Step::OpenArmory);
    TutorialUI::ShowTutorialStep(Step::OpenArmory);
    // Long enough for the earlier hide to have finished, so if its ending still switched the
    // overlay off, the checks below would catch it.
    run.engine.RunSeconds(0.5f);
    EXPECT_TRUE(GameRun::Shown(run.StepOverlay(Step::OpenArmory)));
    EXPECT_EQ(TutorialUI::ShownStep(), Step::OpenArmory);
}

TEST(Tutorial, TheMenuShowsTheArmoryStepAfterTheFirstWinAndTheCardsStepWhenACardIsAffordable) {
    struct Case {
        const char* what;
        bool firstWin;
        bool armoryDue;
        int coins;
        Step shown;
    };
    // The first case has coins enough for a card as well, so it shows that the armory step goes
    // first. In the third the armory is due but there is no win, so the cards step is shown
    // instead. The last two differ by one coin, which puts the limit at exactly 300.
    const Case cases[] = {
        {"the first win", true, true, 750, Step::OpenArmory},
        {"the armory seen, a card affordable", true, false, 300, Step::OpenTalentCards},
        {"no win yet, a card affordable", false, true, 300, Step::OpenTalentCards},
        {"one coin short", false, true, 299, Step::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MemoryStore store;
        engine::LogCapture log;
        // The callback holds a reference to the case, which is fine because it runs inside this
        // constructor and is not needed later.
        GameRun run(store, 1.5f, [&c] {
            ReturningPlayer returning;
            PlayerData::Tutorials::IsFirstWin().set_value(c.firstWin);
            PlayerData::Tutorials::ShouldArmoryOpen().set_value(c.armoryDue);
            PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, c.coins);
        });
        ASSERT_TRUE(run.PanelShown("Main"));
        EXPECT_EQ(TutorialUI::ShownStep(), c.shown) << TutorialUI::NameOf(TutorialUI::ShownStep());
        if (c.shown == Step::None) {
            auto& bar = *CanvasController::GetOverlay<BottomBarUI>();
            // Opening the cards screen without the step must leave the flag set, so that the step
            // can still come once a card is affordable.
            ASSERT_TRUE(run.Tap(bar.skillsBtn->GetComponent<engine::Button>()));
            EXPECT_TRUE(PlayerData::Tutorials::ShouldCardsOpen().value()) << "no step, no flag cleared";
            continue;
        }
        // Only the highlighted button takes a tap: it opens its screen and the step is done.
        engine::GameObject* target = TutorialUI::HighlightedControl();
        ASSERT_NE(target, nullptr);
        auto& bar = *CanvasController::GetOverlay<BottomBarUI>();
        auto* start = CanvasController::GetPanel<MainUI>()->startLevelBtn.get();
        EXPECT_FALSE(run.events().CanTap(*start)) << "the level waits under the dim";
        // Tap gives false for a covered button, so this also proves that the highlighted control
        // lies in the hole.
        ASSERT_TRUE(run.Tap(target->GetComponent<engine::Button>()));
        const bool armory = c.shown == Step::OpenArmory;
        // Compares the objects themselves, so the hole is known to be over the button of the right
        // screen and not just over something tappable.
        EXPECT_EQ(target, armory ? &bar.armoryMenuBtn->gameObject() : &bar.skillsBtn->gameObject());
        EXPECT_TRUE(run.PanelShown(armory ? "ArmoryMenu" : "TalentCards"));
        EXPECT_TRUE(Logged(log, std::string("Tutorial: ") + TutorialUI::NameOf(c.shown) + " done"));
        EXPECT_EQ(store.GetInt(armory ? "PlayerData:shouldArmoryOpen" : "PlayerData:shouldCardsOpen", 1), 0);
        EXPECT_EQ(TutorialUI::ShownStep(), Step::None);
    }
}

// Runs the same visit to the armory twice, with one god unlocked and with two. The step expects a
// tap on another god, so with a single god it must stay away.
TEST(Tutorial, TheArmoryAsksForTheNewGodOnlyWhenThereIsOneToChoose) {
    for (bool another : {false, true}) {
        SCOPED_TRACE(another ? "a second god unlocked" : "the first god alone");
        engine::MemoryStore store;
        GameRun run(store, 1.5f, [another] {
            ReturningPlayer returning;
            PlayerData::Tutorials::IsFirstWin().set_value(true);
            // This flag and the next are cleared so that neither menu step appears; its dim would
            // cover the bottom bar and could refuse the tap on the armory button.
            PlayerData::Tutorials::ShouldArmoryOpen().set_value(false);
            PlayerData::Tutorials::ShouldCardsOpen().set_value(false);
            // One bit per god: 0b10 has bit 1 alone, and 0b110 adds bit 2, which gives a second
            // god to choose.
            GameData::set_UnlockedGodsMask(another ? 0b110 : 0b10);
        });
        auto& bar = *CanvasController::GetOverlay<BottomBarUI>();
        ASSERT_TRUE(run.Tap(bar.armoryMenuBtn->GetComponent<engine::Button>()));
        ASSERT_TRUE(run.PanelShown("ArmoryMenu"));
        if (!another) {
            EXPECT_EQ(TutorialUI::ShownStep(), Step::None) << "nothing to press would hold the player";
            continue;
        }
        ASSERT_EQ(TutorialUI::ShownStep(), Step::SelectNewGod);
        engine::GameObject* target = TutorialUI::HighlightedControl();
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(run.Tap(target->GetComponent<engine::Button>()));
        // The tap does the real work as well as completing the step: the highlighted god becomes
        // the selected one, and the flag is stored as 0.
        EXPECT_EQ(GameData::CurrentSelectedGod(), Enums::GodType::GodOfMagic);
        EXPECT_EQ(store.GetInt("PlayerData:shouldSelectNewGod", 1), 0);
        EXPECT_EQ(TutorialUI::ShownStep(), Step::None);
    }
}
