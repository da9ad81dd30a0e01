#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/cards/CardBase.h"
#include "game/ui/UI_Popup.h"

#include <memory>
#include <vector>

class CardElement;

// Offers the selected god's offensive and defensive god cards once its skill is unlocked.
class GodCardsPopup : public UI_Popup {
  public:
    // Template of the defensive card, and of the offensive one.
    const engine::Template* cardBlueprint = nullptr;
    const engine::Template* cardBlueprintAttack = nullptr;
    engine::Ref<engine::Transform> cardParent;
    // Its children are the slots the cards are placed at.
    engine::Ref<engine::Transform> cardSpawnParent;
    // A template element placed inside the popup, hidden when it opens.
    engine::Ref<engine::GameObject> templateElement;
    std::vector<engine::Ref<CardElement>> spawnedCards;

    void OnEnable() override;

    void SpawnCardObjects(int num);
    // The player chose a card: the popup closes, the fight resumes and the god takes the card.
    void Clicked(std::shared_ptr<GodCardRecord> aGodCardData);

    static constexpr float kCardSpacing = 0.3f;

  private:
    unsigned offerId_ = 0;
};

// Lays out three god-card elements as a presentation (nothing opens it in the game).
class NewCardsPopup : public UI_Popup {
  public:
    const engine::Template* cardBlueprint = nullptr;
    engine::Ref<engine::Transform> cardParent;
    engine::Ref<engine::Transform> cardSpawnParent;
    engine::Ref<engine::GameObject> templateElement;
    std::vector<engine::Ref<CardElement>> spawnedCards;

    void OnEnable() override;
};
