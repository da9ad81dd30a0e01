/*
 * Looks up talent cards in the filed catalogue, picks the card a pull hands out, prices the pull
 * and folds the values of owned cards into one number. Lookups go through Catalogue(), so without
 * a running engine or a filed asset they find no cards. A pull follows the fixed order while the
 * saved count is inside it, then draws from the sorted available cards. It raises the count, which
 * also sets the next price, but leaves recording the card to the caller, as PullAllCards does.
 */
#include "game/progression/TalentCards.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/PlayerData.h"

#include <algorithm>

namespace {

// The filed catalogue, or null without a log line: screens and the battle ask for it in runs
// and tests that have none, and an empty catalogue then means no cards.
const TalentCards* Catalogue() {
    engine::Engine* e = engine::Engine::Current();
    if (!e || !e->resources().HasAsset(TalentCards::kAssetPath)) return nullptr;
    return TalentCards::Instance();
}

PlayerData::TalentCards::UnlockedUnlockedTalentCardData& Owned() {
    return PlayerData::TalentCards::unlockedTalentCards();
}

// Gives the random pick a stable order: the available list starts with owned cards in saved order,
// and without the sort the same random number could give another card. A card missing from the
// catalogue counts as rarity 0.
bool ByRarityThenId(const TalentCard& a, const TalentCard& b) {
    const auto* ca = a.talentCard();
    const auto* cb = b.talentCard();
    const int ra = ca ? static_cast<int>(ca->rarity) : 0;
    const int rb = cb ? static_cast<int>(cb->rarity) : 0;
    if (ra != rb) return ra < rb;
    return a.talentCardId < b.talentCardId;
}

} // namespace

IntData& TalentCards::cardsPulled() {
    static thread_local IntData value{
        "talentCardsPulledCount", 0, {}, PlayerData::TalentCards::kPulledCountRange};
    return value;
}

const TalentCardAsset* TalentCards::GetTalentCardAsset(std::string_view talentCardId) {
    const TalentCards* c = Catalogue();
    if (!c) return nullptr;
    for (const auto& card : c->talentCards)
        if (card.talentCardId == talentCardId) return &card;
    return nullptr;
}

int TalentCards::GetTotalTalentCardCount() {
    const TalentCards* c = Catalogue();
    return c ? static_cast<int>(c->talentCards.size()) : 0;
}

std::vector<TalentCard> TalentCards::GetAvailableSkillsToPull() {
    std::vector<TalentCard> all;
    for (const auto& owned : Owned().value())
        all.push_back({owned.talentCardId, owned.level});
    if (const TalentCards* c = Catalogue())
        for (const auto& card : c->talentCards)
            if (std::none_of(all.begin(), all.end(),
                             [&](const TalentCard& t) { return t.talentCardId == card.talentCardId; }))
                all.push_back({card.talentCardId, -1});
    std::vector<TalentCard> out;
    for (auto& t : all) {
        const TalentCardAsset* card = t.talentCard();
        // Levels start at 0, so the top level is maxLevel - 1. With maxLevel 5 a card at level 3
        // can still be pulled and one at level 4 cannot; with maxLevel 0 even an unowned card (-1)
        // is left out.
        if (card && t.level < card->maxLevel - 1) out.push_back(std::move(t));
    }
    return out;
}

bool TalentCards::CanPullMoreCards() {
    return !GetAvailableSkillsToPull().empty();
}

std::string TalentCards::PullNextCard(engine::Random& random) {
    const int n = cardsPulled().value();
    // The count goes up before the choice, so it also rises when no card is left and an empty id
    // comes back.
    cardsPulled().set_value(n + 1);
    const TalentCards* c = Catalogue();
    if (c && n >= 0 && static_cast<size_t>(n) < c->unlockingOrder.size())
        return c->unlockingOrder[static_cast<size_t>(n)].name;
    auto available = GetAvailableSkillsToPull();
    if (available.empty()) {
        engine::Log::Error("TalentCards: no card left to pull");
        return {};
    }
    std::sort(available.begin(), available.end(), ByRarityThenId);
    // The pick is used as an index, so the upper bound has to be one that Range leaves out.
    const int pick = random.Range(0, static_cast<int>(available.size()));
    return available[static_cast<size_t>(pick)].talentCardId;
}

