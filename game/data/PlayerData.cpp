#include "game/data/PlayerData.h"

#include <algorithm>

Event<>& PlayerData::OnValueChanged() {
    static thread_local Event<> event;
    return event;
}

namespace {

struct SettingsValues {
    BoolData soundEnabled{"soundEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    BoolData musicEnabled{"musicEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
    BoolData vibrateEnabled{"vibrateEnabled", true, PlayerData::OnValueChangedGeneric<bool>};
};

SettingsValues& Settings() {
    static thread_local SettingsValues values;
    return values;
}

struct CurrencyValues {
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
    IntData selectedLevelIdx{"selectedLevelIdx", 0, PlayerData::OnValueChangedGeneric<int>};
    IntData lastPlayedLevelIdx{"lastPlayedLevelIdx", 0, PlayerData::OnValueChangedGeneric<int>};
    IntData failedTriesOnLevel{"failedTriesOnLevel", 0, PlayerData::OnValueChangedGeneric<int>};
    FloatData bestSurvivedTime{"bestSurvivedTime", 0.0f, PlayerData::OnValueChangedGeneric<float>};
    FloatData bestAttemptIslandsCompleted{"bestAttemptIslandsCompleted", 0.0f,
                                          PlayerData::OnValueChangedGeneric<float>};
    BoolData isFirstTimeStarting{"isFirstTimeStarting", true};
    BoolData hasLootedTreasure{"hasLootedTreasure", false};
    BoolData hasDiedThisLevel{"hasDiedThisLevel", false};
};

LevelsValues& Levels() {
    static thread_local LevelsValues values;
    return values;
}

struct TutorialsValues {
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
    PlayerData::TalentCards::UnlockedUnlockedTalentCardData unlockedTalentCards{
        "UnlockedUnlockedTalentCardData", {}};
};

TalentCardsValues& TalentCards() {
    static thread_local TalentCardsValues values;
    return values;
}

// The index of the container of that currency, appending an empty one when there is none.
size_t ContainerIndex(std::vector<PlayerData::Currency::CurrencyContainer>& list, CurrencyType type) {
    auto it =
        std::find_if(list.begin(), list.end(), [type](const auto& c) { return c.currencyType == type; });
    if (it != list.end()) return static_cast<size_t>(it - list.begin());
    list.push_back({type, 0});
    return list.size() - 1;
}

} // namespace

BoolData& PlayerData::Settings::SoundEnabled() {
    return ::Settings().soundEnabled;
}
BoolData& PlayerData::Settings::MusicEnabled() {
    return ::Settings().musicEnabled;
}
BoolData& PlayerData::Settings::VibrateEnabled() {
    return ::Settings().vibrateEnabled;
}

PlayerData::Currency::CurrencyContainerListData& PlayerData::Currency::CurrencyContainers() {
    return ::Currency().currencyContainers;
}

int PlayerData::Currency::GetCurrencyAmount(CurrencyType currencyType) {
    for (const auto& c : CurrencyContainers().value())
        if (c.currencyType == currencyType) return c.amount;
    return 0;
}

void PlayerData::Currency::ModifyCurrencyAmount(CurrencyType currencyType, int amount) {
    auto& list = CurrencyContainers().value();
    size_t i = ContainerIndex(list, currencyType);
    // Wraps like the saved 32-bit value would rather than overflowing.
    list[i].amount = static_cast<int>(static_cast<unsigned>(list[i].amount) + static_cast<unsigned>(amount));
    CurrencyContainers().set_value(list);
}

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

int PlayerData::TalentCards::UnlockedUnlockedTalentCardData::GetTalentCardLevel(
    std::string_view talentCardId) {
    for (const auto& card : value())
        if (card.talentCardId == talentCardId) return card.level;
    return -1;
}

void PlayerData::TalentCards::UnlockedUnlockedTalentCardData::SetTalentCardId(std::string_view talentCardId,
                                                                              int newLevel) {
    auto& list = value();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.talentCardId == talentCardId; });
    if (it == list.end()) {
        list.push_back({std::string(talentCardId), newLevel});
        it = list.end() - 1;
    }
    *it = UnlockedTalentCard{it->talentCardId, std::max(it->level, newLevel)};
    set_value(list);
}

bool PlayerData::TalentCards::UnlockedUnlockedTalentCardData::IsTalentCardUnlocked(
    std::string_view talentCardId) {
    const auto& list = value();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& c) { return c.talentCardId == talentCardId; });
}
