/*
 * Plays the flow of a level against a real engine: opening card picks, fights, rewards, the choice
 * of the next island, the trip there, and the win or loss at the end. A test puts the level into a
 * phase by setting the status, calling the game manager or tapping a direction, then steps the
 * engine so that the manager notices and runs its timed sequence. The checks read the manager's
 * flags, the active state of islands and popups, and the reward queue. Card picks and rewards
 * share that queue, so a step that is not reported finished holds back whatever waits behind it.
 * Many checks come in pairs just before and just after a moment, which pins the timing as well as
 * the outcome.
 */
#include "BattleFixture.h"
#include "data/ReturningPlayer.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/CameraManager.h"
#include "game/cards/Card.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/RewardElement.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/data/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/SceneLevelScreens.h"
#include "game/ui/CanvasController.h"
#include "game/ui/UI_Popup.h"

using engine::Vector2;
using engine::Vector3;
using Popups = CanvasController::Popups;
using Status = Enums::GameStatus;

namespace {

// A fresh save, a bare screen controller whose popups close at once, the step queue, and a
// chain of two islands above the start island.
class LevelFlow : public BattleTest {
  protected:
    // Members are built in this order and torn down in reverse, so the store has to come before
    // the scope that refers to it, and likewise analytics before its own scope. The base fixture
    // already exists by then.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    CanvasController* screens = nullptr;
    RewardSequenceManager* sequence = nullptr;
    Island* left = nullptr;
    Island* right = nullptr;
    engine::GameObject* goButton = nullptr;

    // Leaves a level ready to play: the current island linked to two neighbours, both hidden, and
    // four closable popups registered with the screen controller. Init is not called here, so only
    // the tests that want the opening get it.
    LevelFlow() {
        {
            engine::Engine::BuildScope scope(E());
            auto& root = E().CreateGameObject("Canvas");
            screens = &root.AddComponent<CanvasController>();
            // These names have to match what CanvasController::NameOf returns, because IsOpen
            // searches the list by that name. A popup missing from the list would simply count as
            // closed.
            for (const char* name : {"GameOver", "Victory", "UnitSpawnPopup", "GodCardsPopup"}) {
                auto& popup = E().CreateGameObject(name, &root.transform());
                popup.AddComponent<UI_Popup>();
                screens->popups.emplace_back(&popup);
            }
        }
        sequence = &E().CreateGameObject("Rewards").AddComponent<RewardSequenceManager>();
        gm().screens = std::make_shared<SceneLevelScreens>();
        left = &BuildIsland(E(), content_.island, {-7, 12, 0});
        right = &BuildIsland(E(), content_.island, {7, 12, 0});
        // The order matters: ClickGo takes an index into this list, so 0 leads to the left island
        // and 1 to the right one.
        island().ConnectedIslands = {left, right};
        gm().AllIslands = {left, right, &island()};
        goButton = &E().CreateGameObject("Go", &island().transform());
        island().UI = {goButton};
        // One frame passes while both neighbours are still active, and they are hidden only after
        // it. Tests can then tell from their active state when the flow has brought them up.
        E().RunFrames(1);
        left->gameObject().SetActive(false);
        right->gameObject().SetActive(false);
    }

