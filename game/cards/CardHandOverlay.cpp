/*
 * Keeps picked cards in order and tweens each towards the slot with the same index. AddCard
 * appends and places a card, RemoveCard just drops the entry, and Show sends the cards to the
 * slots of their current indices, which closes a gap left by a removal. Hide slides the cards down
 * without emptying the hand and runs the completion that Show stored.
 */
#include "game/cards/CardHandOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/cards/Card.h"

#include <algorithm>

namespace {

void MoveToSlot(engine::Transform& card, const engine::Transform& slot) {
    engine::Tween::Move(card, slot.position(), CardHandOverlay::kMoveDuration)
        .SetEase(engine::Ease::OutCubic);
    engine::Tween::Rotate(card, slot.eulerAngles(), CardHandOverlay::kMoveDuration)
        .SetEase(engine::Ease::OutCubic);
}

} // namespace

CardHandOverlay* CardHandOverlay::Find() {
    if (_instance()) return _instance().get();
    auto* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<CardHandOverlay>(false) : nullptr;
}

void CardHandOverlay::AddCard(Card& aCard) {
    myCards.emplace_back(&aCard);
    RefreshHint();
    const int n = static_cast<int>(myCards.size());
    // The card stays in the hand even without a slot; it is just not moved or reparented.
    if (n - 1 >= static_cast<int>(templatePositions.size()) || !templatePositions[n - 1]) {
        engine::Log::Warning("No template position available for card index " + std::to_string(n - 1));
        return;
    }
    engine::Transform& slot = *templatePositions[n - 1];
    aCard.transform().SetParent(slot.parent(), true);
    // The parent is set first because the sibling index counts within it. Cards 1, 2, 3 and 4 ask
    // for index 3, 2, 1 and 0, and later ones for 0 as well, so a newer card goes before the older
    // ones.
    aCard.transform().SetSiblingIndex(std::max(0, 4 - n));
    MoveToSlot(aCard.transform(), slot);
}

void CardHandOverlay::RemoveCard(const Card& aCard) {
    std::erase_if(myCards, [&](const engine::Ref<Card>& c) { return c.get() == &aCard; });
    RefreshHint();
}

bool CardHandOverlay::Holds(const Card& aCard) const {
    return std::any_of(myCards.begin(), myCards.end(), [&](const auto& c) { return c.get() == &aCard; });
}

// Leaves myCards unchanged, so taking the card out of the hand is a separate RemoveCard call.
void CardHandOverlay::FlyToArmy(Card& aCard, float seconds) const {
    auto& t = aCard.transform();
    // On its way it covers the islands and their go buttons: let taps through to them.
    for (auto* graphic : aCard.gameObject().GetComponentsInChildren<engine::Graphic>(true))
        graphic->raycastTarget = false;
    // Straight up over the middle of the hand: the army stands on the island above it.
    const engine::Vector3 target{transform().position().x, t.position().y + kFlyRise, t.position().z};
    engine::Tween::Move(t, target, seconds).SetEase(engine::Ease::OutCubic);
    engine::Tween::Rotate(t, engine::Vector3{0, 0, 0}, seconds);
}

void CardHandOverlay::RefreshHint() {
    const bool any = std::any_of(myCards.begin(), myCards.end(), [](const auto& c) { return bool(c); });
    if (tapHint) tapHint->SetActive(any);
}

void CardHandOverlay::Show(std::function<void()> aComplete) {
    // An empty reference still uses up its index, so the cards behind it do not move up.
    for (size_t i = 0; i < myCards.size(); ++i)
        if (myCards[i] && i < templatePositions.size() && templatePositions[i])
            MoveToSlot(myCards[i]->transform(), *templatePositions[i]);
    onComplete = std::move(aComplete);
}

void CardHandOverlay::Hide() {
    for (const auto& card : myCards) {
        if (!card) continue;
        auto& t = card->transform();
        engine::Tween::Move(t, t.position() + engine::Vector3{0, -kHideDrop, 0}, kMoveDuration)
            .SetEase(engine::Ease::InCubic);
    }
    if (tapHint) tapHint->SetActive(false);
    // The completion is moved out and the member cleared before the call, so it runs once and may
    // itself call Show to store a new one.
    if (auto complete = std::move(onComplete)) {
        onComplete = nullptr;
        complete();
    }
}
