/*
 * Runs one card offer from composing to closing. Init clears the old cards, composes a new offer
 * and schedules one delayed CreateCard per slot; Close hands the kept cards to the hand and
 * destroys the others. Both raise the offer number, and a delayed call carrying an older number
 * does nothing, so late cards cannot join a newer or closed offer.
 */
#include "game/cards/UnitSpawnPopup.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "game/cards/Card.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/CardWorld.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/foundation/RoutineHelper.h"
#include "game/ui/CanvasController.h"

void UnitSpawnPopup::OnEnable() {
    // The base call comes before the count below, so a hold taken while opening is already
    // included.
    UI_Popup::OnEnable();
    if (templateCard) templateCard->SetActive(false);
    // Drops counts nobody holds any more, but keeps the ones still held (this popup's own
    // opening among them): their end events give them back, and wiping them would drive the
    // count below zero.
    int held = 0;
    for (auto* element : engine().FindObjectsOfType<UI_ElementBase>(true))
        if (element->holdsAnimationCount()) ++held;
    CanvasController::set_AnimationCount(held);
}

void UnitSpawnPopup::Init(CardSelectionPlace aCardSetup, bool keepForLater) {
    SpawnCardObjects(3, aCardSetup, keepForLater);
}

void UnitSpawnPopup::SpawnCardObjects(int num, CardSelectionPlace setup, bool keepForLater) {
    for (auto& card : cards)
        if (card) engine().Destroy(card->gameObject());
    cards.clear();
    const unsigned offer = ++offerId_;

    const CardLibrary* library = CardWorld::Library();
    // By now the old cards are gone and their pending calls outdated, so without a library the
    // popup simply stays empty.
    if (!library) return;
    const Enums::GodType selected = CardWorld::SelectedGod();
    OfferSources sources{*library, selected, CardWorld::KilledGod(), PlayerArmy::FromUnitManager()};
    CardOffer composed = ComposeOffer(setup, sources, num);
    // The sources above have already read the killed god. Moving this write before them would
    // compose the offer with the selected god in its place.
    if (setup == CardSelectionPlace::Normal) CardWorld::SetKilledGod(selected);
    recommendedIndex_ = composed.recommendedIndex;

    // The cards come in one after another, on real time so they arrive while the game is frozen.
    engine::Ref<UnitSpawnPopup> self(this);
    // Fewer composed cards leave slots empty. Three cards arrive after 0, 0.3 and 0.6 seconds.
    const int shown = std::min<int>(3, static_cast<int>(composed.cards.size()));
    for (int i = 0; i < shown; ++i) {
        // The call runs later, so it holds its own copy of the card data and tests self before
        // touching the popup.
        RoutineHelper::DelayedCall(
            static_cast<float>(i) * kCardSpacing,
            [self, i, data = composed.cards[static_cast<size_t>(i)], setup, keepForLater, offer] {
                if (self) self->CreateCard(i, data, setup, keepForLater, offer);
            },
            true);
    }
}

void UnitSpawnPopup::CreateCard(int slot, CardBase data, CardSelectionPlace setup, bool keepForLater,
                                unsigned offer) {
    // A newer offer replaced the one this card belonged to.
    if (offer != offerId_ || !cardBlueprint || !cardSpawnParent) return;
    if (slot >= cardSpawnParent->childCount()) return;
    engine::Transform* parent = cardSpawnParent->GetChild(slot);
    engine::GameObject& go = engine().Instantiate(*cardBlueprint, parent);
    go.transform().set_localPosition({0, 0, 0});
    Card* card = go.GetComponent<Card>();
    // The card component may sit on the blueprint's root or on one of its children.
    if (!card) card = go.GetComponentInChildren<Card>(true);
    if (!card) return;
    card->popup = this;
    card->Init(data, !keepForLater, false);
    if (setup == CardSelectionPlace::Normal) CardWorld::SetKilledGod(CardWorld::SelectedGod());
    if (CardOffer::ShowsRecommendation(setup) && card->recommendText) {
        const bool recommended = slot == recommendedIndex_;
        card->ShowRecommendation(recommended);
        if (recommended) {
            auto& t = card->recommendText->transform();
            // Swings between the present scale and 1.1 times it, half a second each way, without
            // end. Unscaled time keeps it moving while the game is frozen.
            engine::Tween::Scale(t, t.localScale() * 1.1f, 0.5f)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetUnscaled();
        }
    }
    // Cards are listed in order of arrival; a skipped slot leaves no gap, so an index here need
    // not equal the slot.
    cards.emplace_back(card);
}

void UnitSpawnPopup::Close() {
    UI_Popup::Close(nullptr);
    CardHandOverlay* hand = nullptr;
    // Walks from the last card to the first, which is also the order in which kept cards reach the
    // hand.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        Card* card = it->get();
        if (!card) continue;
        // The hand is looked up only once a card wants it and is then reused. Without a hand, a
        // card meant for it is destroyed like the rest.
        if (card->ShouldAddToInventory && (hand || (hand = CardHandOverlay::Find()))) {
            // The link to this popup is cut before the card passes to the hand, as the card
            // outlives the offer.
            card->popup = nullptr;
            hand->AddCard(*card);
        } else {
            engine().Destroy(card->gameObject());
        }
    }
    cards.clear();
    ++offerId_; // cards still on their way belong to a closed offer
    if (auto* sequence = RewardSequenceManager::Instance()) sequence->OnRewardFinished();
}
