/*
 * Finds damaged saved values by making the game's own values read themselves. The results are
 * thrown away; what counts is the report that a bad read leaves in SaveStore, whose keys are
 * gathered at the end. All of this must happen on one thread with one store installed, because the
 * reports are kept per thread and are cleared whenever a store is installed or put back.
 */
#include "game/data/SaveCheck.h"

#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"

namespace {

// The pull count of the talent cards, read with the same key and default as its owner uses.
IntData& TalentCardsPulled() {
    static IntData value{"talentCardsPulledCount", 0, {}, PlayerData::TalentCards::kPulledCountRange};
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
    // An empty function is skipped. This runs before the reported keys are gathered, so bad values
    // found by it are listed too.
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

    // A value reported (this run) whose stored form still sits under its key, as kept aside.
    auto& store = SaveStore::Get();
    std::vector<std::string> unusable;
    for (const auto& key : SaveStore::ReportedKeys()) {
        // A key that is gone, or whose value no longer equals its ".corrupt" copy because it was
        // written again, is left out.
        auto stored = store.Lookup(key);
        if (stored && store.Lookup(key + ".corrupt") == stored) unusable.push_back(key);
    }
    return unusable;
}
