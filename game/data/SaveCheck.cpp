#include "game/data/SaveCheck.h"

#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"

#include <algorithm>

namespace {

// The pull count of the talent cards, read with the same key and default as its owner uses.
IntData& TalentCardsPulled() {
    static IntData value{"talentCardsPulledCount", 0};
    return value;
}

} // namespace

std::vector<std::string> ReadEverySavedValue(const std::function<void()>& readScreenValues) {
    using P = PlayerData;
    for (BoolData* b :
         {&P::Settings::SoundEnabled(), &P::Settings::MusicEnabled(), &P::Settings::VibrateEnabled(),
          &P::Settings::ShakeEnabled(), &P::Settings::FlashEnabled(), &P::Settings::ReduceMotion(),
          &P::Levels::IsFirstTimeStarting(), &P::Levels::HasLootedTreasure(), &P::Levels::HasDiedThisLevel(),
          &P::Tutorials::ShouldSelectIntroCard(), &P::Tutorials::IsFirstWin(),
          &P::Tutorials::ShouldSelectEnemy(), &P::Tutorials::ShouldArmoryOpen(),
          &P::Tutorials::ShouldSelectNewGod(), &P::Tutorials::ShouldCardsOpen()})
        b->value();
    for (IntData* i :
         {&P::Levels::SelectedLevelIdx(), &P::Levels::LastPlayedLevelIdx(), &P::Levels::FailedTriesOnLevel(),
          &TalentCardsPulled(), &P::Settings::GameSpeed(), &P::Settings::TextSizePercent()})
        i->value();
    P::Levels::BestSurvivedTime().value();
    P::Levels::BestAttemptIslandsCompleted().value();
    P::Currency::CurrencyContainers().value();
    P::TalentCards::unlockedTalentCards().value();
    if (readScreenValues) readScreenValues();
    GameData::UnlockedGodsMask();
    GameData::CurrentSelectedGod();
    GameData::CurrentKilledGod();
    GameData::CurrentIslandIndex();
    GameData::CurrentHealth();
    GameData::MaxHealth();
    GameData::EnemyHealthBoostPerWin();
    GameData::CrownAmount();
    GameData::PendingCrownsToGrant();

    // A text read just now as unreadable still sits under its key, and a copy under ".corrupt".
    auto& store = SaveStore::Get();
    std::vector<std::string> unreadable;
    const std::string suffix = ".corrupt";
    for (const auto& e : store.Entries()) {
        if (e.key.size() <= suffix.size() || !e.key.ends_with(suffix)) continue;
        std::string key = e.key.substr(0, e.key.size() - suffix.size());
        if (store.TypeOf(key) == engine::StoreType::String && store.GetString(key) == e.value)
            unreadable.push_back(key);
    }
    std::sort(unreadable.begin(), unreadable.end());
    return unreadable;
}
