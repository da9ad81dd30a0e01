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
    // A line saying the cards are tapped to be played, shown while the hand holds any (optional).
    engine::Ref<engine::GameObject> tapHint;

    // The scene's hand without logging when there is none.
    static CardHandOverlay* Find();

    void AddCard(Card& aCard);
    // Takes a card out of the hand (nothing if it is not there).
    void RemoveCard(const Card& aCard);
    // Moves every card to its slot again; `aComplete` runs when the hand is next hidden.
    void Show(std::function<void()> aComplete = nullptr);
    // Slides every card down out of sight and runs the stored completion once.
    void Hide();
    // Whether the card is in the hand.
    bool Holds(const Card& aCard) const;
    // A played card flies up from the hand towards the army over `seconds` (its pick animation
    // fades it on the way).
    void FlyToArmy(Card& aCard, float seconds) const;

    static constexpr float kMoveDuration = 0.5f;
    static constexpr float kHideDrop = 50.0f;
    // How far above the hand a played card flies.
    static constexpr float kFlyRise = 220.0f;

  private:
    void RefreshHint();
};
