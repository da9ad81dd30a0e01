/*
 * Lays out rows of card elements when a popup opens, one after another with a short gap, and
 * passes a picked god card to the player's god. Both OnEnable methods hide the template element
 * and put the spawning in a delayed call. SpawnCardObjects clears the previous row, draws the card
 * data at once and leaves creating each element to its own delayed call. Those calls outlive the
 * method, so they hold a Ref to the popup and test it first. Clicked ends the offer.
 */
#include "game/cards/GodCardsPopup.h"

#include "engine/core/Engine.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/UnitManager.h"
#include "game/cards/CardElement.h"
#include "game/cards/CardLibrary.h"
#include "game/cards/CardWorld.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"
#include "game/ui/CanvasController.h"

#include <algorithm>

namespace {

// Creates an element from a template under `parent` at the slot's world position.
CardElement* CreateElement(engine::Engine& e, const engine::Template& tmpl, engine::Transform* parent,
                           engine::Vector3 at) {
    engine::GameObject& go = e.Instantiate(tmpl, parent);
    go.transform().set_position(at);
    auto* element = go.GetComponent<CardElement>();
    // The component may sit on the instance's root or below it. With neither the result is null,
    // which both callers check.
    return element ? element : go.GetComponentInChildren<CardElement>(true);
}

} // namespace

void GodCardsPopup::OnEnable() {
    UI_Popup::OnEnable();
    if (templateElement) templateElement->SetActive(false);
    engine::Ref<GodCardsPopup> self(this);
    RoutineHelper::DelayedCall(
        0,
        [self] {
            if (self) self->SpawnCardObjects(2);
        },
        true);
}

void GodCardsPopup::SpawnCardObjects(int num) {
    for (auto& card : spawnedCards)
        if (card) engine().Destroy(card->gameObject());
    spawnedCards.clear();
    // Calls still waiting from an earlier offer carry the old number and drop out, so they cannot
    // add cards to the new row.
    const unsigned offer = ++offerId_;
    const CardLibrary* library = CardWorld::Library();
    const int slots = cardSpawnParent ? cardSpawnParent->childCount() : 0;
    engine::Ref<GodCardsPopup> self(this);
    // Cards are limited by the slots: asking for 2 with one slot gives only the offensive card.
    // Card 0 comes after 0 s and card 1 after 0.3 s.
    for (int i = 0; i < std::min(num, slots); ++i) {
        CardWorld::PlaySound("GodCardSpawn");
        const auto type =
            i == 0 ? Enums::GodCardAgressionType::Offensive : Enums::GodCardAgressionType::Defensive;
        auto data = library ? library->GetGodCards(CardWorld::SelectedGod(), type) : nullptr;
        RoutineHelper::DelayedCall(
            static_cast<float>(i) * kCardSpacing,
            [self, i, type, data, offer] {
                if (!self || offer != self->offerId_ || !self->cardSpawnParent) return;
                const engine::Template* tmpl = type == Enums::GodCardAgressionType::Defensive
                                                   ? self->cardBlueprint
                                                   : self->cardBlueprintAttack;
                // The slots are counted again because the parent's children may have changed
                // during the delay.
                if (!tmpl || i >= self->cardSpawnParent->childCount()) return;
                const auto at = self->cardSpawnParent->GetChild(i)->position();
                CardElement* element = CreateElement(self->engine(), *tmpl, self->cardParent.get(), at);
                if (!element) return;
                // The element gets its popup before Init, so Init can already rely on it.
                element->popup = self.get();
                self->spawnedCards.emplace_back(element);
                element->Init(data);
            },
            true);
    }
}

void GodCardsPopup::Clicked(std::shared_ptr<GodCardRecord> aGodCardData) {
    // The name is read here because the record is moved away in the last step. A null record
    // counts as an empty name.
    CardWorld::CountCardPicked(aGodCardData ? aGodCardData->CardName : std::string());
    Close();
    if (auto* gm = GameManager::Instance()) gm->isPause = false;
    auto* um = UnitManager::Instance();
    if (God* god = um ? um->GetPlayerGod() : nullptr) god->SetupCardData(std::move(aGodCardData));
}

void NewCardsPopup::OnEnable() {
    UI_Popup::OnEnable();
    if (templateElement) templateElement->SetActive(false);
    engine::Ref<NewCardsPopup> self(this);
    RoutineHelper::DelayedCall(
        0,
        [self] {
            if (!self) return;
            for (auto& card : self->spawnedCards)
                if (card) self->engine().Destroy(card->gameObject());
            self->spawnedCards.clear();
            const int slots = self->cardSpawnParent ? self->cardSpawnParent->childCount() : 0;
            // Up to three cards appear at 0, 0.3 and 0.6 s. Unlike the god card offer, these
            // elements get neither card data nor a popup.
            for (int i = 0; i < std::min(3, slots); ++i) {
                RoutineHelper::DelayedCall(
                    static_cast<float>(i) * GodCardsPopup::kCardSpacing,
                    [self, i] {
                        if (!self || !self->cardBlueprint || !self->cardSpawnParent ||
                            i >= self->cardSpawnParent->childCount())
                            return;
                        const auto at = self->cardSpawnParent->GetChild(i)->position();
                        if (auto* element = CreateElement(self->engine(), *self->cardBlueprint,
                                                          self->cardParent.get(), at))
                            self->spawnedCards.emplace_back(element);
                    },
                    true);
            }
        },
        true);
}
