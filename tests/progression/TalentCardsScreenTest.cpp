/*
 * Plays the talent card screen as a player would, through taps and game frames. The rig registers
 * a catalogue, builds the screens on a fresh save and opens the menu; a test then opens the card
 * screen from the bottom bar and draws. A draw takes the coins and counts the pull at its start,
 * while the card's flight, flip and stats display go on over the following frames, so tests must
 * run frames before they look at the grid. The grid holds one card per catalogue entry, with the
 * owned ones first and face up and the rest face down. Coins, owned cards and the pull count are
 * shared static state, so a test that needs a special start sets them before opening the screen.
 */
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/progression/TalentCards.h"
#include "game/progression/TalentCardsUI.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/UIQueue.h"
#include "progression/TalentCatalogueFixture.h"

#include <functional>
#include <gtest/gtest.h>

using Panels = CanvasController::Panels;
using Overlays = CanvasController::Overlays;
using talenttest::Card;

namespace {

// The game's screens as the scene file builds them, on a fresh save, with a catalogue.
struct TalentScreenRig {
    // The order of the members matters: they are destroyed in reverse, so the engine with its
    // scene goes before the save scope and the store under it.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    engine::content::ContentReport report;
    ScreenCanvas s;

    explicit TalentScreenRig(const nlohmann::json* doc = nullptr) {
        // The queue is static and outlives a rig, so it is cleared here and in the destructor to
        // keep one test's entries out of the next.
        UIQueue::ClearQueue();
        e.GetSystem<engine::Screen>().SetSize(1080, 1920);
        // Without a document the shipped file is loaded. A given document is read under the same
        // file name, so its report lines look alike.
        auto catalogue =
            doc ? TalentCards::Read(*doc, "talent_cards.json", report)
                : TalentCards::Load(
                      std::string(talenttest::CatalogueRig::ContentDir()) + "/talent_cards.json", report);
        // Registered before the canvas is built and a panel opened, so the screens find the cards
        // when they look them up.
        TalentCards::Register(e.resources(), catalogue);
        s = screen_builders::BuildScreenCanvas(e);
        PlayerData::Levels::IsFirstTimeStarting().set_value(false);
        CanvasController::Open(Overlays::BottomBar);
        CanvasController::Open(Panels::Main);
        e.RunSeconds(0.5f);
    }
    ~TalentScreenRig() { UIQueue::ClearQueue(); }

    engine::EventSystem& events() { return engine::EventSystem::Of(e); }
    int Coins() { return PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins); }
    void SetCoins(int n) { PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, n); }
    // Opens the screen with the bottom bar's cards button, as a player does.
    TalentCardsUI& Open() {
        EXPECT_TRUE(events().TapButton(*s.bottomBar->skillsBtn->GetComponent<engine::Button>()));
        e.RunSeconds(0.6f);
        auto* ui = CanvasController::GetPanel<TalentCardsUI>();
        EXPECT_TRUE(ui && ui->gameObject().activeInHierarchy());
        return *ui;
    }
    bool TapDraw(TalentCardsUI& ui) { return events().TapButton(*ui.pullCardButton); }
    // Runs frames until `done` holds, for at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, float seconds = 10) {
        // The condition is tested before each frame, so one that already holds costs no game time.
        // The test after the loop covers the last frame run.
        for (float t = 0; t < seconds; t += 1.0f / 30) {
            if (done()) return true;
            e.RunFrames(1);
        }
        return done();
    }
    // Plays the pull out, skipping its stats display as soon as it shows.
    bool FinishPull(TalentCardsUI& ui) {
        // The skip tap is part of the condition and so is repeated each frame while the stats
        // show; a tap that misses is simply tried again. False means the pull was still going
        // after 10 seconds.
        return RunUntil([&] {
            if (ui.isShowingStats()) events().TapButton(*ui.skipButton);
            return !ui.isPulling();
        });
    }
    // The card shown in grid slot i.
    TalentCardElement* InSlot(TalentCardsUI& ui, size_t i) {
        // Returns null unless the slot holds exactly one child, so an empty slot and a doubled
        // card both fail the tests that use this.
        auto& slot = ui.elementAreas.at(i)->transform();
        if (slot.childCount() != 1) return nullptr;
        return slot.GetChild(0)->gameObject().GetComponent<TalentCardElement>();
    }
    // Counts by sprite name, because a star can be shown without being filled. A card at level 0
    // has one filled star, so the count is the level plus one.
    static int StarsFilled(const TalentCardElement& card) {
        int n = 0;
        for (auto& star : card.stars)
            if (star && star->gameObject().activeSelf() && star->sprite && star->sprite->name == "icon_star")
                ++n;
        return n;
    }
};

