#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/RewardRules.h"

#include <functional>
#include <vector>

class LerpParticles;

// One shown island reward: its kind, amount, icon and glow; grants itself when told to.
class RewardElement : public engine::Component {
  public:
    // Icons by reward kind.
    std::vector<engine::SpritePtr> sprites = std::vector<engine::SpritePtr>(kRewardTypeCount);
    engine::Ref<engine::Image> rewardIcon, glowImage;
    // The first text below the element, found at creation.
    engine::Ref<engine::Text> rewardText;
    RewardType reward = RewardType::CoinsSmall;
    float myValue = 0;
    // Flies coin particles from the element towards the coin counter.
    engine::Ref<LerpParticles> lerpParticles;
    static constexpr engine::Color GlowColor{1, 0.678f, 0, 1};
    // Runs once the reward has been granted.
    std::function<void()> onRewardComplete;

    void Awake() override;
    void OnEnable() override;

    // Draws a new kind and amount and shows them.
    void SetupReward();
    // Shows a kind with the amount already in myValue; coins fly a moment later.
    void DisplayReward(RewardType type);
    // Grants the reward 0.1 s from now, then runs aCompelte.
    void GiveReward(std::function<void()> aCompelte);
    void UpdateGlowByReward(RewardType rt);

    // Seconds between showing a coin reward and its particles, and how long they take to leave.
    static constexpr float kParticleDelay = 1.0f;
    static constexpr float kParticleSpan = 0.65f;

  private:
    void ShowAmount();
    static void Grant(RewardType reward, float value, std::function<void()> Complete);
};
