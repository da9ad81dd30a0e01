#pragma once
#include "engine/core/GameObject.h"
#include "game/foundation/Singleton.h"

#include <functional>
#include <vector>

class Card;

// A hand of picked cards kept for later use, fanned out over slot objects.
class CardHandOverlay : public Singleton<CardHandOverlay> {
  public:
    // The hand in order; the hand owns these cards.
    std::vector<engine::Ref<Card>> myCards;
    // Slot i gives the position, rotation and parent of the i-th card.
    std::vector<engine::Ref<engine::Transform>> templatePositions;
    // Runs once when the hand is next hidden.
    std::function<void()> onComplete;

    // The scene's hand without logging when there is none.
    static CardHandOverlay* Find();

    void AddCard(Card& aCard);
    // Takes a card out of the hand (nothing if it is not there).
    void RemoveCard(const Card& aCard);
    // Moves every card to its slot again; `aComplete` runs when the hand is next hidden.
    void Show(std::function<void()> aComplete = nullptr);
    // Slides every card down out of sight and runs the stored completion once.
    void Hide();

    static constexpr float kMoveDuration = 0.5f;
    static constexpr float kHideDrop = 50.0f;
};
