/*
 * Refreshes once on enabling, then again whenever an unlock event names this card's own god, until
 * disabling removes the handler, which captures this object.
 */
#include "game/cards/TemplateCard.h"

#include "game/data/GameData.h"

void TemplateCard::OnEnable() {
    Refresh();
    subscription_ =
        GameData::OnGodUnlockedChanged().Add([this](Enums::GodType god) { HandleUnlockEvent(god); });
}

void TemplateCard::OnDisable() {
    // Zero marks that no handler is registered, so a repeated disable removes nothing.
    if (subscription_) GameData::OnGodUnlockedChanged().Remove(subscription_);
    subscription_ = 0;
}

void TemplateCard::HandleUnlockEvent(Enums::GodType changed) {
    if (changed == godType) Refresh();
}

void TemplateCard::Refresh() {
    const bool unlocked = GameData::IsGodUnlocked(godType);
    if (lockedGO) lockedGO->SetActive(!unlocked);
    if (selectButton) selectButton->interactable = unlocked;
    if (titleText) titleText->color.a = unlocked ? 1.0f : 0.6f;
}