    // True only when the popup is both registered and active. A name that is not found gives false
    // instead of a null access.
    bool IsOpen(Popups popup) {
        auto* go = CanvasController::Find(screens->popups, CanvasController::NameOf(popup));
        return go && go->activeSelf();
    }
    // What the real card popup does when a card is taken: it closes and releases the queue.
    void PickCard() {
        // A failed ASSERT leaves only this helper, not the calling test, so with no popup open the
        // queue is not released and the caller carries on with later failures.
        ASSERT_TRUE(IsOpen(Popups::UnitSpawnPopup));
        CanvasController::ClosePopup(Popups::UnitSpawnPopup);
        sequence->OnRewardFinished();
    }
    // The army stands on the current island and the fight runs, the enemy already gone.
    void FightWithNoEnemyLeft() {
        // The soldier is added only when nobody of the player's side is alive, so repeated rounds
        // reuse the same survivor. No enemy is placed, which lets the first frame in Combat count
        // as a win.
        if (!gm().AnyAliveOnCurrentIsland(Team::Player)) Soldier(Class::Tank, Team::Player, {0, -1});
        gm().CurrentStatus = Status::Combat;
    }
    void Kill(UnitBase& u) { u.Die({0, 1}); }
    // The last kill plays in slow motion; the flow after it counts game time.
    void RunGameSeconds(float seconds) {
        // Steps until the game clock has advanced far enough, since a frame in slow motion moves
        // that clock by less than usual. The small tolerance stops rounding from costing one extra
        // step. With the time scale at 0 this would not end.
        const double until = E().time().preciseTime() + seconds;
        while (E().time().preciseTime() < until - 1e-6)
            E().Step();
    }
};

// Follows the opening in order: two card picks, the islands appearing, then the release of the
// pause together with the go button. The level has to stay paused until that last step, even
// though both picks are already done.
TEST_F(LevelFlow, OpeningPausesThroughBothIntroPicksThenOffersTheIslands) {
    PlayerData::Levels::SelectedLevelIdx().set_value(3);
    gm().Init();
    EXPECT_TRUE(gm().isPause);
    EXPECT_EQ(gm().CurrentStatus, Status::Idle);
    // The fixture has already put the start island into AllIslands, so Init must not add it a
    // second time.
    EXPECT_EQ(std::count_if(gm().AllIslands.begin(), gm().AllIslands.end(),
                            [&](auto& r) { return r.get() == &island(); }),
              1);
    ASSERT_EQ(analytics.reports.size(), 1u);
    // The last field is the level index chosen at the top of the test.
    EXPECT_EQ(analytics.reports[0], (RecordingAnalytics::Report{false, false, 0, 3}));

    E().RunSeconds(0.25f);
    PickCard();
    ASSERT_TRUE(IsOpen(Popups::UnitSpawnPopup)) << "the second intro pick follows";
    EXPECT_TRUE(PlayerData::Tutorials::ShouldSelectIntroCard().value())
        << "no tutorial here showed the step, so its flag waits for one that does";
    PickCard();
    // Two checks bracket the end of the opening: 0.3 s after the second pick the islands are up
    // but the level is still paused, and at 1.1 s the pause is gone and the button shows.
    E().RunSeconds(0.3f);
    EXPECT_TRUE(left->gameObject().activeSelf());
    EXPECT_TRUE(right->gameObject().activeSelf());
    EXPECT_TRUE(gm().isPause) << "still the opening";
    EXPECT_FALSE(goButton->activeSelf());
    E().RunSeconds(0.8f);
    EXPECT_FALSE(gm().isPause);
    EXPECT_EQ(gm().CurrentStatus, Status::Idle);
    EXPECT_TRUE(goButton->activeSelf()) << "the choice of the next island";
    EXPECT_FALSE(sequence->isProcessing);
}

// Wins six fights in a row on the same island. The first five must each return the level to Idle
// and offer a card, while the sixth ends the game without one.
TEST_F(LevelFlow, FiveIslandsGiveACardPickAndTheSixthTheVictory) {
    // The loop bound of five and the final fight below both rest on this default, so a changed
    // count stops the test here.
    ASSERT_EQ(gm().islandSpawnCount, 6);
    engine::LogCapture log; // no info bar here: each reward hand-out says so
    for (int won = 1; won <= 5; ++won) {
        SCOPED_TRACE(won);
        FightWithNoEnemyLeft();
        // Raised by hand in each round so that the check after the frame shows the win clearing
        // it.
        gm().HeroSkillUnlocked = true;
        E().RunFrames(1);
        EXPECT_EQ(gm().defeatedIslands, won);
        EXPECT_EQ(gm().CurrentStatus, Status::Idle);
        EXPECT_TRUE(gm().isPause);
        EXPECT_FALSE(gm().HeroSkillUnlocked);
        // Measured from the win, the islands are up by 1.5 s with no card popup yet, the popup is
        // open by 2.1 s, and the pause is off by 2.25 s. The go button still waits for the pick.
        E().RunSeconds(1.5f);
        EXPECT_FALSE(IsOpen(Popups::UnitSpawnPopup));
        EXPECT_TRUE(left->gameObject().activeSelf() && right->gameObject().activeSelf());
        E().RunSeconds(0.6f);
        EXPECT_TRUE(IsOpen(Popups::UnitSpawnPopup));
        E().RunSeconds(0.15f);
        EXPECT_FALSE(gm().isPause) << "released 0.1 s after the card popup opened";
        EXPECT_FALSE(goButton->activeSelf());
        // Taking the card releases the queue, and the go button appears within that same call,
        // with no frame in between.
        PickCard();
        EXPECT_TRUE(goButton->activeSelf());
        EXPECT_FALSE(IsOpen(Popups::Victory));
        // Hidden by hand so that the next round has to bring it up again instead of finding it
        // left over.
        goButton->SetActive(false);
    }
    FightWithNoEnemyLeft();
    E().RunFrames(1);
    EXPECT_TRUE(gm().hasWonGame);
    EXPECT_TRUE(gm().isPause);
    // Unlike the five wins before, the last one leaves the status at Combat and relies on the
    // pause and hasWonGame to stop the fight.
    EXPECT_EQ(gm().CurrentStatus, Status::Combat);
    RunGameSeconds(1.1f);
    EXPECT_TRUE(IsOpen(Popups::Victory));
    EXPECT_FALSE(IsOpen(Popups::UnitSpawnPopup)) << "no card pick after the last island";
    EXPECT_EQ(gm().defeatedIslands, 6);
    // The last island hands out its rewards too, before the victory.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No rewards found on infoBar for this island."), 6);
}

// Tracks the height of a single card through a whole round: lowered during the offer, raised while
// the player chooses, and lowered for good once a direction is tapped.
TEST_F(LevelFlow, TheHandComesUpWhileTheNextIslandIsChosenAndGoesDownWhenTheArmyLeaves) {
    auto& hand = E().CreateGameObject("Hand").AddComponent<CardHandOverlay>();
    auto& slot = E().CreateGameObject("Slot", &hand.transform());
    // With one slot at height 0, the card's y tells the state of the hand directly: 0 is up and
    // -kHideDrop is down.
    hand.templatePositions = {&slot.transform()};
    auto& card = E().CreateGameObject("Card").AddComponent<Card>();
    hand.AddCard(card);
    hand.Hide();
    E().RunSeconds(1.1f);
    auto height = [&] { return card.transform().position().y; };
    ASSERT_NEAR(height(), -CardHandOverlay::kHideDrop, 1e-3f);

    FightWithNoEnemyLeft();
    // Long enough for the card offer to be open, which happens about 2.1 s after a win.
    E().RunSeconds(2.2f);
    EXPECT_NEAR(height(), -CardHandOverlay::kHideDrop, 1e-3f) << "down while the card offer is open";
    PickCard();
    E().RunSeconds(0.6f);
    EXPECT_NEAR(height(), 0, 1e-3f) << "up while choosing";
    hand.Hide(); // what playing another card from the hand does
    E().RunSeconds(0.6f);
    EXPECT_NEAR(height(), 0, 1e-3f) << "the rest comes back up";

    island().ClickGo(0);
    E().RunSeconds(0.6f);
    EXPECT_NEAR(height(), -CardHandOverlay::kHideDrop, 1e-3f);
    // The second look a little later catches a hand that would drop on the tap and then be raised
    // again, as it is after Hide in the choosing phase.
    E().RunSeconds(1);
    EXPECT_NEAR(height(), -CardHandOverlay::kHideDrop, 1e-3f) << "stays down on the way";
}

// Both deaths fall between two frames, so the manager meets two empty sides in one check. The win
// has to take precedence, otherwise the level would be lost here.
TEST_F(LevelFlow, BothSidesGoneInOneFrameIsAWin) {
    Unit& mine = Soldier(Class::Tank, Team::Player, {0, -1});
    Unit& theirs = Soldier(Class::Tank, Team::Enemy, {0, 1});
    gm().CurrentStatus = Status::Combat;
    // A frame with both sides alive shows first that the fight is not decided early.
    E().RunFrames(1);
    EXPECT_EQ(gm().defeatedIslands, 0);
    Kill(mine);
    Kill(theirs);
    E().RunFrames(1);
    EXPECT_EQ(gm().defeatedIslands, 1);
    EXPECT_FALSE(gm().hasLostGame);
}

// A living god counts as part of the player's side, so losing the last soldier is not yet a
// defeat. The enemy stays alive, which rules out a win as the reason for the result.
TEST_F(LevelFlow, TheGodAloneKeepsTheFightGoing) {
    Unit& mine = Soldier(Class::Tank, Team::Player, {0, -1});
    MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -2});
    Soldier(Class::Tank, Team::Enemy, {0, 1});
    gm().CurrentStatus = Status::Combat;
    Kill(mine);
    E().RunFrames(2);
    EXPECT_FALSE(gm().hasLostGame);
}

