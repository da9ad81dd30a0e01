/*
 * Plays lists of rewards through the sequence manager and checks when each is presented, when it
 * is granted and when the whole sequence reports back. A reward is shown over the island, handed
 * out two seconds later and credited a tenth of a second after that, while the next one is already
 * being shown. Card rewards go through the manager's step queue and hold the sequence until the
 * player has picked a card. The first fixture uses a bare template for the presentation, the
 * second the game's own, and the third adds a card popup to the first.
 */
#include "CardSceneFixture.h"
#include "engine/ui/RectTransform.h"
#include "game/cards/Card.h"
#include "game/cards/RewardElement.h"
#include "game/cards/RewardPresentation.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/LerpParticles.h"
#include "game/ui/CanvasController.h"

using namespace cards_test;

namespace {

// Supplies a minimal presented reward, a text and a particle emitter, so that these tests do not
// depend on how the real one looks.
class RewardSequenceTest : public CardSceneTest {
  protected:
    void SetUp() override {
        CardSceneTest::SetUp();
        engine_.resources().AddTemplate(
            "UI/IslandReward", [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                // The scope lasts until the function returns, so the text, the particles and the
                // link to them are in place before it closes.
                engine::Engine::BuildScope scope(e);
                auto& go = e.CreateGameObject("IslandReward", parent);
                auto& element = go.AddComponent<RewardElement>();
                e.CreateGameObject("Amount", &go.transform()).AddComponent<engine::Text>();
                auto& particles = e.CreateGameObject("Coins", &go.transform()).AddComponent<LerpParticles>();
                element.lerpParticles = &particles;
                return go;
            });
        sequence_->islandRewardBlueprint = engine_.resources().FindTemplate("UI/IslandReward");
        // Where an island keeps its presented rewards.
        engine::Transform* node = &world_.island->transform();
        for (const char* name : {"Pivot", "Canvas", "IslandRewards"}) {
            // Walks down Pivot, Canvas and IslandRewards, using a node where it exists and
            // creating it where it does not. The last one becomes the reward parent.
            engine::Transform* child = node->Find(name);
            node = child ? child : &engine_.CreateGameObject(name, node).transform();
        }
        world_.island->rewardParent = node;
    }

    // A listed reward as the island's info bar holds it.
    engine::Ref<RewardElement> Listed(RewardType type, float value) {
        // Created without a parent, so Presented never counts it. Kind and amount are set after
        // the component is added and so replace whatever it drew for itself.
        auto& go = engine_.CreateGameObject("Listed");
        auto& element = go.AddComponent<RewardElement>();
        element.reward = type;
        element.myValue = value;
        return engine::Ref<RewardElement>(&element);
    }
    static int Coins() { return PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins); }
    std::vector<RewardElement*> Presented() const {
        return world_.island->rewardParent->gameObject().GetComponentsInChildren<RewardElement>(true);
    }
};

// Rewards of 30, 40 and 50 are handed out at 2, 4 and 6 s and credited at 2.1, 4.1 and 6.1 s. The
// checks fall on either side: at 2.05 s nothing is paid though the second reward is showing, at
// 2.2 s there are 30, at 4.2 s 70, at 6.03 s still 70, and at 6.2 s 120.
TEST_F(RewardSequenceTest, RewardsArePresentedTwoSecondsApartAndEachGrantedATenthLater) {
    const int start = Coins();
    bool done = false;
    sequence_->PlayRewardsSequentially({Listed(RewardType::CoinsSmall, 30),
                                        Listed(RewardType::CoinsSmall, 40),
                                        Listed(RewardType::CoinsSmall, 50)},
                                       [&] { done = true; });
    // The first reward is presented inside the call, before any frame.
    EXPECT_EQ(Presented().size(), 1u);
    struct Check {
        float at;
        int coins;
        size_t presented;
    };
    float now = 0;
    for (auto c : {Check{2.05f, 0, 2}, Check{2.2f, 30, 2}, Check{4.2f, 70, 3}, Check{6.03f, 70, 3},
                   Check{6.2f, 120, 3}}) {
        // RunSeconds takes a duration, so the absolute times in the table are turned into
        // differences.
        engine_.RunSeconds(c.at - now);
        now = c.at;
        EXPECT_EQ(Coins() - start, c.coins) << "at " << c.at;
        EXPECT_EQ(Presented().size(), c.presented) << "at " << c.at;
    }
    EXPECT_TRUE(done);
    // The presented copies carry the listed kinds and amounts, not what they drew themselves.
    for (auto* shown : Presented())
        EXPECT_EQ(shown->reward, RewardType::CoinsSmall);
}