// Takes null as "not face up", so the result of InSlot can be passed straight in. The flag and
// both sides must agree, since a card stopped in mid-flip could have them differ.
bool FaceUp(const TalentCardElement* card) {
    return card && !card->isFlipped && card->face->activeSelf() && !card->backSide->activeSelf();
}

} // namespace

TEST(TalentCardsScreen, TheBottomBarOpensAGridOfFaceDownCardsAndThePrice) {
    TalentScreenRig rig;
    auto& ui = rig.Open();
    ASSERT_EQ(ui.elementAreas.size(), 17u);
    for (size_t i = 0; i < 17; ++i) {
        auto* card = rig.InSlot(ui, i);
        ASSERT_NE(card, nullptr) << i;
        EXPECT_TRUE(card->isFlipped);
        EXPECT_TRUE(card->backSide->activeSelf());
    }
    EXPECT_EQ(ui.cardsUnlockedText->text(), "Cards unlocked: 0/17");
    // White marks a price the player can pay; the test with too few coins expects the same text in
    // FF0000.
    EXPECT_EQ(ui.pullCardButtontext->text(), "<sprite=9><color=#FFFFFF>300</color>\n DRAW");
    EXPECT_EQ(ui.pullHintText->text(), "");
    EXPECT_TRUE(rig.events().CanTap(*ui.pullCardButton));
}

TEST(TalentCardsScreen, ADrawPaysThePriceAndTheCardLandsFaceUpInTheGrid) {
    TalentScreenRig rig;
    auto& ui = rig.Open();
    ASSERT_TRUE(rig.TapDraw(ui));
    rig.e.RunFrames(3);
    // A fresh save has 750 coins and the first draw costs 300. Both the payment and the pull count
    // are in place within three frames, long before the card lands.
    EXPECT_EQ(rig.Coins(), 450);
    EXPECT_EQ(TalentCards::cardsPulled().value(), 1);
    // The next price is shown at once, and in white, as the 450 coins left still cover 400.
    EXPECT_EQ(ui.pullCardButtontext->text(), "<sprite=9><color=#FFFFFF>400</color>\n DRAW");
    // Flown in and flipped: the stats show under the zoomed card, and a second DRAW is not possible.
    rig.e.RunSeconds(2.3f);
    ASSERT_TRUE(ui.isShowingStats());
    EXPECT_TRUE(ui.stats->gameObject().activeInHierarchy());
    EXPECT_EQ(ui.stats->text(), "Health: +10%");
    EXPECT_FALSE(rig.events().CanTap(*ui.pullCardButton));
    // SKIP ends the 2 s display at once.
    ASSERT_TRUE(rig.events().TapButton(*ui.skipButton));
    rig.e.RunFrames(3);
    EXPECT_FALSE(ui.isShowingStats());
    // Time for the zoomed card to travel back into its slot; the pull counts as running until
    // then.
    rig.e.RunSeconds(1.5f);
    EXPECT_FALSE(ui.isPulling());
    auto* first = rig.InSlot(ui, 0);
    ASSERT_TRUE(FaceUp(first));
    // The first pulls follow the catalogue's fixed order, so the id is certain and no seed is
    // needed.
    EXPECT_EQ(first->talentCard->talentCardId, "Common_Health");
    EXPECT_EQ(first->title->text(), "Sturdy Bones");
    EXPECT_EQ(TalentScreenRig::StarsFilled(*first), 1);
    EXPECT_EQ(first->statsLine->text(), "Health: +10%");
    EXPECT_EQ(ui.cardsUnlockedText->text(), "Cards unlocked: 1/17");
    // Stored levels start at 0, so a card just won reads 0 and not 1.
    EXPECT_EQ(PlayerData::TalentCards::unlockedTalentCards().GetTalentCardLevel("Common_Health"), 0);
    // Still one card per slot: the last face-down card made room.
    EXPECT_EQ(ui.elements.size(), 17u);
    for (size_t i = 1; i < 17; ++i)
        EXPECT_TRUE(rig.InSlot(ui, i) && rig.InSlot(ui, i)->isFlipped) << i;
}

