/*
 * Holds the player's saved values in groups of typed objects, each group built on first use in
 * each thread, and hands out references to them. Reads go through an object's cache and writes go
 * straight to the store, with a callback where one was given. The currency and talent card lists
 * add their own steps: they repair the stored list when the cache is filled, and their changes
 * edit the cached list in place and then assign it back. An edit that is not assigned back never
 * reaches the store.
 */
#include "game/data/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Created on first use and separate for each thread, so subscribing on one thread does not catch
// what is raised on another.
Event<>& PlayerData::OnValueChanged() {
    static thread_local Event<> event;
    return event;
}

namespace {

constexpr IntRange kNotNegative{0, std::numeric_limits<int>::max()};
constexpr FloatRange kNotNegativeFloat{0.0f, std::numeric_limits<float>::max()};

// The quoted names are the store keys without their prefix. Renaming one leaves the old saved
// value behind, and the setting reads as its default again.
struct SettingsValues {
    BoolData soundEnabled{"soundEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    BoolData musicEnabled{"musicEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    BoolData vibrateEnabled{"vibrateEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    // No range is passed here or for textSizePercent, unlike the level values below, so these two
    // keep the default IntRange.
    IntData gameSpeed{"gameSpeed", 1, PlayerData::OnValueChangedGeneric<int>};
    BoolData shakeEnabled{"shakeEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    BoolData flashEnabled{"flashEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    BoolData reduceMotion{"reduceMotion", false, PlayerData::OnValueChangedGeneric<bool>};
    IntData textSizePercent{"textSizePercent", 100, PlayerData::OnValueChangedGeneric<int>};
};

// Must stay per thread: each object caches what it read, and each thread has its own installed
// save. References from the accessors below last as long as the thread that asked for them.
SettingsValues& Settings() {
    static thread_local SettingsValues values;
    return values;
}

struct CurrencyValues {
    // The default is what a save without this key starts from: one container with 750 coins. A
    // stored list that lacks coins is different and counts as 0 coins.
    PlayerData::Currency::CurrencyContainerListData currencyContainers{
        "currencyContainers",
        {PlayerData::Currency::CurrencyContainer{CurrencyType::Coins, 750}},
        PlayerData::OnValueChangedGeneric<std::vector<PlayerData::Currency::CurrencyContainer>>};
};

CurrencyValues& Currency() {
    static thread_local CurrencyValues values;
    return values;
}

struct LevelsValues {
    // The range works both ways: a stored index outside it reads as the nearest valid one, and a
    // write outside it is stored as the nearest.
    IntData selectedLevelIdx{"selectedLevelIdx", 0, PlayerData::OnValueChangedGeneric<int>,
                             PlayerData::Levels::kLevelIdxRange};
    IntData lastPlayedLevelIdx{"lastPlayedLevelIdx", 0, PlayerData::OnValueChangedGeneric<int>,
                               PlayerData::Levels::kLevelIdxRange};
    IntData failedTriesOnLevel{"failedTriesOnLevel", 0, PlayerData::OnValueChangedGeneric<int>, kNotNegative};
    FloatData bestSurvivedTime{"bestSurvivedTime", 0.0f, PlayerData::OnValueChangedGeneric<float>,
                               kNotNegativeFloat};
    FloatData bestAttemptIslandsCompleted{"bestAttemptIslandsCompleted", 0.0f,
                                          PlayerData::OnValueChangedGeneric<float>, kNotNegativeFloat};
    // These three flags are given no callback, so writing them reaches the store but notifies
    // nobody. The same holds for the tutorial flags and the talent cards.
    BoolData isFirstTimeStarting{"isFirstTimeStarting", true};
    BoolData hasLootedTreasure{"hasLootedTreasure", false};
    BoolData hasDiedThisLevel{"hasDiedThisLevel", false};
};

LevelsValues& Levels() {
    static thread_local LevelsValues values;
    return values;
}

struct TutorialsValues {
    // The defaults describe a new player: the prompts are still due, while isFirstWin starts off.
    BoolData shouldSelectIntroCard{"shouldSelectIntroCard", true};
    BoolData isFirstWin{"isFirstWin", false};
    BoolData shouldSelectEnemy{"shouldSelectEnemy", true};
    BoolData shouldArmoryOpen{"shouldArmoryOpen", true};
    BoolData shouldSelectNewGod{"shouldSelectNewGod", true};
    BoolData shouldCardsOpen{"shouldCardsOpen", true};
};

TutorialsValues& Tutorials() {
    static thread_local TutorialsValues values;
    return values;
}

struct TalentCardsValues {
    // The key is spelled like the class but is separate from it; renaming the class must not
    // change this text, or saved cards are no longer found.
    PlayerData::TalentCards::UnlockedUnlockedTalentCardData unlockedTalentCards{
        "UnlockedUnlockedTalentCardData", {}};
};

TalentCardsValues& TalentCards() {
    static thread_local TalentCardsValues values;
    return values;
}

// The index of the container of that currency, appending an empty one when there is none.
size_t ContainerIndex(std::vector<PlayerData::Currency::CurrencyContainer>& list, CurrencyType type) {
    // Returns an index rather than a reference, because push_back may move the elements. The
    // appended container exists only in the list passed in until the caller assigns that list
    // back.
    auto it =
        std::find_if(list.begin(), list.end(), [type](const auto& c) { return c.currencyType == type; });
    if (it != list.end()) return static_cast<size_t>(it - list.begin());
    list.push_back({type, 0});
    return list.size() - 1;
}

} // namespace

// The leading :: selects the per-thread accessor above; a plain Settings here would find
// PlayerData's own Settings. The other groups do the same.
BoolData& PlayerData::Settings::SoundEnabled() {
    return ::Settings().soundEnabled;
}
BoolData& PlayerData::Settings::MusicEnabled() {
    return ::Settings().musicEnabled;
}
BoolData& PlayerData::Settings::VibrateEnabled() {
    return ::Settings().vibrateEnabled;
}
IntData& PlayerData::Settings::GameSpeed() {
    return ::Settings().gameSpeed;
}
BoolData& PlayerData::Settings::ShakeEnabled() {
    return ::Settings().shakeEnabled;
}
BoolData& PlayerData::Settings::FlashEnabled() {
    return ::Settings().flashEnabled;
}
BoolData& PlayerData::Settings::ReduceMotion() {
    return ::Settings().reduceMotion;
}
IntData& PlayerData::Settings::TextSizePercent() {
    return ::Settings().textSizePercent;
}

PlayerData::Currency::CurrencyContainerListData& PlayerData::Currency::CurrencyContainers() {
    return ::Currency().currencyContainers;
}

// A missing container counts as 0, and asking does not add one.
int PlayerData::Currency::GetCurrencyAmount(CurrencyType currencyType) {
    for (const auto& c : CurrencyContainers().value())
        if (c.currencyType == currencyType) return c.amount;
    return 0;
}

void PlayerData::Currency::ModifyCurrencyAmount(CurrencyType currencyType, int amount) {
    // This is the cached list itself, so the change is visible to readers before set_value stores
    // it.
    auto& list = CurrencyContainers().value();
    size_t i = ContainerIndex(list, currencyType);
    // Added in 64 bits so the sum cannot overflow, then clamped: 2,147,483,000 plus 1,000 becomes
    // 2,147,483,647. A negative amount subtracts.
    const int64_t sum = int64_t{list[i].amount} + amount;
    list[i].amount = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // set_value takes its argument by value, so the list is copied before the cache it refers to
    // is overwritten.
    CurrencyContainers().set_value(list);
}

// Runs when the cache is filled, not on each read. The repaired list goes into the cache only; the
// store keeps the old one until the next write, which then also drops the skipped containers for
// good.
std::vector<PlayerData::Currency::CurrencyContainer>
PlayerData::Currency::CurrencyContainerListData::GetValue() {
    auto list = ListData::GetValue();
    // Holds the last problem found, so a list with several faults gives one report that names only
    // that one.
    std::string problem;
    std::vector<CurrencyContainer> kept;
    for (auto c : list) {
        // A currency added to the enumeration must be let through here too, or its containers
        // vanish each time the list is read from the store.
        if (c.currencyType != CurrencyType::Coins) {
            problem =
                "a container of the unknown currency " + std::to_string(static_cast<int>(c.currencyType));
            continue;
        }
        if (c.amount < 0) {
            problem = "an amount of " + std::to_string(c.amount) + ", below 0";
            // The loop works on a copy of the container, so the corrected amount counts only
            // through the push_back below. An amount of -5 is kept as 0.
            c.amount = 0;
        }
        kept.push_back(c);
    }
    if (!problem.empty())
        SaveValueReader::ReportOutOfRange(PlayerDataUtil::StoreKey(dataId()), problem,
                                          "0 for amounts below it and no container of an unknown currency");
    return kept;
}

// Replaces the amount instead of adding to it, creating the container if needed. The store is
// written and the callback runs even when the amount is the same.
void PlayerData::Currency::SetCurrencyAmount(CurrencyType currencyType, int amount) {
    auto& list = CurrencyContainers().value();
    list[ContainerIndex(list, currencyType)].amount = amount;
    CurrencyContainers().set_value(list);
}

IntData& PlayerData::Levels::SelectedLevelIdx() {
    return ::Levels().selectedLevelIdx;
}
IntData& PlayerData::Levels::LastPlayedLevelIdx() {
    return ::Levels().lastPlayedLevelIdx;
}
IntData& PlayerData::Levels::FailedTriesOnLevel() {
    return ::Levels().failedTriesOnLevel;
}
FloatData& PlayerData::Levels::BestSurvivedTime() {
    return ::Levels().bestSurvivedTime;
}
FloatData& PlayerData::Levels::BestAttemptIslandsCompleted() {
    return ::Levels().bestAttemptIslandsCompleted;
}
BoolData& PlayerData::Levels::IsFirstTimeStarting() {
    return ::Levels().isFirstTimeStarting;
}
BoolData& PlayerData::Levels::HasLootedTreasure() {
    return ::Levels().hasLootedTreasure;
}
BoolData& PlayerData::Levels::HasDiedThisLevel() {
    return ::Levels().hasDiedThisLevel;
}

// The accessors return the saved object, not the flag: read it with value() and change it with
// set_value(), which writes to the store at once.
BoolData& PlayerData::Tutorials::ShouldSelectIntroCard() {
    return ::Tutorials().shouldSelectIntroCard;
}
BoolData& PlayerData::Tutorials::IsFirstWin() {
    return ::Tutorials().isFirstWin;
}
BoolData& PlayerData::Tutorials::ShouldSelectEnemy() {
    return ::Tutorials().shouldSelectEnemy;
}
BoolData& PlayerData::Tutorials::ShouldArmoryOpen() {
    return ::Tutorials().shouldArmoryOpen;
}
BoolData& PlayerData::Tutorials::ShouldSelectNewGod() {
    return ::Tutorials().shouldSelectNewGod;
}
BoolData& PlayerData::Tutorials::ShouldCardsOpen() {
    return ::Tutorials().shouldCardsOpen;
}

PlayerData::TalentCards::UnlockedUnlockedTalentCardData& PlayerData::TalentCards::unlockedTalentCards() {
    return ::TalentCards().unlockedTalentCards;
}

// Unlike unknown currencies, a card with a bad level is kept and only its level is moved into
// range. One report covers the whole list and names the last such card.
std::vector<PlayerData::TalentCards::UnlockedTalentCard>
PlayerData::TalentCards::UnlockedUnlockedTalentCardData::GetValue() {
    auto list = ListData::GetValue();
    std::string problem;
    for (auto& card : list) {
        if (kLevelRange.Contains(card.level)) continue;
        problem = "card \"" + card.talentCardId + "\" at level " + std::to_string(card.level) + ", not in " +
                  std::to_string(kLevelRange.min) + " to " + std::to_string(kLevelRange.max);
        card.level = kLevelRange.Nearest(card.level);
    }
    if (!problem.empty())
        SaveValueReader::ReportOutOfRange(PlayerDataUtil::StoreKey(dataId()), problem,
                                          "the nearest valid level");
    return list;
}

// Returns -1 for a card that is not in the list, so callers must test for it before using the
// level.
int PlayerData::TalentCards::UnlockedUnlockedTalentCardData::GetTalentCardLevel(
    std::string_view talentCardId) {
    for (const auto& card : value())
        if (card.talentCardId == talentCardId) return card.level;
    return -1;
}

// Adds the card or raises its level, but never lowers it: with both levels in range, a card at 3
// stays at 3 when given 2 and moves to 5 when given 5.
void PlayerData::TalentCards::UnlockedUnlockedTalentCardData::SetTalentCardId(std::string_view talentCardId,
                                                                              int newLevel) {
    // Limited before the comparison, so a level above the range cannot win the max and be stored.
    newLevel = kLevelRange.Nearest(newLevel);
    auto& list = value();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.talentCardId == talentCardId; });
    if (it == list.end()) {
        list.push_back({std::string(talentCardId), newLevel});
        // push_back may move the elements and invalidate the old iterator, so it is taken again
        // from the new end.
        it = list.end() - 1;
    }
    *it = UnlockedTalentCard{it->talentCardId, std::max(it->level, newLevel)};
    // Writes the whole list back, even when the level did not change.
    set_value(list);
}

bool PlayerData::TalentCards::UnlockedUnlockedTalentCardData::IsTalentCardUnlocked(
    std::string_view talentCardId) {
    // Being in the list is what counts as unlocked; the level plays no part.
    const auto& list = value();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& c) { return c.talentCardId == talentCardId; });
}
