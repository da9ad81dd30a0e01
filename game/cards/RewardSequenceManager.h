#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "game/foundation/Singleton.h"

#include <deque>
#include <functional>
#include <vector>

class RewardElement;

// Runs steps that must not overlap (card offers, reward popups, the level's opening steps)
// one after another: a step starts when the one before it reports back; and presents an
// island's rewards one by one.
class RewardSequenceManager : public Singleton<RewardSequenceManager> {
  public:
    using Step = std::function<void()>;

    // Template of a presented reward: an object with an animator and a reward element below it.
    const engine::Template* islandRewardBlueprint = nullptr;
    engine::Ref<engine::Transform> rewardParent;
    engine::Ref<engine::Transform> currentParent;
    std::deque<Step> rewardQueue;
    bool isProcessing = false;

    void Start() override;

    // Appends a step; on an idle queue it runs at once, inside this call.
    void EnqueueReward(Step rewardAction);
    // The running step is done: the next one starts.
    void OnRewardFinished();
    // Presents and grants an island's rewards one after another; onComplete runs once every
    // one has been granted (a card pick once its offer has closed).
    void PlayRewardsSequentially(std::vector<engine::Ref<RewardElement>> rewards,
                                 std::function<void()> onComplete);

    // Seconds between two presented rewards.
    static constexpr float kRewardSpacing = 2.0f;

  private:
    void ProcessNext();
    engine::Routine PlayRoutine(std::vector<engine::Ref<RewardElement>> rewards,
                                std::function<void()> onComplete);
};