// Plays the same setup twice, once won and once lost. One soldier falls before the fight and a
// second death decides it, so the only difference between the rounds is which side that death
// belongs to.
TEST_F(LevelFlow, FallenSoldiersStandAgainAfterAWinOnly) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        Unit& fallen = Soldier(Class::Archer, Team::Player, {1, -1});
        Unit& survivor = Soldier(Class::Tank, Team::Player, {0, -1});
        Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 1});
        // Lowered so that the later comparison with MaxHealth proves the revival heals, instead of
        // finding health that had stayed full.
        fallen._currentHealth = 0.5f;
        Kill(fallen);
        E().RunSeconds(2); // the death flight ends in the sea
        ASSERT_EQ(gm().KilledUnits.size(), 1u);
        gm().CurrentStatus = Status::Combat;
        // Killing the enemy wins the round, and killing the survivor loses it.
        Kill(win ? static_cast<UnitBase&>(enemy) : survivor);
        E().RunFrames(1);
        // The revival comes one second after the win: at 0.9 s the soldier is still down, at 1.1 s
        // it is back on the roster.
        E().RunSeconds(0.9f);
        EXPECT_FALSE(fallen.gameObject().activeSelf()) << "not before the second is over";
        E().RunSeconds(0.2f);
        EXPECT_EQ(fallen.gameObject().activeSelf(), win);
        EXPECT_EQ(island().RosterContains(&fallen), win);
        if (win) {
            EXPECT_FLOAT_EQ(fallen._currentHealth, fallen.MaxHealth);
            EXPECT_TRUE(island().ContainsPoint(fallen.position2()));
            EXPECT_TRUE(gm().KilledUnits.empty());
        }
        E().RunSeconds(3);
        EXPECT_EQ(fallen.gameObject().activeSelf(), win) << "a lost fight's dead stay down";
        // Next round on a clean island.
        for (auto& ref : std::vector(island().UnitsOnIsland))
            if (ref) E().DestroyImmediate(ref->gameObject());
        // The loop above walks a copy of the roster, so destroying units cannot disturb the
        // iteration. The list itself is emptied afterwards to drop the dead references.
        island().UnitsOnIsland.clear();
        // The next round asserts exactly one entry in this list, so a leftover would fail it.
        gm().KilledUnits.clear();
        gm().CurrentStatus = Status::Idle;
    }
}

