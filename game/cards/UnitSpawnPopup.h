#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "game/cards/CardOffer.h"
#include "game/ui/UI_Popup.h"

#include <vector>

class Card;

// The popup that offers three normal cards and carries out the pick.
class UnitSpawnPopup : public UI_Popup {
  public:
    using CardSelectionPlace = ::CardSelectionPlace;

    const engine::Template* cardBlueprint = nullptr;
    // Its first three children are the three card slots, in order.
    engine::Ref<engine::Transform> cardSpawnParent;
    // The explanatory text other parts of the game show or hide.
    engine::Ref<engine::GameObject> infoText;
    // A template card placed inside the popup, hidden when it opens.
    engine::Ref<engine::GameObject> templateCard;
    // The cards shown now.
    std::vector<engine::Ref<Card>> cards;

    void OnEnable() override;

    // Composes and lays out a new offer; the caller then opens the popup. With `keepForLater`
    // the picked card goes to the hand instead of taking effect at once.
    void Init(CardSelectionPlace aCardSetup, bool keepForLater = false);
    // Closes the popup, disposes of the cards not picked and releases the step queue.
    void Close() override;
    using UI_Popup::Close;

    // The recommended slot of the current offer.
    int recommendedIndex() const { return recommendedIndex_; }

    // Seconds between two cards appearing.
    static constexpr float kCardSpacing = 0.3f;

  private:
    void SpawnCardObjects(int num, CardSelectionPlace setup, bool keepForLater);
    void CreateCard(int slot, CardBase data, CardSelectionPlace setup, bool keepForLater, unsigned offer);

    int recommendedIndex_ = -1;
    unsigned offerId_ = 0;
};
