#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/cards/CardWorld.h"
#include "game/cards/RewardElement.h"
#include "game/cards/RewardSequenceManager.h"

void RewardSequenceManager::PlayRewardsSequentially(std::vector<engine::Ref<RewardElement>> rewards,
                                                    std::function<void()> onComplete) {
    StartRoutine(PlayRoutine(std::move(rewards), std::move(onComplete)));
}

engine::Routine RewardSequenceManager::PlayRoutine(std::vector<engine::Ref<RewardElement>> rewards,
                                                   std::function<void()> onComplete) {
    for (const auto& listed : rewards) {
        if (!listed) continue;
        CardWorld::PlaySound("GetReward");
        if (auto* parent = CardWorld::CurrentRewardParent()) currentParent = parent;
        if (islandRewardBlueprint) {
            engine::GameObject& go = engine().Instantiate(*islandRewardBlueprint, currentParent.get());
            if (auto* shown = go.GetComponentInChildren<RewardElement>(true)) {
                shown->reward = listed->reward;
                shown->myValue = listed->myValue;
                shown->DisplayReward(shown->reward);
                if (auto* anim = go.GetComponentInChildren<engine::Animator>(true))
                    anim->Play("IslandReward_Spawn");
                engine::Ref<RewardElement> presented(shown);
                co_await engine::WaitSeconds{kRewardSpacing};
                if (presented) presented->GiveReward([] {});
                continue;
            }
        }
        // Nothing to show it with: the reward is still earned, so grant the listed one.
        engine::Ref<RewardElement> kept = listed;
        co_await engine::WaitSeconds{kRewardSpacing};
        if (kept) kept->GiveReward([] {});
    }
    if (onComplete) onComplete();
}