// The state and the card are set by hand to stand for a buff in progress. With no enemy present
// the first Combat frame is a win, and about a second later the god must be wandering with its
// card released.
TEST_F(LevelFlow, BuffingGodsStopAfterAWin) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -2});
    god.myCardData = std::make_shared<GodCardData>();
    god._state = Enums::UnitState::Buffing;
    gm().CurrentStatus = Status::Combat;
    E().RunFrames(1);
    ASSERT_EQ(gm().defeatedIslands, 1);
    E().RunSeconds(1.1f);
    EXPECT_EQ(god._state, Enums::UnitState::Wander);
    EXPECT_FALSE(god.myCardData);
}

TEST_F(LevelFlow, CallsAfterTheEndAreIgnored) {
    // A loss, then the last enemy falls to a shot still in flight: still lost.
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 1});
    // Only an enemy stands on the island, so the very next frame counts as a loss.
    gm().CurrentStatus = Status::Combat;
    E().RunFrames(1);
    EXPECT_TRUE(gm().hasLostGame);
    // Neither a second loss nor the enemy's death may change a decided game.
    gm().LoseIsland();
    Kill(enemy);
    E().RunFrames(1);
    EXPECT_EQ(gm().defeatedIslands, 0);
    // A win would open its card offer after about 2.1 s, so waiting 2.5 s is long enough to show
    // that none was started.
    E().RunSeconds(2.5f);
    EXPECT_TRUE(IsOpen(Popups::GameOver));
    EXPECT_FALSE(IsOpen(Popups::UnitSpawnPopup));
    EXPECT_FALSE(IsOpen(Popups::Victory));
}

