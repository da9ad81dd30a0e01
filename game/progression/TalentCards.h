#pragma once
#include "engine/content/ContentReport.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/data/Cost.h"
#include "game/data/PersistentData.h"
#include "game/foundation/SingletonAsset.h"
#include "game/progression/TalentCardAsset.h"
#include "game/progression/TalentCardRefs.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The talent card catalogue: every card, the order the first pulls follow, and the pulls
// and prices. Read from content/talent_cards.json and filed in the resource folder as
// "TalentCards"; the operations below work on the filed catalogue.
class TalentCards : public SingletonAsset<TalentCards> {
  public:
    static constexpr const char* kFileName = "talent_cards.json";
    static constexpr const char* kAssetPath = "TalentCards";

    // Sorted by rarity (Common first), then by id.
    std::vector<TalentCardAsset> talentCards;
    // The cards the first pulls hand out, in order.
    std::vector<TalentCardId> unlockingOrder;
    // Used by designer tooling only.
    TalentCardId talentCardToAdd;

    // The saved number of pulls made so far.
    static IntData& cardsPulled();

    // The first card with exactly this id, or null.
    static const TalentCardAsset* GetTalentCardAsset(std::string_view talentCardId);
    static int GetTotalTalentCardCount();
    // The cards a pull may still give: owned ones in saved order, then the others (level -1)
    // in catalogue order, each still below its top level.
    static std::vector<TalentCard> GetAvailableSkillsToPull();
    static bool CanPullMoreCards();
    // The id the next pull gives (the fixed order first, then a random available card);
    // counts the pull. The caller records the card.
    static std::string PullNextCard(engine::Random& random);
    // The same with the running game's random stream.
    static std::string PullNextCard();
    // Pulls and records cards until none is left (at most 1000).
    static void PullAllCards();
    // The price of the next pull in coins.
    static Cost GetPullCost();
    // The coins the pull of that zero-based index costs: 300 + 100 per pull before it.
    static int GetCost(int pullIdx);
    // A price step that rises every other pull; no price of the game uses it.
    static bool CostIncreaseEveryOtherPull(int& cost, int& pullIdx, int value, int count);

    // Folds the owned values of the listed references into `defaultValue`, in order; cards not
    // owned are skipped.
    static float GetCombinedTalentCardsValues(const std::vector<TalentCardValueId>& perksToCombine,
                                              const std::function<float(float, float)>& modifyValueDelegate,
                                              float defaultValue);
    // Multipliers add their excess over 1 (1.1 and 1.2 give 1.3); 1 with none owned.
    static float GetAddedMultiplierTalentCardValues(const std::vector<TalentCardValueId>& perks);
    // Owned values summed; 0 with none owned.
    static float GetAddedTalentCardValues(const std::vector<TalentCardValueId>& perks);

    // Ids in catalogue order, and the same as "Rarity/Id", for designer tooling.
    static std::vector<std::string> talentCardNames();
    static std::vector<std::string> talentCardNamesWithRarity();

    // Reads a catalogue; every bad field is reported with its place and a safe value used.
    static std::shared_ptr<TalentCards> Read(const nlohmann::json& doc, std::string_view fileName,
                                             engine::content::ContentReport& report);
    // The same from a file; a missing or broken file is one error and gives no cards.
    static std::shared_ptr<TalentCards> Load(const std::string& path, engine::content::ContentReport& report);
    // Reports every card icon `isSprite` does not know.
    static void CheckIcons(const TalentCards& catalogue,
                           const std::function<bool(const std::string&)>& isSprite,
                           engine::content::ContentReport& report);
    // Files the catalogue in the resource folder (once per folder) and hands back what is filed.
    static std::shared_ptr<const TalentCards> Register(engine::Resources& resources,
                                                       std::shared_ptr<const TalentCards> catalogue);
};
