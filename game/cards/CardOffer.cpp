/*
 * Composes a set of cards by one of two routes. The intro places ask for one spawn card per class
 * and shuffle them; the normal place draws from two pools, the selected god's and the killed
 * god's, then tops up from what is left. Draws that find nothing are skipped by AddIf, so an offer
 * can be short or, without a running engine, empty.
 */
#include "game/cards/CardOffer.h"

#include "engine/core/Engine.h"
#include "game/cards/SpawnAmount.h"
#include "game/foundation/ListExtension.h"

#include <algorithm>
#include <utility>

namespace {

void AddIf(std::vector<CardBase>& offer, std::optional<CardBase> card) {
    if (card) offer.push_back(std::move(*card));
}

} // namespace

CardOffer ComposeOffer(CardSelectionPlace setup, const OfferSources& sources, int num) {
    CardOffer offer;
    auto* engine = engine::Engine::Current();
    if (!engine) return offer;
    auto& random = engine->random();
    const auto& library = sources.library;

    if (setup == CardSelectionPlace::IntroUnits || setup == CardSelectionPlace::IntroMix) {
        for (auto unitClass :
             {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer})
            AddIf(offer.cards, library.GetSpawnCardByClass(unitClass, sources.selectedGod, 1, 3));
        ListExtension::Shuffle(offer.cards, random);
    } else {
        auto own = library.GetEligibleNormalCards(sources.selectedGod, true, sources.army);
        auto killed = library.GetEligibleNormalCards(sources.killedGod, true, sources.army);
        bool empowerPicked = false;
        AddIf(offer.cards, CardLibrary::PickAndCreateFromPool(own, empowerPicked, random));
        const int roll = random.Range(0, 100);
        AddIf(offer.cards, CardLibrary::PickAndCreateFromPool(killed, empowerPicked, random));
        auto third = CardLibrary::PickAndCreateFromPool(killed, empowerPicked, random);
        // With a roll of 50 to 99 the selected god's pool stands in for a missing third card; with
        // 0 to 49 the place is left to the fill loop below.
        if (roll >= 50 && !third) third = CardLibrary::PickAndCreateFromPool(own, empowerPicked, random);
        AddIf(offer.cards, std::move(third));
        if (static_cast<int>(offer.cards.size()) < num) {
            // Both pools already lack the records drawn above. Each pick removes at least one
            // more, so the loop ends even when the remaining cards are all refused.
            std::vector<CardRecordPtr> combined = killed;
            combined.insert(combined.end(), own.begin(), own.end());
            while (static_cast<int>(offer.cards.size()) < num && !combined.empty())
                AddIf(offer.cards, CardLibrary::PickAndCreateFromPool(combined, empowerPicked, random));
        }
    }

    if (offer.recommendedIndex < 0)
        offer.recommendedIndex = random.Range(0, std::min(static_cast<int>(offer.cards.size()), 3));
    return offer;
}

std::string CardDescriptionText(const CardBase& card) {
    const auto& amount = card.SpawnAmount;
    // Only soldiers are counted: a buff keeps the default amount of one and no "+1" of its own.
    if (card.EffectType == Enums::CardEffectType::Spawn && !amount.empty() && !Contains(amount, '-') &&
        !Contains(amount, 'X')) {
        // "3" with the description "Archers" gives "+3 Archers", "1" with DescriptionOne "Archer"
        // gives "+1 Archer", and "1-3" gives the description alone.
        if (auto n = ParseWholeNumber(amount); n && *n > 0)
            return "+" + amount + " " +
                   (*n == 1 && !card.DescriptionOne.empty() ? card.DescriptionOne : card.Description);
    }
    return card.Description;
}
