#pragma once
#include "game/cards/CardBase.h"
#include "game/cards/PlayerArmy.h"

#include <optional>
#include <vector>

namespace engine {
class Random;
}

// The in-battle card catalogue: the normal cards and the god cards, and the rules that draw
// cards for an offer. Its records are never changed; every card it hands out is a copy.
class CardLibrary {
  public:
    // The normal cards, in catalogue order; null entries are empty slots and are skipped.
    std::vector<CardRecordPtr> allCards;
    // The god cards, in catalogue order.
    std::vector<GodCardRecordPtr> allGodCards;

    // A random copy of a card of that god (and kind, unless `Default`), never one whose name
    // and god match a card of `currentList`; none when the catalogue is used up.
    std::optional<CardBase> GetRandom(Enums::GodType aGodType,
                                      Enums::CardEffectType aType = Enums::CardEffectType::Default,
                                      const std::vector<CardBase>& currentList = {}) const;
    // A copy of the first god card of that god and aggression type, or none.
    std::shared_ptr<GodCardRecord> GetGodCards(Enums::GodType aGodType,
                                               Enums::GodCardAgressionType aType) const;
    // A copy of a random generic spawn card for the class, in that god's look, for a random
    // number of soldiers from minAmount to maxAmount (both included); none without a candidate.
    std::optional<CardBase> GetSpawnCardByClass(Enums::UnitClassType unitClass, Enums::GodType visualGod,
                                                int minAmount = 1, int maxAmount = 3) const;
    // The records that may be offered now for that god, in catalogue order.
    std::vector<CardRecordPtr> GetEligibleNormalCards(Enums::GodType god, bool allowEmpower) const;
    std::vector<CardRecordPtr> GetEligibleNormalCards(Enums::GodType god, bool allowEmpower,
                                                      const PlayerArmy& army) const;
    // Draws one copy from the pool and removes what it drew; skips god-empowering cards once
    // one was taken (the flag is shared by every draw of one offer). None when nothing fits.
    static std::optional<CardBase> PickAndCreateFromPool(std::vector<CardRecordPtr>& pool,
                                                         bool& empowerAlreadyPicked);
    static std::optional<CardBase> PickAndCreateFromPool(std::vector<CardRecordPtr>& pool,
                                                         bool& empowerAlreadyPicked, engine::Random& random);

    // How many draws PickAndCreateFromPool makes before it gives up.
    static constexpr int kMaxPickAttempts = 20;
};
