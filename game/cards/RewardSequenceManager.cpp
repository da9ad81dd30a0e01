/*
 * Runs queued steps in order of arrival, moving on when OnRewardFinished is called.
 */
#include "game/cards/RewardSequenceManager.h"

void RewardSequenceManager::Start() {
    currentParent = rewardParent;
}

void RewardSequenceManager::EnqueueReward(Step rewardAction) {
    rewardQueue.push_back(std::move(rewardAction));
    if (!isProcessing) ProcessNext();
}

void RewardSequenceManager::OnRewardFinished() {
    isProcessing = false;
    ProcessNext();
}

void RewardSequenceManager::ProcessNext() {
    if (rewardQueue.empty()) {
        isProcessing = false;
        return;
    }
    isProcessing = true;
    Step step = std::move(rewardQueue.front());
    // Removed before it runs, because a step may enqueue others or finish within its own call.
    rewardQueue.pop_front();
    if (step) step();
}