// What follows an island's rewards (the victory, after the last island) waits for the grant,
// a tenth of a second after the hand-out.
TEST_F(RewardSequenceTest, TheSequenceCompletesWhenTheLastRewardIsGranted) {
    const int start = Coins();
    bool done = false;
    sequence_->PlayRewardsSequentially({Listed(RewardType::CoinsSmall, 30)}, [&] {
        EXPECT_EQ(Coins() - start, 30) << "granted before the sequence completes";
        done = true;
    });
    // Lands between the hand-out at 2 s and the grant at 2.1 s; the next 0.15 s pass the grant.
    engine_.RunSeconds(2.03f);
    EXPECT_FALSE(done);
    engine_.RunSeconds(0.15f);
    EXPECT_TRUE(done);
}

TEST_F(RewardSequenceTest, BigCoinsPayExactlyAndFlyTwentyFiveParticles) {
    const int start = Coins();
    // The callback may be null when nobody waits for the end.
    sequence_->PlayRewardsSequentially({Listed(RewardType::CoinsBig, 250)}, nullptr);
    engine_.RunSeconds(2.5f);
    EXPECT_EQ(Coins() - start, 250);
    auto shown = Presented();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->rewardText->text(), "+250");
    EXPECT_EQ(shown[0]->lerpParticles->totalEmitted(), 25);
}

// Only the showing is lost. The pace stays the same, so 40 is paid by 2.2 s and 40 + 130 = 170 by
// 4.2 s.
TEST_F(RewardSequenceTest, WithoutAPresentationTemplateTheRewardsAreStillGranted) {
    sequence_->islandRewardBlueprint = nullptr;
    const int start = Coins();
    bool done = false;
    sequence_->PlayRewardsSequentially(
        {Listed(RewardType::CoinsSmall, 40), Listed(RewardType::CoinsBig, 130)}, [&] { done = true; });
    engine_.RunSeconds(2.2f);
    EXPECT_EQ(Coins() - start, 40);
    engine_.RunSeconds(2.0f);
    EXPECT_EQ(Coins() - start, 170);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Presented().empty());
}

// The crowns wait in a pending count for something else to grant them; the player's total must not
// move here.
TEST_F(RewardSequenceTest, CrownsAreQueuedNotAdded) {
    const int crowns = GameData::CrownAmount();
    sequence_->PlayRewardsSequentially({Listed(RewardType::Crown, 2)}, nullptr);
    engine_.RunSeconds(2.5f);
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 2);
    EXPECT_EQ(GameData::CrownAmount(), crowns);
}

// The reward's value is the number of soldiers. The second reward is credited at about 4.1 s,
// hence the 4.5 s.
TEST_F(RewardSequenceTest, UnitRewardsSpawnPlayerSoldiers) {
    sequence_->PlayRewardsSequentially({Listed(RewardType::ArcherUnit, 3), Listed(RewardType::HealerUnit, 2)},
                                       nullptr);
    engine_.RunSeconds(4.5f);
    EXPECT_EQ(Count(UnitClassType::Archer), 3);
    EXPECT_EQ(Count(UnitClassType::Healer), 2);
}

// The game's own presented reward over an island.
class RewardPresentationTest : public CardSceneTest {
  protected:
    void SetUp() override {
        CardSceneTest::SetUp();
        sequence_->islandRewardBlueprint = &reward_presentation::IslandRewardTemplate(engine_);
        world_.island->rewardParent = &reward_presentation::BuildIslandRewardParent(engine_, *world_.island);
    }
};

// The presentation runs on real time while the payment runs on game time, and freezing the game
// tells the two apart. The grant must also survive the presented object having switched itself off
// before the payment was due.
TEST_F(RewardPresentationTest, ARewardPopsUpRisesAndFadesOnRealTimeAndIsStillGrantedAfterwards) {
    auto& listedGo = engine_.CreateGameObject("Listed");
    auto& listed = listedGo.AddComponent<RewardElement>();
    listed.reward = RewardType::CoinsBig;
    listed.myValue = 250;
    const int coins = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
    sequence_->PlayRewardsSequentially({engine::Ref<RewardElement>(&listed)}, nullptr);
    auto shown = world_.island->rewardParent->gameObject().GetComponentsInChildren<RewardElement>(true);
    ASSERT_EQ(shown.size(), 1u);
    RewardElement& reward = *shown[0];
    EXPECT_EQ(reward.rewardText->text(), "+250");
    EXPECT_EQ(reward.rewardIcon->sprite, reward.sprites[static_cast<size_t>(RewardType::CoinsBig)]);
    EXPECT_TRUE(reward.glowImage->gameObject().activeSelf());

    // The game stands still; the presentation plays on.
    engine_.time().set_timeScale(0);
    auto& t = static_cast<engine::RectTransform&>(reward.transform());
    engine_.RunSeconds(0.25f);
    // Scale is read a quarter of a second in, during the pop; a second later it has to be back at
    // 1 with the reward higher up.
    EXPECT_GT(t.localScale().x, 1.1f) << "pops past its size";
    const float early = t.anchoredPosition().y;
    engine_.RunSeconds(1);
    EXPECT_NEAR(t.localScale().x, 1, 1e-3f);
    EXPECT_GT(t.anchoredPosition().y, early) << "drifts up";
    EXPECT_TRUE(reward.gameObject().activeSelf());
    engine_.RunSeconds(reward_presentation::kShowSeconds);
    EXPECT_FALSE(reward.gameObject().activeSelf()) << "gone from sight once played out";
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), coins) << "frozen game time";

    engine_.time().set_timeScale(1);
    // No game time passed during the freeze, so the full 2.1 s until the credit still lie ahead.
    engine_.RunSeconds(2.2f);
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), coins + 250);
}