TEST(TalentCardsScreen, ANewCardOfHigherRarityIsInsertedFirstAndTheGridShifts) {
    TalentScreenRig rig;
    PlayerData::TalentCards::unlockedTalentCards().SetTalentCardId("Common_Crit", 1);
    TalentCards::cardsPulled().set_value(3); // the fixed order is used up
    // Enough for the whole loop: with three pulls counted, prices start at 600 and rise by 100, so
    // 30 pulls cost 61500 at most.
    rig.SetCoins(100000);
    auto& ui = rig.Open();
    ASSERT_EQ(rig.InSlot(ui, 0)->talentCard->talentCardId, "Common_Crit");
    // Pull until a rare or epic card that is new comes; it goes before the common one.
    for (int pull = 0; pull < 30; ++pull) {
        ASSERT_TRUE(rig.TapDraw(ui));
        rig.e.RunFrames(3);
        ASSERT_TRUE(rig.FinishPull(ui));
        // Merges and new common cards leave Common_Crit in front, so the loop goes on. If 30 pulls
        // bring nothing rarer, the rarity check below fails.
        if (rig.InSlot(ui, 0)->talentCard->talentCardId != "Common_Crit") break;
    }
    auto* first = rig.InSlot(ui, 0);
    auto* second = rig.InSlot(ui, 1);
    ASSERT_TRUE(FaceUp(first) && FaceUp(second));
    EXPECT_NE(first->talentCard->talentCard()->rarity, TalentCardRarity::Common);
    // The owned list is in grid order: entry i must be the card in slot i, and the slots after its
    // end hold face-down cards.
    const auto owned = TalentCardsUI::GetUnlockedTalentCards();
    for (size_t i = 0; i < 17; ++i) {
        auto* card = rig.InSlot(ui, i);
        ASSERT_NE(card, nullptr) << i;
        if (i < owned.size()) {
            EXPECT_EQ(card->talentCard->talentCardId, owned[i].talentCardId) << i;
            EXPECT_EQ(TalentScreenRig::StarsFilled(*card), owned[i].level + 1) << i;
        } else {
            EXPECT_TRUE(card->isFlipped) << i;
        }
    }
    EXPECT_EQ(ui.cardsUnlockedText->text(), "Cards unlocked: " + std::to_string(owned.size()) + "/17");
}

TEST(TalentCardsScreen, ASecondPullOfTheSameCardMergesItOneLevelUpInItsSlot) {
    // The fixed order names the same card twice, which makes the second pull a certain merge.
    const nlohmann::json doc = {
        {"unlockingOrder", {"Common_Health", "Common_Health"}},
        {"talentCards", {Card("Common_Health", "Common", 5), Card("Rare_Health", "Rare", 5)}}};
    TalentScreenRig rig(&doc);
    auto& ui = rig.Open();
    for (int pull = 0; pull < 2; ++pull) {
        ASSERT_TRUE(rig.TapDraw(ui));
        rig.e.RunFrames(3);
        if (pull == 1) {
            // The merged card's stats give the new level's value.
            ASSERT_TRUE(rig.RunUntil([&] { return ui.isShowingStats(); }));
            EXPECT_EQ(ui.stats->text(), "Health: +10%");
        }
        // Left to run its course: the 2 s stats display ends by itself.
        ASSERT_TRUE(rig.RunUntil([&] { return !ui.isPulling(); }));
    }
    auto* card = rig.InSlot(ui, 0);
    ASSERT_TRUE(FaceUp(card));
    EXPECT_EQ(card->talentCard->level, 1);
    EXPECT_EQ(TalentScreenRig::StarsFilled(*card), 2);
    EXPECT_EQ(card->statsLine->text(), "Health: +10%");
    EXPECT_EQ(PlayerData::TalentCards::unlockedTalentCards().GetTalentCardLevel("Common_Health"), 1);
    // The text counts different cards, not pulls: two pulls of one card still read 1.
    EXPECT_EQ(ui.cardsUnlockedText->text(), "Cards unlocked: 1/2");
    EXPECT_TRUE(rig.InSlot(ui, 1)->isFlipped);
    // A merge costs the full price of its turn, just like a new card.
    EXPECT_EQ(rig.Coins(), 750 - 300 - 400);
}

TEST(TalentCardsScreen, WithoutTheCoinsDrawSaysWhyAndChangesNothing) {
    TalentScreenRig rig;
    // One coin short of the first price, 300.
    rig.SetCoins(299);
    auto& ui = rig.Open();
    EXPECT_EQ(ui.pullCardButtontext->text(), "<sprite=9><color=#FF0000>300</color>\n DRAW");
    EXPECT_EQ(ui.pullHintText->text(), "Not enough coins: win levels to earn more");
    EXPECT_FALSE(rig.events().CanTap(*ui.pullCardButton));
    EXPECT_FALSE(rig.TapDraw(ui));
    ui.PullNewCard(); // even a call that skips the button pays nothing and pulls nothing
    // Frames are run so that a pull started by mistake would have time to change the coins or the
    // grid.
    rig.e.RunSeconds(3);
    EXPECT_EQ(rig.Coins(), 299);
    EXPECT_EQ(TalentCards::cardsPulled().value(), 0);
    EXPECT_TRUE(PlayerData::TalentCards::unlockedTalentCards().value().empty());
    EXPECT_EQ(ui.cardsUnlockedText->text(), "Cards unlocked: 0/17");
    EXPECT_FALSE(ui.isPulling());
}