TEST_F(LevelFlow, RepeatedWinsAfterTheLastIslandAreIgnored) {
    // Makes the first win the last one as well, so the end of the level is reached in a single
    // fight.
    gm().islandSpawnCount = 1;
    FightWithNoEnemyLeft();
    // The island stays without enemies over all five frames, yet the win may be counted only once.
    E().RunFrames(5);
    EXPECT_EQ(gm().defeatedIslands, 1);
    gm().WinIsland();
    gm().LoseIsland();
    EXPECT_EQ(gm().defeatedIslands, 1);
    EXPECT_FALSE(gm().hasLostGame);
    RunGameSeconds(1.1f);
    EXPECT_TRUE(IsOpen(Popups::Victory));
}

// ---- travel ---------------------------------------------------------------------------------

class Travel : public LevelFlow {
  protected:
    std::vector<Unit*> army;
    // Shows the neighbours directly, because these tests skip the opening and the win that would
    // bring them up. The army stands in a row at x -1, 0 and 1, with the healer on the left.
    Travel() {
        left->gameObject().SetActive(true);
        right->gameObject().SetActive(true);
        for (int i = 0; i < 3; ++i)
            army.push_back(&Soldier(i == 0 ? Class::Healer : Class::Tank, Team::Player,
                                    {static_cast<float>(i) - 1, -1}));
        for (auto* u : army)
            u->_state = Enums::UnitState::Wander;
    }
    // Steps until the status leaves `status`; false when it did not within `seconds`.
    bool StepWhile(Status status, float seconds) {
        // The limit turns a flow that hangs into a false result, which the caller asserts on,
        // instead of an endless loop.
        float until = E().time().time() + seconds;
        while (gm().CurrentStatus == status && E().time().time() < until)
            E().Step();
        return gm().CurrentStatus != status;
    }
};