// The card popup, as in the popup tests, for the card rewards.
class CardRewardTest : public RewardSequenceTest {
  protected:
    void SetUp() override {
        RewardSequenceTest::SetUp();
        engine_.resources().AddTemplate(
            "UI/Card", [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                auto& go = e.CreateGameObject("Card", parent);
                go.AddComponent<Card>();
                return go;
            });
        auto& go = engine_.CreateGameObject("UnitSpawnPopup");
        popup_ = &go.AddComponent<UnitSpawnPopup>();
        auto& slots = engine_.CreateGameObject("Slots", &go.transform());
        for (int i = 0; i < 3; ++i)
            engine_.CreateGameObject("Slot", &slots.transform());
        popup_->cardBlueprint = engine_.resources().FindTemplate("UI/Card");
        popup_->cardSpawnParent = &slots.transform();
        CanvasController::Instance()->popups.emplace_back(&go);
        go.SetActive(false);
    }
    // Clicks the first card and gives the popup 0.6 s to close and report to the queue. That is
    // long enough for the next step to start as well, so a following offer may already be open on
    // return.
    void PickFirst() {
        ASSERT_FALSE(popup_->cards.empty());
        popup_->cards[0]->OnClick();
        engine_.RunSeconds(0.6f);
    }
    UnitSpawnPopup* popup_ = nullptr;
};

// The coins are paid at about 2.1 s and the card offer comes up after 4 s, so by 5 s the sequence
// is waiting only for the player. No amount of time completes it without a pick.
TEST_F(CardRewardTest, TheSequenceCompletesOnlyOnceTheCardOfferHasClosed) {
    bool done = false;
    sequence_->PlayRewardsSequentially({Listed(RewardType::CoinsSmall, 30), Listed(RewardType::GodCards, 0)},
                                       [&] { done = true; });
    engine_.RunSeconds(5);
    ASSERT_TRUE(popup_->gameObject().activeSelf());
    EXPECT_FALSE(done) << "the offer is still open";
    PickFirst();
    EXPECT_TRUE(done);
}

TEST_F(CardRewardTest, CardRewardWaitsForTheRunningStepThenEachOfferInTurn) {
    bool running = false;
    // This step never reports by itself, so the queue stays busy until the test calls
    // OnRewardFinished.
    sequence_->EnqueueReward([&] { running = true; });
    sequence_->PlayRewardsSequentially({Listed(RewardType::UnitCards, 0), Listed(RewardType::GodCards, 0)},
                                       nullptr);
    engine_.RunSeconds(5);
    EXPECT_TRUE(running);
    EXPECT_FALSE(popup_->gameObject().activeSelf()) << "the offer waits for the running step";
    // Both offers have gone through their timed part and now wait behind the running step, which
    // is not counted.
    EXPECT_EQ(sequence_->rewardQueue.size(), 2u);

    sequence_->OnRewardFinished();
    engine_.RunSeconds(1);
    ASSERT_TRUE(popup_->gameObject().activeSelf());
    EXPECT_EQ(popup_->cards.size(), 3u);
    bool after = false;
    // Joins the queue behind the second offer. If a single pick reported twice, this step would
    // run too early.
    sequence_->EnqueueReward([&] { after = true; });

    PickFirst();
    // One pick releases the queue once: the second offer opens, the step after it waits.
    engine_.RunSeconds(1);
    EXPECT_TRUE(popup_->gameObject().activeSelf());
    EXPECT_EQ(popup_->cards.size(), 3u);
    EXPECT_FALSE(after);

    // Closes the second offer, and the last step runs within the time PickFirst allows. No offer
    // is left, so the popup stays hidden.
    PickFirst();
    EXPECT_TRUE(after);
    EXPECT_FALSE(popup_->gameObject().activeSelf());
}

} // namespace