TEST(TalentCardsScreen, OnceEveryCardIsAtItsTopTheDrawButtonGoes) {
    // A top level of 2 allows levels 0 and 1, so the stored 1 below is already the last.
    const nlohmann::json doc = {{"talentCards", {Card("Common_Health", "Common", 2)}}};
    TalentScreenRig rig(&doc);
    PlayerData::TalentCards::unlockedTalentCards().SetTalentCardId("Common_Health", 1);
    auto& ui = rig.Open();
    EXPECT_FALSE(ui.pullCardButton->gameObject().activeSelf());
    EXPECT_EQ(ui.pullHintText->text(), "Every card is at its top level");
    EXPECT_FALSE(TalentCardsUI::CanUpgrade());
}

TEST(TalentCardsScreen, LeavingDuringAPullKeepsTheCardPaidFor) {
    TalentScreenRig rig;
    auto& ui = rig.Open();
    ASSERT_TRUE(rig.TapDraw(ui));
    // Well before the stats show, which the plain draw sees at about 2.4 s, so the card has not
    // reached its slot.
    rig.e.RunSeconds(0.8f);
    ASSERT_TRUE(ui.isPulling());
    // The bottom bar stays over the screen: back to the level panel mid-flight.
    ASSERT_TRUE(rig.events().TapButton(*rig.s.bottomBar->levelBtn->GetComponent<engine::Button>()));
    rig.e.RunSeconds(0.6f);
    EXPECT_FALSE(ui.gameObject().activeInHierarchy());
    EXPECT_TRUE(rig.s.mainMenu->gameObject().activeInHierarchy());
    auto& again = rig.Open();
    // Coming back neither refunds the 300 nor charges them again.
    EXPECT_EQ(rig.Coins(), 450);
    EXPECT_FALSE(again.isPulling());
    EXPECT_TRUE(FaceUp(rig.InSlot(again, 0)));
    EXPECT_EQ(rig.InSlot(again, 0)->talentCard->talentCardId, "Common_Health");
    EXPECT_EQ(again.cardsUnlockedText->text(), "Cards unlocked: 1/17");
    // The interrupted card must be counted once: 18 elements, or a child left in the animation
    // layer, would mean that the flying copy survived beside the one in the grid.
    EXPECT_EQ(again.elements.size(), 17u);
    EXPECT_EQ(again.cardAnimLayer->transform().childCount(), 0);
}

// The game can end in the middle of a pull (the window closed): the scene goes down with the
// pull's card still flying, and nothing it refers to is freed twice.
TEST(TalentCardsScreen, TheGameEndsCleanlyInTheMiddleOfAPull) {
    // Three stages of the same pull; the last falls close to where the plain draw test sees the
    // stats on show.
    for (float seconds : {0.5f, 1.9f, 2.5f}) {
        SCOPED_TRACE(seconds);
        TalentScreenRig rig;
        auto& ui = rig.Open();
        ASSERT_TRUE(rig.TapDraw(ui));
        rig.e.RunSeconds(seconds);
        // The rig is destroyed right after this check, at the end of each round, with the pull
        // still running. The test passes if that teardown completes.
        EXPECT_TRUE(ui.isPulling());
    }
}

TEST(TalentCardsScreen, WithoutACatalogueTheScreenSaysSoAndOffersNoDraw) {
    const nlohmann::json doc = {{"talentCards", nlohmann::json::array()}};
    TalentScreenRig rig(&doc);
    auto& ui = rig.Open();
    EXPECT_TRUE(ui.elementAreas.empty());
    EXPECT_EQ(ui.cardsUnlockedText->text(), "Cards unlocked: 0/0");
    EXPECT_FALSE(ui.pullCardButton->gameObject().activeSelf());
    // As with a fully levelled set there is nothing to draw, but the hint must tell the two cases
    // apart.
    EXPECT_EQ(ui.pullHintText->text(), "No talent cards to draw");
}

TEST(TalentCardsScreen, TheBottomBarBadgeShowsWhileADrawIsAffordable) {
    TalentScreenRig rig;
    auto& badge = *rig.s.bottomBar->skillsBtn->notification;
    struct Case {
        int coins;
        bool shown;
    };
    // The first draw costs 300 coins.
    for (const Case c : {Case{1000, true}, Case{299, false}, Case{300, true}, Case{0, false}}) {
        SCOPED_TRACE(c.coins);
        rig.SetCoins(c.coins);
        // One frame is enough for the badge to follow the coins, in both directions.
        rig.e.RunFrames(1);
        EXPECT_EQ(badge.activeInHierarchy(), c.shown);
    }
    // On the screen itself the button is selected and the badge goes.
    rig.SetCoins(1000);
    // The last case left 0 coins, which would hide the badge anyway. With 1000, only the open
    // screen explains its absence.
    rig.Open();
    EXPECT_FALSE(badge.activeInHierarchy());
}