// Covers one whole trip, from the tap through the pause, the jump, the landing and the formation
// to the start of the fight. The enemy on the target island must stay held until the army has
// formed up.
TEST_F(Travel, TheArmyGoesToTheChosenIslandAndTheOtherSlidesAway) {
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 0});
    // Moving a soldier by hand takes four matching changes: its parent, the old roster, the new
    // roster and its own island link. If one were missed, the two islands would disagree about
    // where it stands.
    enemy.transform().SetParent(&right->transform(), false);
    island().RemoveFromRoster(&enemy);
    right->AddToRoster(&enemy);
    enemy._island = right;
    float leftX = left->transform().position().x;

    island().ClickGo(1);
    E().RunSeconds(0.5f);
    EXPECT_FALSE(gm().isPause) << "nothing happens before 0.6 s";
    // At 0.7 s the level is paused but the army has not left; by 0.95 s the pause is off and the
    // trip is under way.
    E().RunSeconds(0.2f);
    EXPECT_EQ(gm().CurrentStatus, Status::Idle);
    EXPECT_TRUE(gm().isPause);
    E().RunSeconds(0.25f);
    EXPECT_EQ(gm().CurrentStatus, Status::Transitioning);
    EXPECT_FALSE(gm().isPause);
    EXPECT_GT(enemy.PauseTime, 90) << "the enemy waits lined up";

    // Arrival is what ends Transitioning, and the limit of 30 s fails the test if the army gets
    // stuck.
    ASSERT_TRUE(StepWhile(Status::Transitioning, 30));
    EXPECT_EQ(gm().CurrentStatus, Status::Combat);
    EXPECT_EQ(gm().currentIsland(), right);
    for (auto* u : army)
        EXPECT_TRUE(right->RosterContains(u));
    EXPECT_GT(enemy.PauseTime, 90) << "held until the army has formed";

    // Waits for the hold on the enemy to be lifted. When the limit is hit first, the loop ends and
    // the check after it fails.
    float until = E().time().time() + 20;
    while (enemy.PauseTime > 0 && E().time().time() < until)
        E().Step();
    EXPECT_FLOAT_EQ(enemy.PauseTime, 0) << "the fight starts after formation";
    for (auto* u : army)
        EXPECT_NE(u->_state, Enums::UnitState::Forming);

    E().RunSeconds(5);
    EXPECT_FALSE(left->gameObject().activeSelf());
    // The island not chosen moves 25 units to the left: built at x -7, it ends at -32 and is
    // switched off.
    EXPECT_NEAR(left->transform().position().x, leftX - 25, 1e-3f);
    EXPECT_TRUE(right->gameObject().activeSelf());
}

// Arrival only sets the status to Combat, and the empty side is noticed on the following step.
// That is why the count is still 0 right after landing and 1 one step later.
TEST_F(Travel, AnIslandWithoutEnemiesIsWonTheFrameAfterArrival) {
    island().ClickGo(0);
    E().RunSeconds(1);
    ASSERT_TRUE(StepWhile(Status::Transitioning, 30));
    EXPECT_EQ(gm().currentIsland(), left);
    EXPECT_EQ(gm().defeatedIslands, 0);
    E().Step();
    EXPECT_EQ(gm().defeatedIslands, 1);
    EXPECT_EQ(gm().CurrentStatus, Status::Idle);
}

// With the hero skill unlocked, a god card offer is put between the tap and the departure, and the
// trip stays in Idle until that popup is closed.
TEST_F(Travel, AGodCardIsPickedBeforeTheArmyLeaves) {
    gm().HeroSkillUnlocked = true;
    island().ClickGo(0);
    E().RunSeconds(1.5f);
    EXPECT_TRUE(IsOpen(Popups::GodCardsPopup));
    EXPECT_EQ(gm().CurrentStatus, Status::Idle) << "waits for the god card";
    CanvasController::ClosePopup(Popups::GodCardsPopup);
    // Counted from the closing of the popup, the army is still waiting after 1.0 s and has left by
    // 1.3 s.
    E().RunSeconds(1.0f);
    EXPECT_EQ(gm().CurrentStatus, Status::Idle) << "the win chances are shown first";
    E().RunSeconds(0.3f);
    EXPECT_EQ(gm().CurrentStatus, Status::Transitioning);
}