std::string TalentCards::PullNextCard() {
    if (engine::Engine* e = engine::Engine::Current()) return PullNextCard(e->random());
    // Outside a running game (a tool) a fixed stream keeps the choice repeatable.
    engine::Random fixed(1);
    return PullNextCard(fixed);
}

void TalentCards::PullAllCards() {
    for (int i = 0; i < 1000; ++i) {
        if (!CanPullMoreCards()) return;
        const std::string id = PullNextCard();
        if (id.empty()) return;
        // Recording the card inside the loop is what lets CanPullMoreCards turn false in the end.
        Owned().SetTalentCardId(id, Owned().GetTalentCardLevel(id) + 1);
    }
    if (CanPullMoreCards()) engine::Log::Error("Too many cards pulled????");
}

// Reads the count before the pull raises it, so ask for the price first. After 3 pulls the next
// costs 300 + 100 * 3 = 600 coins.
Cost TalentCards::GetPullCost() {
    return Cost{std::vector<CurrencyCost>{{CurrencyType::Coins, GetCost(cardsPulled().value())}}};
}

int TalentCards::GetCost(int pullIdx) {
    return 300 + 100 * pullIdx;
}

// One section of a price curve: true means the pull lies in this section and the cost is complete,
// false means pullIdx now counts from the start of the next section. With value 100 and count 4,
// pulls 0 and 1 add 100, pulls 2 and 3 add 200, and pull 5 adds 200 and goes on as pull 1.
bool TalentCards::CostIncreaseEveryOtherPull(int& cost, int& pullIdx, int value, int count) {
    const int p = pullIdx;
    const int m = std::min(p / 2, count / 2);
    if (p < count) {
        cost += value * (m + 1);
        return true;
    }
    cost += value * m;
    pullIdx -= count;
    return false;
}

float TalentCards::GetCombinedTalentCardsValues(const std::vector<TalentCardValueId>& perksToCombine,
                                                const std::function<float(float, float)>& modifyValueDelegate,
                                                float defaultValue) {
    float value = defaultValue;
    for (const auto& ref : perksToCombine) {
        float v = 0;
        if (ref.HasTalentCardValue(v)) value = modifyValueDelegate(value, v);
    }
    return value;
}

// A factor below 1 takes its shortfall off the sum: 1.1 and 0.9 give 1.
float TalentCards::GetAddedMultiplierTalentCardValues(const std::vector<TalentCardValueId>& perks) {
    return GetCombinedTalentCardsValues(
        perks, [](float current, float added) { return current + added - 1; }, 1);
}

float TalentCards::GetAddedTalentCardValues(const std::vector<TalentCardValueId>& perks) {
    return GetCombinedTalentCardsValues(
        perks, [](float current, float added) { return current + added; }, 0);
}

std::vector<std::string> TalentCards::talentCardNames() {
    std::vector<std::string> out;
    if (const TalentCards* c = Catalogue())
        for (const auto& card : c->talentCards)
            out.push_back(card.talentCardId);
    return out;
}

std::vector<std::string> TalentCards::talentCardNamesWithRarity() {
    std::vector<std::string> out;
    if (const TalentCards* c = Catalogue())
        for (const auto& card : c->talentCards)
            out.push_back(std::string(RarityName(card.rarity)) + "/" + card.talentCardId);
    return out;
}

std::shared_ptr<const TalentCards> TalentCards::Register(engine::Resources& resources,
                                                         std::shared_ptr<const TalentCards> catalogue) {
    // A catalogue already filed wins over the one passed in, so callers should go on with the
    // returned pointer.
    if (auto filed = resources.LoadAsset<TalentCards>(kAssetPath)) return filed;
    resources.AddAsset<TalentCards>(kAssetPath, std::const_pointer_cast<TalentCards>(catalogue));
    // A catalogue cached from another folder (an earlier game in the same process) is stale.
    ClearInstance();
    return catalogue;
}
