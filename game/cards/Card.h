#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/CardBase.h"

#include <map>
#include <string>
#include <vector>

class UnitSpawnPopup;

// One shown normal card: its texts and god look, and what a tap on it does.
class Card : public engine::Component, public engine::AnimationEventReceiver {
  public:
    // Answers the "AnimateShine" event of its animations.
    Card();

    engine::Ref<engine::Text> title, description, recommendText;
    // The plate the recommendation sits on, shown and hidden with it (optional).
    engine::Ref<engine::GameObject> recommendTag;
    engine::Ref<engine::Image> icon, cardBG;
    // The copy this card shows and applies.
    CardBase cardData;
    // Images and particle effects tinted in the god's colour (optional).
    engine::Ref<engine::GameObject> effects;
    // A tap applies the card at once.
    bool InstantUse = false;
    // Closing the offer without picking this card puts it in the hand.
    bool ShouldAddToInventory = false;
    // Backgrounds and colours by god type value.
    std::vector<engine::SpritePtr> godBackgrounds = std::vector<engine::SpritePtr>(7);
    std::vector<engine::Color> godColors = std::vector<engine::Color>(7, engine::Color::white());
    // The card's own copy of its background material's values ("_ShineProgress" drives the shine).
    std::map<std::string, float> runtimeMat;
    engine::Ref<engine::Animator> anim;
    // The offer that shows this card (none once it sits in the hand).
    engine::Ref<UnitSpawnPopup> popup;

    void Awake() override;

    // Shows a card; `isInstaUse` and `AShouldAddToInventory` set the two flags.
    void Init(const CardBase& aCard, bool isInstaUse = false, bool AShouldAddToInventory = false);
    // The card's button.
    void OnClick();
    // Background and effect colours of the card's god (the selected god for generic cards).
    void ApplyGodVisuals();
    // Shows or hides the recommendation and its plate.
    void ShowRecommendation(bool show);
    // Sweeps the shine across the card once.
    void AnimateShine();

    // Seconds between the tap and the card's effect.
    static constexpr float kApplyDelay = 0.5f;

  private:
    void ApplyAndDispose();
};
