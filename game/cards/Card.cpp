/*
 * Runs a card from offer to use. Init fills in its look; the first click on a card that isn't for
 * instant use moves it to the hand, and the next click plays it. Playing shows the animation
 * first, then ApplyAndDispose applies the effect and removes the card.
 */
#include "game/cards/Card.h"

#include "engine/core/Engine.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/CardOffer.h"
#include "game/cards/CardWorld.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"

#include <algorithm>

Card::Card() {
    RegisterAnimationEvent("AnimateShine", [this] { AnimateShine(); });
}

void Card::Awake() {
    runtimeMat["_ShineProgress"] = 1;
    if (!anim) anim = GetComponent<engine::Animator>();
    ShowRecommendation(false);
}

void Card::Init(const CardBase& aCard, bool isInstaUse, bool AShouldAddToInventory) {
    cardData = aCard;
    gameObject().SetActive(true);
    if (title) title->set_text(cardData.CardName);
    if (description) description->set_text(CardDescriptionText(cardData));
    if (icon) icon->sprite = cardData.Icon;
    InstantUse = isInstaUse;
    ShouldAddToInventory = AShouldAddToInventory;
    ApplyGodVisuals();
}

void Card::ApplyGodVisuals() {
    Enums::GodType god = cardData.CardGodType;
    // A card without a god of its own takes the selected god's look.
    if (god == Enums::GodType::Default) god = CardWorld::SelectedGod();
    const auto index = static_cast<size_t>(god);
    if (cardBG && index < godBackgrounds.size() && godBackgrounds[index])
        cardBG->sprite = godBackgrounds[index];
    if (!effects) return;
    effects->SetActive(true);
    const engine::Color color = index < godColors.size() ? godColors[index] : engine::Color::white();
    for (auto* image : effects->GetComponentsInChildren<engine::Image>(true))
        image->color = color;
}

void Card::ShowRecommendation(bool show) {
    if (recommendTag) recommendTag->SetActive(show);
    // With a tag present the text stays active and only the tag is switched.
    if (recommendText) recommendText->gameObject().SetActive(show || static_cast<bool>(recommendTag));
}

void Card::AnimateShine() {
    runtimeMat["_ShineProgress"] = 1;
    // The card may be destroyed during the sweep, so the closure checks this reference each step.
    engine::Ref<Card> self(this);
    RoutineHelper::Lerp(0.2f, [self](float t) {
        // Runs from 1 through 0 at half time to -1.
        if (self) self->runtimeMat["_ShineProgress"] = 1 - 2 * std::min(t, 1.0f);
    });
}

void Card::OnClick() {
    if (!InstantUse) {
        // Kept for later: into the hand, and the offer closes.
        if (auto* offer = popup.get())
            std::erase_if(offer->cards, [this](const auto& c) { return c.get() == this; });
        // From now on a click plays the card.
        InstantUse = true;
        if (popup) CardWorld::CountCardPicked(cardData.CardName);
        if (auto* hand = CardHandOverlay::Find()) hand->AddCard(*this);
        if (effects) effects->SetActive(false);
        // The recommendation belonged to the offer, not to the hand.
        ShowRecommendation(false);
        if (auto* offer = popup.get()) {
            // Cleared so that playing the card later neither counts it again nor closes the offer
            // twice.
            popup = nullptr;
            offer->Close();
        }
        return;
    }
    CardWorld::PlaySound("CardSelect");
    if (anim) anim->Play("CardGod_Selected");
    // A card played from the hand is seen going to the army.
    if (auto* hand = CardHandOverlay::Find(); hand && hand->Holds(*this)) hand->FlyToArmy(*this, kApplyDelay);
    EngineHelper::RunAfterDelay(*this, kApplyDelay, [this] { ApplyAndDispose(); });
}

void Card::ApplyAndDispose() {
    cardData.Apply(CardWorld::CurrentIslandCenter());
    auto* offer = popup.get();
    // Cards from the hand were counted when they were kept.
    if (offer) CardWorld::CountCardPicked(cardData.CardName);
    if (offer) std::erase_if(offer->cards, [this](const auto& c) { return c.get() == this; });
    auto* hand = CardHandOverlay::Find();
    if (hand) hand->RemoveCard(*this);
    // The card is finished here; the steps below use only the local pointers.
    engine().Destroy(gameObject());
    if (hand) hand->Hide();
    if (offer) offer->Close();
}
