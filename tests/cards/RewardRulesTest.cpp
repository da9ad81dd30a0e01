/*
 * Checks the rules that turn a win chance into a number of rewards and a reward kind into its
 * amount, glow and particles, and then the queue that runs reward steps one at a time. The queue
 * starts a step at once when idle and otherwise holds it until the running step calls
 * OnRewardFinished. The steps here write their names into a list, so the order in which they ran
 * can be compared.
 */
#include "game/cards/RewardRules.h"

#include "engine/core/Engine.h"
#include "game/cards/RewardSequenceManager.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(RewardRulesTest, HarderIslandsCarryMoreRewards) {
    struct Case {
        int chance, count;
    };
    // The values sit on the edges of the bands: up to 39 gives three rewards, 40 to 70 two, and 71
    // upwards one.
    for (auto c : {Case{0, 3}, Case{39, 3}, Case{40, 2}, Case{55, 2}, Case{70, 2}, Case{71, 1}, Case{100, 1}})
        EXPECT_EQ(RewardCountForWinChance(c.chance), c.count) << c.chance;
}

// Both ends of a range can be drawn. The number of different amounts shows the step: small coins
// run from 30 to 100 by tens, so (100 - 30) / 10 + 1 = 8. The fixed seed makes the 500 draws the
// same on each run.
TEST(RewardRulesTest, AmountsStayInTheirRanges) {
    engine::Random random(4);
    struct Case {
        RewardType type;
        float min, max, step;
    };
    const Case cases[] = {{RewardType::CoinsSmall, 30, 100, 10}, {RewardType::CoinsBig, 130, 250, 10},
                          {RewardType::TankUnit, 1, 3, 1},       {RewardType::ArcherUnit, 1, 3, 1},
                          {RewardType::HealerUnit, 1, 2, 1},     {RewardType::Crown, 1, 2, 1}};
    for (const auto& c : cases) {
        std::set<float> seen;
        for (int i = 0; i < 500; ++i) {
            auto amount = DrawRewardAmount(c.type, random);
            ASSERT_TRUE(amount);
            seen.insert(*amount);
        }
        EXPECT_EQ(*seen.begin(), c.min) << RewardTypeName(c.type);
        EXPECT_EQ(*seen.rbegin(), c.max) << RewardTypeName(c.type);
        EXPECT_EQ(seen.size(), static_cast<size_t>((c.max - c.min) / c.step) + 1) << RewardTypeName(c.type);
    }
    // Card rewards have no amount, so the result is empty rather than zero.
    EXPECT_FALSE(DrawRewardAmount(RewardType::GodCards, random));
    EXPECT_FALSE(DrawRewardAmount(RewardType::UnitCards, random));
}

TEST(RewardRulesTest, GlowAndParticlesByKind) {
    std::set<RewardType> glowing;
    // Goes through the kinds by number, which relies on the enum running from 0 without gaps up to
    // kRewardTypeCount.
    for (int i = 0; i < kRewardTypeCount; ++i)
        if (RewardGlows(static_cast<RewardType>(i))) glowing.insert(static_cast<RewardType>(i));
    EXPECT_EQ(glowing, (std::set<RewardType>{RewardType::CoinsBig, RewardType::GodCards, RewardType::Crown}));
    EXPECT_EQ(RewardParticleCount(RewardType::CoinsSmall), 10);
    EXPECT_EQ(RewardParticleCount(RewardType::CoinsBig), 25);
    EXPECT_EQ(RewardParticleCount(RewardType::Crown), 0);
}

class StepQueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager_ = &e_.CreateGameObject("Rewards").AddComponent<RewardSequenceManager>();
    }
    engine::Engine e_;
    RewardSequenceManager* manager_ = nullptr;
    std::vector<std::string> ran_;
};

// The queue stays busy after the step has returned; only OnRewardFinished frees it.
TEST_F(StepQueueTest, IdleQueueRunsAStepInsideTheCall) {
    manager_->EnqueueReward([&] { ran_.push_back("a"); });
    EXPECT_EQ(ran_, std::vector<std::string>{"a"});
    EXPECT_TRUE(manager_->isProcessing);
    manager_->OnRewardFinished();
    EXPECT_FALSE(manager_->isProcessing);
}

TEST_F(StepQueueTest, StepsRunInOrderEachAfterThePreviousReportsBack) {
    manager_->EnqueueReward([&] { ran_.push_back("a"); });
    manager_->EnqueueReward([&] { ran_.push_back("b"); });
    manager_->EnqueueReward([&] {
        ran_.push_back("c");
        // Queued while c is still the running step, so d waits for c to report like any other.
        manager_->EnqueueReward([&] { ran_.push_back("d, queued by c"); });
    });
    EXPECT_EQ(ran_, std::vector<std::string>{"a"});
    manager_->OnRewardFinished();
    EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b"}));
    manager_->OnRewardFinished();
    manager_->OnRewardFinished();
    EXPECT_EQ(ran_, (std::vector<std::string>{"a", "b", "c", "d, queued by c"}));
    EXPECT_TRUE(manager_->isProcessing);
    manager_->OnRewardFinished();
    EXPECT_FALSE(manager_->isProcessing);
    EXPECT_TRUE(manager_->rewardQueue.empty());
}

TEST_F(StepQueueTest, AStepThatReportsAtOnceLetsTheNextRun) {
    manager_->EnqueueReward([&] { ran_.push_back("busy"); });
    manager_->EnqueueReward([&] {
        ran_.push_back("instant");
        // Reports from inside its own step, so the next step starts before this one has returned.
        // The entry must be off the queue before it is called, or it would be run again.
        manager_->OnRewardFinished();
    });
    manager_->EnqueueReward([&] { ran_.push_back("last"); });
    manager_->OnRewardFinished();
    EXPECT_EQ(ran_, (std::vector<std::string>{"busy", "instant", "last"}));
}

TEST_F(StepQueueTest, AStepThatNeverReportsHoldsTheQueue) {
    manager_->EnqueueReward([&] { ran_.push_back("stuck"); });
    manager_->EnqueueReward([&] { ran_.push_back("waiting"); });
    e_.RunFrames(30);
    EXPECT_EQ(ran_, std::vector<std::string>{"stuck"});
    // One entry, not two: the running step has already left the queue. There is no time limit, so
    // a step that forgets to report blocks whatever follows.
    EXPECT_EQ(manager_->rewardQueue.size(), 1u);
}

} // namespace