// A card offer that an island reward opens late must not meet the god card offer on screen:
// opening one popup drops the other without its close, and the step queue would wait for good.
TEST_F(Travel, AGodCardOfferWaitsForACardOfferStillOpen) {
    gm().HeroSkillUnlocked = true;
    // The step opens its popup but does not finish by itself. The queue stays busy until PickCard
    // calls OnRewardFinished.
    sequence->EnqueueReward([] { CanvasController::Open(Popups::UnitSpawnPopup); });
    island().ClickGo(0);
    E().RunSeconds(1.5f);
    EXPECT_TRUE(IsOpen(Popups::UnitSpawnPopup)) << "the card offer keeps the screen";
    EXPECT_FALSE(IsOpen(Popups::GodCardsPopup));
    // Closing and releasing happen in one call, and the god cards waiting in the queue open within
    // it, before another frame runs.
    PickCard();
    EXPECT_TRUE(IsOpen(Popups::GodCardsPopup)) << "the god cards come next";
    CanvasController::ClosePopup(Popups::GodCardsPopup);
    // Closing the god cards ends their step without a call to OnRewardFinished from here.
    EXPECT_FALSE(sequence->isProcessing);
    E().RunSeconds(1.3f);
    EXPECT_EQ(gm().CurrentStatus, Status::Transitioning);
}

TEST_F(Travel, ACardOfferGrantedWhileTheGodCardsAreOpenWaitsForThem) {
    gm().HeroSkillUnlocked = true;
    island().ClickGo(0);
    E().RunSeconds(1.5f);
    ASSERT_TRUE(IsOpen(Popups::GodCardsPopup));
    // The reverse order of the case above: the god cards hold the queue, so this step is stored
    // and its popup opens only when they close.
    sequence->EnqueueReward([] { CanvasController::Open(Popups::UnitSpawnPopup); });
    EXPECT_TRUE(IsOpen(Popups::GodCardsPopup));
    EXPECT_FALSE(IsOpen(Popups::UnitSpawnPopup));
    CanvasController::ClosePopup(Popups::GodCardsPopup);
    EXPECT_TRUE(IsOpen(Popups::UnitSpawnPopup));
    PickCard();
    EXPECT_FALSE(sequence->isProcessing);
    E().RunSeconds(1.3f);
    EXPECT_EQ(gm().CurrentStatus, Status::Transitioning);
}

// The sequence runs on the flow controller; an island it needs that is gone by the next step
// ends it there, and nothing of it runs on.
TEST_F(Travel, AnIslandDestroyedOnTheWayEndsTheTravel) {
    struct Case {
        const char* name;
        float after;  // seconds after the tap
        bool leftOne; // the island left behind, else the chosen one
        bool paused;  // the flow had paused the level by then
    };
    for (Case c : {Case{"left behind", 0.3f, true, false}, Case{"chosen", 0.7f, false, true}}) {
        SCOPED_TRACE(c.name);
        Island* gone = c.leftOne ? &island() : left;
        // Soldiers may be destroyed together with the island they stand on. A Ref turns false in
        // that case, where the plain pointers in army would dangle.
        std::vector<engine::Ref<Unit>> soldiers(army.begin(), army.end());
        island().ClickGo(0);
        E().RunSeconds(c.after);
        E().DestroyImmediate(gone->gameObject());
        E().RunSeconds(3);
        // An island that goes at 0.3 s is gone before the flow sets its pause at about 0.6 s, so
        // the level stays unpaused.
        EXPECT_EQ(gm().isPause, c.paused);
        EXPECT_EQ(gm().CurrentStatus, Status::Idle) << "the army never leaves";
        for (auto& u : soldiers)
            if (u) {
                EXPECT_NE(u->_state, Enums::UnitState::MovingToIsland);
            }
        if (c.leftOne) break; // the fixture's start island is gone: no second round
        gm().isPause = false;
    }
}

TEST_F(LevelFlow, TheOpeningDiesWithTheFlowController) {
    gm().Init();
    E().RunSeconds(0.25f);
    ASSERT_TRUE(IsOpen(Popups::UnitSpawnPopup));
    // The manager is gone from here on, so gm() must not be used again. PickCard still works
    // because it needs only the canvas and the queue.
    E().DestroyImmediate(gm().gameObject());
    // The first pick closes and hands the queue on to the second one, whose routine is gone.
    PickCard();
    E().RunSeconds(2);
    EXPECT_FALSE(IsOpen(Popups::UnitSpawnPopup));
    EXPECT_FALSE(left->gameObject().activeSelf()) << "the end of the opening never came";
    EXPECT_TRUE(sequence->isProcessing) << "the step whose routine died never reports back";
}

