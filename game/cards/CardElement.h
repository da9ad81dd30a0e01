#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/CardBase.h"

#include <map>
#include <memory>
#include <string>

class GodCardsPopup;

// One shown god card; a tap hands it to the popup, which gives it to the player's god.
class CardElement : public engine::Component, public engine::AnimationEventReceiver {
  public:
    // Answers the "AnimateShine" event of its animations.
    CardElement();

    engine::Ref<engine::Image> cardBG, iconSprite;
    // The element's own copy of its background material's values ("_ShineProgress").
    std::map<std::string, float> runtimeMat;
    // The copy shown.
    std::shared_ptr<GodCardRecord> myGodCardData;
    engine::Ref<engine::Text> title, description;
    engine::Ref<engine::Animator> anim;
    // The popup that shows this element.
    engine::Ref<GodCardsPopup> popup;

    void Awake() override;
    void OnEnable() override;

    void Init(std::shared_ptr<GodCardRecord> theData);
    // The element's button.
    void OnClick();
    void AnimateShine();
};
