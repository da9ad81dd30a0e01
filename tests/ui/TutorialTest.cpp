#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/cards/Card.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/TutorialUI.h"

#include <gtest/gtest.h>

namespace {

using Step = TutorialUI::TutorialStep;

std::shared_ptr<const GameContent> Content() {
    static const auto content = GameContent::Load();
    return content;
}

// The game scene on a save of its own; a second scene on the same save is the next start.
struct GameRun {
    engine::MemoryStore& store;
    SaveStore::Scope saveScope{store};
    engine::Engine engine{nullptr, 1};

    explicit GameRun(engine::MemoryStore& s, float seconds = 0.6f) : store(s) {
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
    bool Tap(engine::Button* b, float seconds = 1) {
        if (!b || !events().TapButton(*b)) return false;
        engine.RunSeconds(seconds);
        return true;
    }
    // Waits for the card offer to fill and takes its first card.
    bool TakeCard() {
        for (int i = 0; i < 120; ++i) {
            auto* popup = CardPopup();
            if (popup && Shown(&popup->gameObject()) && !popup->cards.empty() && popup->cards.back())
                if (auto* b = popup->cards.back()->GetComponent<engine::Button>(); b && events().CanTap(*b)) {
                    engine.RunSeconds(0.3f);
                    return Tap(b);
                }
            engine.RunFrames(1);
        }
        return false;
    }
    bool PlayerGodOnStartIsland() {
        for (auto& u : GameManager::Instance()->StartIsland->UnitsOnIsland)
            if (u && u->team == UnitBase::Team::Player && u->GetComponent<God>()) return true;
        return false;
    }
};

bool Logged(const engine::LogCapture& log, const std::string& line) {
    for (const auto& e : log.entries())
        if (e.message == line) return true;
    return false;
}

} // namespace

TEST(FirstRun, AFreshSaveStartsInTheLevelAndTheNextStartOpensTheMenu) {
    engine::MemoryStore store;
    {
        GameRun run(store);
        EXPECT_TRUE(run.PanelShown("Ingame"));
        EXPECT_FALSE(run.PanelShown("Main"));
        EXPECT_FALSE(run.OverlayShown("BottomBar"));
        EXPECT_TRUE(run.PlayerGodOnStartIsland()) << "the selected god leads the first level";
        EXPECT_TRUE(GameRun::Shown(&run.CardPopup()->gameObject())) << "the first card offer is up";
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
    engine::GameObject* under =
        run.events().ObjectUnder(engine::EventSystem::WindowPointOf(pause->gameObject()));
    ASSERT_NE(under, nullptr);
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
    ASSERT_TRUE(run.TakeCard());
    ASSERT_TRUE(run.TakeCard());
    engine::GameObject* overlay = run.StepOverlay(Step::SelectFirstEnemy);
    for (int i = 0; i < 90 && !GameManager::Instance()->IsChoosingIsland(); ++i)
        run.engine.RunFrames(1);
    ASSERT_TRUE(GameManager::Instance()->IsChoosingIsland());
    EXPECT_FALSE(GameRun::Shown(overlay)) << "not at once";
    run.engine.RunSeconds(1.2f);
    ASSERT_TRUE(GameRun::Shown(overlay));
    engine::GameObject* target = TutorialUI::HighlightedControl();
    ASSERT_NE(target, nullptr);
    auto* go = target->GetComponent<engine::Button>();
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(run.events().CanTap(*go)) << target->name() << " is in the hole";
    const char* other = target->name() == kGoLeftButtonName ? kGoRightButtonName : kGoLeftButtonName;
    auto* row = target->transform().parent();
    auto* otherButton = row->Find(other)->gameObject().GetComponent<engine::Button>();
    EXPECT_FALSE(run.events().CanTap(*otherButton)) << "the other island waits for a later level";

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
    auto* row = CanvasController::Instance()->transform().Find(std::string("Panels/") + kIslandButtonsName);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(run.Tap(row->Find(kGoLeftButtonName)->gameObject().GetComponent<engine::Button>(), 3));
    EXPECT_FALSE(Logged(log, "Tutorial: SelectFirstEnemy shown")) << "never while the army travels";
    EXPECT_TRUE(PlayerData::Tutorials::ShouldSelectEnemy().value()) << "the step waits for another level";
}

TEST(Tutorial, SkipClearsEveryFlagAtOnceSavedAndLeavesTheOfferTappable) {
    engine::MemoryStore store;
    engine::LogCapture log;
    {
        GameRun run(store);
        engine::GameObject* overlay = run.StepOverlay(Step::SelectCardIntro);
        ASSERT_TRUE(GameRun::Shown(overlay));
        ASSERT_TRUE(run.Tap(run.Named(*overlay, "SkipButton"), 0.5f));
        EXPECT_TRUE(Logged(log, "Tutorial: skipped"));
        EXPECT_FALSE(GameRun::Shown(overlay));
        for (const char* key : {"shouldSelectIntroCard", "shouldSelectEnemy", "shouldArmoryOpen",
                                "shouldSelectNewGod", "shouldCardsOpen"})
            EXPECT_EQ(store.GetInt(std::string("PlayerData:") + key, 1), 0) << key;
        ASSERT_TRUE(run.TakeCard()) << "the offer the step stood over still works";
        ASSERT_TRUE(run.TakeCard());
        run.engine.RunSeconds(3);
        EXPECT_EQ(TutorialUI::ShownStep(), Step::None) << "no step on the first island after a skip";
    }
    // The next start: the menu, with nothing dimmed although the coins buy a card.
    GameRun next(store);
    EXPECT_TRUE(next.PanelShown("Main"));
    EXPECT_EQ(TutorialUI::ShownStep(), Step::None);
}