TEST_F(Travel, ADirectionWithoutAnIslandIsRefused) {
    engine::LogCapture log;
    // Only indices 0 and 1 are connected. An accepted tap would have the army on its way within a
    // second, so an unchanged status after 1.5 s means it was refused.
    island().ClickGo(2);
    E().RunSeconds(1.5f);
    EXPECT_EQ(gm().CurrentStatus, Status::Idle);
    EXPECT_FALSE(gm().isPause);
}

TEST_F(LevelFlow, IslandRewardsWithoutAListWarn) {
    engine::LogCapture log;
    island().GiveIslandRewards();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No rewards found on infoBar for this island."));
}

// Screens whose info bars list one reward on the island the army stands on.
struct OneRewardScreens : SceneLevelScreens {
    // Island that has a reward row. While it is null, no island matches and each call reports zero
    // rewards.
    Island* on = nullptr;
    engine::Ref<RewardElement> shown;
    // The return value is the number of rewards being played. On 0 the callback is dropped without
    // being called, so the caller must deal with the empty case itself, which it does with the
    // warning the tests look for.
    std::size_t PlayIslandRewards(Island& island, Callback onComplete) override {
        if (&island != on) return 0;
        RewardSequenceManager::Instance()->PlayRewardsSequentially({shown}, std::move(onComplete));
        return 1;
    }
};

TEST_F(LevelFlow, IslandRewardsFromTheInfoBarArePlayedInTurn) {
    auto listing = std::make_shared<OneRewardScreens>();
    listing->on = &island();
    listing->shown = &E().CreateGameObject("Reward").AddComponent<RewardElement>();
    gm().screens = listing;
    engine::LogCapture log;
    island().GiveIslandRewards();
    // One reward takes about two seconds: nothing is granted at 1.9 s, and the completion is
    // logged by 2.1 s.
    E().RunSeconds(1.9f);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "✅ All island rewards granted!"));
    E().RunSeconds(0.2f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "✅ All island rewards granted!"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "No rewards found on infoBar for this island."));
    // The left island is not the one with the row, so the same screens now report nothing and the
    // warning appears.
    left->GiveIslandRewards();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No rewards found on infoBar for this island."));
}

// Checks that the victory popup waits for the last island's reward. Counted from the win, the row
// shows at 1 s, pays at 3.1 s and the victory opens at 4.1 s, so the checks sit at 3.0, 3.2 and
// 4.2 s.
TEST_F(LevelFlow, TheLastIslandPaysItsRowAndThenTheVictoryOpens) {
    gm().islandSpawnCount = 1;
    auto listing = std::make_shared<OneRewardScreens>();
    listing->on = &island();
    auto& reward = E().CreateGameObject("Reward").AddComponent<RewardElement>();
    reward.reward = RewardType::CoinsBig;
    reward.myValue = 160;
    listing->shown = &reward;
    gm().screens = listing;
    // Payments are measured against the balance at the start, so the test does not depend on what
    // a fresh save holds.
    const int start = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
    auto paid = [&] { return PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) - start; };
    FightWithNoEnemyLeft();
    E().RunFrames(1);
    ASSERT_TRUE(gm().hasWonGame);
    // Shown a second after the win, granted two seconds and a tenth later, the victory a second on.
    RunGameSeconds(3.0f);
    EXPECT_EQ(paid(), 0);
    EXPECT_FALSE(IsOpen(Popups::Victory));
    RunGameSeconds(0.2f);
    EXPECT_EQ(paid(), 160);
    EXPECT_FALSE(IsOpen(Popups::Victory));
    RunGameSeconds(1.0f);
    EXPECT_TRUE(IsOpen(Popups::Victory));
    // The amount is read again after the popup opens, to show that the victory does not pay the
    // row a second time.
    EXPECT_EQ(paid(), 160);
}

} // namespace
