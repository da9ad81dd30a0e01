/*
 * Draws cards for offers from a catalogue of shared records. A random draw first filters the
 * records into candidates, picks a uniform index with the engine's random source, copies the
 * record and calls Init on the copy. For a normal offer, GetEligibleNormalCards builds a pool and
 * PickAndCreateFromPool is then called on it repeatedly, shrinking it each time. God cards involve
 * no chance: the first match is copied.
 */
#include "game/cards/CardLibrary.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/cards/SpawnAmount.h"

#include <algorithm>

namespace {

// The running engine's seeded source; none (logged) outside a running engine.
engine::Random* Rng() {
    if (auto* e = engine::Engine::Current()) return &e->random();
    engine::Log::Error("CardLibrary: no running engine to draw cards with");
    return nullptr;
}

// A uniformly drawn index of a list of this size (which must not be empty).
size_t DrawIndex(engine::Random& random, size_t size) {
    // The upper bound of Range is exclusive: a size of 3 gives index 0, 1 or 2.
    return static_cast<size_t>(random.Range(0, static_cast<int>(size)));
}

// The class an "upgrade" or "double" unlock asks the player to have; none for the others.
std::optional<Enums::UnitClassType> RequiredClass(Enums::SpecialUnlocks unlock) {
    using S = Enums::SpecialUnlocks;
    // Unlocks that fall to the default need no class, so UpgradeGod passes the class test and is
    // limited by allowEmpower and the shared flag instead.
    switch (unlock) {
    case S::UpgradeTank:
    case S::DoubleTanks:
        return Enums::UnitClassType::Tank;
    case S::UpgradeArchers:
    case S::DoubleArchers:
        return Enums::UnitClassType::Archer;
    case S::UpgradeHealers:
    case S::DoubleHealers:
        return Enums::UnitClassType::Healer;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<CardBase> CardLibrary::GetRandom(Enums::GodType aGodType, Enums::CardEffectType aType,
                                               const std::vector<CardBase>& currentList) const {
    std::vector<CardRecordPtr> remaining;
    for (const auto& card : allCards)
        if (card) remaining.push_back(card);
    // Name and god together identify a shown card; each one removes at most the first record that
    // matches.
    for (const auto& shown : currentList) {
        auto it = std::find_if(remaining.begin(), remaining.end(), [&](const CardRecordPtr& c) {
            return c->CardName == shown.CardName && c->CardGodType == shown.CardGodType;
        });
        if (it != remaining.end()) remaining.erase(it);
    }
    std::vector<CardRecordPtr> matching;
    for (const auto& card : remaining)
        if (card->CardGodType == aGodType &&
            (aType == Enums::CardEffectType::Default || card->EffectType == aType))
            matching.push_back(card);
    // When no remaining card fits the god and kind, the draw falls back to whatever has not been
    // shown yet, so the result may belong to another god.
    const auto& from = matching.empty() ? remaining : matching;
    auto* random = Rng();
    if (from.empty() || !random) return std::nullopt;
    CardBase copy = *from[DrawIndex(*random, from.size())];
    copy.Init(*random);
    return copy;
}

std::shared_ptr<GodCardRecord> CardLibrary::GetGodCards(Enums::GodType aGodType,
                                                        Enums::GodCardAgressionType aType) const {
    for (const auto& card : allGodCards)
        if (card && card->myGodCardAgressionType == aType && card->CardGodType == aGodType)
            return std::make_shared<GodCardRecord>(*card);
    return nullptr;
}

std::optional<CardBase> CardLibrary::GetSpawnCardByClass(Enums::UnitClassType unitClass,
                                                         Enums::GodType visualGod, int minAmount,
                                                         int maxAmount) const {
    std::vector<CardRecordPtr> candidates;
    for (const auto& card : allCards)
        if (card && card->EffectType == Enums::CardEffectType::Spawn &&
            card->CardGodType == Enums::GodType::Default && card->UnitBlueprint &&
            card->UnitBlueprint.soldierClass == unitClass)
            candidates.push_back(card);
    auto* random = Rng();
    if (candidates.empty() || !random) return std::nullopt;
    CardBase copy = *candidates[DrawIndex(*random, candidates.size())];
    // Look and amount are set before Init, so it runs on the final values. With limits 1 and 3 the
    // call is Range(1, 4), which gives "1", "2" or "3".
    copy.CardGodType = visualGod;
    copy.SpawnAmount = std::to_string(random->Range(minAmount, maxAmount + 1));
    copy.Init(*random);
    return copy;
}

std::vector<CardRecordPtr> CardLibrary::GetEligibleNormalCards(Enums::GodType god, bool allowEmpower) const {
    return GetEligibleNormalCards(god, allowEmpower, PlayerArmy::FromUnitManager());
}

std::vector<CardRecordPtr> CardLibrary::GetEligibleNormalCards(Enums::GodType god, bool allowEmpower,
                                                               const PlayerArmy& army) const {
    // An army without a HasUnit callback counts as having no units, so each card that needs a
    // class is left out.
    auto has = [&](Enums::UnitClassType c) { return army.HasUnit && army.HasUnit(c); };
    std::vector<CardRecordPtr> pool;
    for (const auto& card : allCards) {
        if (!card || card->CardGodType != god) continue;
        if (card->mySpecialUnlock == Enums::SpecialUnlocks::UpgradeGod && !allowEmpower) continue;
        if (auto needed = RequiredClass(card->mySpecialUnlock); needed && !has(*needed)) continue;
        // A spawn card whose amount contains 'X' needs the player to have that class already; a
        // plain amount such as "2" or a blueprint without a class passes.
        if (card->EffectType == Enums::CardEffectType::Spawn && Contains(card->SpawnAmount, 'X') &&
            card->UnitBlueprint.soldierClass && !has(*card->UnitBlueprint.soldierClass))
            continue;
        pool.push_back(card);
    }
    return pool;
}

std::optional<CardBase> CardLibrary::PickAndCreateFromPool(std::vector<CardRecordPtr>& pool,
                                                           bool& empowerAlreadyPicked) {
    auto* random = Rng();
    if (!random) return std::nullopt;
    return PickAndCreateFromPool(pool, empowerAlreadyPicked, *random);
}

std::optional<CardBase> CardLibrary::PickAndCreateFromPool(std::vector<CardRecordPtr>& pool,
                                                           bool& empowerAlreadyPicked,
                                                           engine::Random& random) {
    // Skipped cards are erased as well and use up an attempt, so a call on a non-empty pool
    // removes at least one record even when it returns none.
    for (int attempt = 0; attempt < kMaxPickAttempts && !pool.empty(); ++attempt) {
        size_t index = DrawIndex(random, pool.size());
        CardRecordPtr drawn = pool[index];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        if (!drawn) continue;
        if (empowerAlreadyPicked && drawn->mySpecialUnlock == Enums::SpecialUnlocks::UpgradeGod) continue;
        CardBase copy = *drawn;
        copy.Init(random);
        // Set through the caller's reference, so later draws with the same flag skip UpgradeGod
        // cards even when they use another pool.
        if (copy.mySpecialUnlock == Enums::SpecialUnlocks::UpgradeGod) empowerAlreadyPicked = true;
        return copy;
    }
    return std::nullopt;
}
