#pragma once
#include "engine/store/JsonRecord.h"
#include "game/data/CurrencyType.h"
#include "game/data/Event.h"
#include "game/data/PersistentData.h"

#include <string>
#include <string_view>

// The catalogue of the player's saved values, reached by group and name, for example
// PlayerData::Levels::SelectedLevelIdx().value(). Each group's values are made the first time
// one of them is touched and live for the run.
class PlayerData {
  public:
    // Raised, without arguments, by every write of a value built with OnValueChangedGeneric.
    static Event<>& OnValueChanged();
    // The change callback of the values whose writes raise OnValueChanged.
    template <class T> static void OnValueChangedGeneric(const T&) {
        if (OnValueChanged().hasSubscribers()) OnValueChanged().Invoke();
    }

    // Sound, music and vibration switches, the switches of the strong effects and the text size.
    class Settings {
      public:
        static BoolData& SoundEnabled();
        static BoolData& MusicEnabled();
        static BoolData& VibrateEnabled();
        // The battle speed of the in-game panel: 1, 2 or 4 game frames per shown frame.
        static IntData& GameSpeed();
        // Camera shakes move the camera.
        static BoolData& ShakeEnabled();
        // Colour flashes on combatants and the screen's vignette show.
        static BoolData& FlashEnabled();
        // No hit stop or slow motion.
        static BoolData& ReduceMotion();
        // Text size in percent of the designed size: 100, 125 or 150.
        static IntData& TextSizePercent();
    };

    // The player's money.
    class Currency {
      public:
        // The amount held of one currency.
        struct CurrencyContainer {
            CurrencyType currencyType = CurrencyType::Coins;
            int amount = 0;
            static constexpr auto JsonFields() {
                return std::tuple{engine::JsonField("currencyType", &CurrencyContainer::currencyType),
                                  engine::JsonField("amount", &CurrencyContainer::amount)};
            }
            bool operator==(const CurrencyContainer&) const = default;
        };
        // The saved list of currency amounts. A stored amount below 0 reads as 0, and a
        // container of a currency the game does not know is left out; either is reported.
        class CurrencyContainerListData : public ListData<CurrencyContainer> {
          public:
            using ListData::ListData;
            std::vector<CurrencyContainer> GetValue() override;
        };

        static CurrencyContainerListData& CurrencyContainers();
        // The amount of the first container of that currency; 0 when there is none.
        static int GetCurrencyAmount(CurrencyType currencyType);
        // Adds `amount` (which may be negative; callers that spend check affordability first) and
        // saves. The sum saturates at the int limits instead of wrapping.
        static void ModifyCurrencyAmount(CurrencyType currencyType, int amount);
        // Replaces the amount and saves.
        static void SetCurrencyAmount(CurrencyType currencyType, int amount);
    };

    // Level progress.
    class Levels {
      public:
        // The level indices a save may hold: the strip of level cards is built up to the
        // selected one, so the count is bounded.
        static constexpr IntRange kLevelIdxRange{0, 9999};
        static IntData& SelectedLevelIdx();
        static IntData& LastPlayedLevelIdx();
        static IntData& FailedTriesOnLevel();
        static FloatData& BestSurvivedTime();
        static FloatData& BestAttemptIslandsCompleted();
        static BoolData& IsFirstTimeStarting();
        static BoolData& HasLootedTreasure();
        static BoolData& HasDiedThisLevel();
    };

    // Which tutorial steps are still to come.
    class Tutorials {
      public:
        static BoolData& ShouldSelectIntroCard();
        static BoolData& IsFirstWin();
        static BoolData& ShouldSelectEnemy();
        static BoolData& ShouldArmoryOpen();
        static BoolData& ShouldSelectNewGod();
        static BoolData& ShouldCardsOpen();
    };

    // The talent cards the player owns.
    class TalentCards {
      public:
        // One owned talent card and its level.
        struct UnlockedTalentCard {
            std::string talentCardId;
            int level = 0;
            static constexpr auto JsonFields() {
                return std::tuple{engine::JsonField("talentCardId", &UnlockedTalentCard::talentCardId),
                                  engine::JsonField("level", &UnlockedTalentCard::level)};
            }
            bool operator==(const UnlockedTalentCard&) const = default;
        };
        // The levels a saved card may have.
        static constexpr IntRange kLevelRange{0, 1000};
        // How many draws a save may count: the next draw's price stays within an int.
        static constexpr IntRange kPulledCountRange{0, 10'000'000};

        // The saved list of owned talent cards, with its lookups. A stored level outside
        // kLevelRange reads as the nearest valid one, reported.
        class UnlockedUnlockedTalentCardData : public ListData<UnlockedTalentCard> {
          public:
            using ListData::ListData;
            std::vector<UnlockedTalentCard> GetValue() override;
            // The level of the card (exact, case-sensitive id); -1 when it is not owned.
            int GetTalentCardLevel(std::string_view talentCardId);
            // Records the card as owned with at least `newLevel` (a level never goes down) and saves.
            void SetTalentCardId(std::string_view talentCardId, int newLevel);
            // Whether the card is owned, whatever its level.
            bool IsTalentCardUnlocked(std::string_view talentCardId);
        };

        static UnlockedUnlockedTalentCardData& unlockedTalentCards();
    };
};
