#include "game/cards/RewardElement.h"

#include "engine/core/Engine.h"
#include "game/cards/CardWorld.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/feedback/LerpParticles.h"
#include "game/foundation/EngineHelper.h"

#include <cmath>

namespace {

std::string WholeOrDecimal(float v) {
    if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    return s;
}

// Emits `total` particles evenly over `span` seconds of scaled time, from over `from` (a point
// of the battle) towards the coin counter.
engine::Routine EmitOverTime(engine::Ref<LerpParticles> effect, engine::Vector3 from, int total, float span) {
    float elapsed = 0;
    int emitted = 0;
    while (emitted < total && effect) {
        int due =
            std::min(total, static_cast<int>(std::floor(elapsed / span * static_cast<float>(total))) + 1);
        if (due > emitted) {
            effect->EmitAtLocation(effect->CanvasPointOfWorld(from), due - emitted);
            emitted = due;
        }
        if (emitted >= total) break;
        co_await engine::NextFrame{};
        elapsed += effect ? effect->engine().time().deltaTime() : 0;
    }
}

} // namespace

void RewardElement::Awake() {
    if (!rewardText) rewardText = gameObject().GetComponentInChildren<engine::Text>(true);
}

void RewardElement::OnEnable() {
    SetupReward();
}

void RewardElement::SetupReward() {
    auto& random = engine().random();
    reward = static_cast<RewardType>(random.Range(0, kRewardTypeCount));
    const auto index = static_cast<size_t>(reward);
    if (rewardIcon && index < sprites.size()) rewardIcon->sprite = sprites[index];
    if (auto amount = DrawRewardAmount(reward, random)) myValue = *amount;
    ShowAmount();
    UpdateGlowByReward(reward);
}

void RewardElement::ShowAmount() {
    if (!rewardText) return;
    rewardText->set_text(IsCardReward(reward) ? std::string("+1") : "+" + WholeOrDecimal(myValue));
}

void RewardElement::DisplayReward(RewardType type) {
    reward = type;
    const auto index = static_cast<size_t>(type);
    if (rewardIcon && index < sprites.size()) rewardIcon->sprite = sprites[index];
    ShowAmount();
    if (int particles = RewardParticleCount(type); particles > 0) {
        engine::Ref<LerpParticles> effect = lerpParticles;
        EngineHelper::RunAfterDelay(*this, kParticleDelay, [this, effect, particles] {
            if (effect) StartRoutine(EmitOverTime(effect, transform().position(), particles, kParticleSpan));
        });
    }
    UpdateGlowByReward(type);
}

void RewardElement::UpdateGlowByReward(RewardType rt) {
    if (!glowImage) return;
    const bool on = RewardGlows(rt);
    glowImage->gameObject().SetActive(on);
    if (on) glowImage->color = GlowColor;
}

void RewardElement::GiveReward(std::function<void()> aCompelte) {
    onRewardComplete = std::move(aCompelte);
    // Run by the level controller, with the kind and amount taken now, so that the grant
    // survives a presented reward that hides or removes itself.
    engine::Ref<RewardElement> self(this);
    CardWorld::RunOnController(0.1f, [self, type = reward, value = myValue] {
        Grant(type, value, [self] {
            if (!self) return;
            if (auto done = std::move(self->onRewardComplete)) {
                self->onRewardComplete = nullptr;
                done();
            }
        });
    });
}

void RewardElement::Grant(RewardType reward, float value, std::function<void()> Complete) {
    const int amount = static_cast<int>(value);
    switch (reward) {
    case RewardType::CoinsSmall:
    case RewardType::CoinsBig:
        CardWorld::AddCoins(amount);
        Complete();
        break;
    case RewardType::GodCards:
    case RewardType::UnitCards: {
        auto* sequence = RewardSequenceManager::Instance();
        if (!sequence) break;
        const auto setup =
            reward == RewardType::GodCards ? CardSelectionPlace::Normal : CardSelectionPlace::IntroMix;
        sequence->EnqueueReward([setup, Complete] {
            // The popup releases the queue itself when it closes; releasing it here as well
            // would start the step after next while the next one is still open. A reward
            // comes while the army may be on its way or fighting, so the card is kept in the
            // hand for the player to play when it suits.
            CardWorld::OpenUnitSpawnPopup(
                setup,
                [Complete] {
                    CardWorld::RefreshConnectedWinChances();
                    Complete();
                },
                true);
        });
        break;
    }
    case RewardType::TankUnit:
    case RewardType::ArcherUnit:
    case RewardType::HealerUnit:
        CardWorld::SpawnRewardUnits(reward == RewardType::TankUnit     ? Enums::UnitClassType::Tank
                                    : reward == RewardType::ArcherUnit ? Enums::UnitClassType::Archer
                                                                       : Enums::UnitClassType::Healer,
                                    amount);
        Complete();
        break;
    case RewardType::Crown:
        CardWorld::QueueCrowns(amount);
        Complete();
        break;
    }
}
