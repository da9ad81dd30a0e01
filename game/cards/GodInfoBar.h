#pragma once
#include "engine/content/ContentReport.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/RewardElement.h"
#include "game/data/Enums.h"

#include <array>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Resources;
struct Template;
class Transform;
} // namespace engine

class Island;
class SimulatedOdds;

// The syllables and flag pictures of made-up opponent names, read from content/infobar.json.
struct InfoBarNames {
    std::vector<std::string> namePrefixes, nameSuffixes;
    std::vector<std::string> flagSprites, robotFlagSprites;

    // Reads and checks the names; bad entries are reported and left out.
    static InfoBarNames Read(const nlohmann::json& doc, std::string_view fileName,
                             engine::content::ContentReport& report);
    // The same from a file; a missing or broken file is one error and gives no names.
    static InfoBarNames Load(const std::string& path, engine::content::ContentReport* report = nullptr);
    // Files names read earlier in the resource folder (once) and hands back what is filed.
    static std::shared_ptr<const InfoBarNames> Register(engine::Resources& resources,
                                                        std::shared_ptr<const InfoBarNames> names);
    // Loads <contentDir>/infobar.json into the resource folder (once) and hands it back.
    static std::shared_ptr<const InfoBarNames> Register(engine::Resources& resources,
                                                        const std::string& contentDir);
    // The names registered earlier, or none.
    static std::shared_ptr<const InfoBarNames> Find(const engine::Resources& resources);
};

// The bar above an enemy island: its god, a made-up opponent, the player's chance to win and
// the island's reward row. Every showing redraws the opponent and the rewards.
class GodInfoBar : public engine::Component {
  public:
    engine::Ref<engine::Text> winChanceText, infoTitle, playerName;
    engine::Ref<engine::Image> infoBarTop, playerFlag;
    // Top pictures by god type - 1.
    std::vector<engine::SpritePtr> barTopSprites;
    std::vector<engine::SpritePtr> flagIcons, robotFlagIcons;
    engine::Ref<engine::Transform> rewardsParent;
    const engine::Template* rewardBlueprint = nullptr;
    // The island's reward row, read by the island when it is won.
    std::vector<engine::Ref<RewardElement>> myRewards;
    int currentWinChance = 0;
    engine::RoutineHandle winChanceRoutine;
    engine::Vector3 originalScale{1, 1, 1};
    engine::Ref<Island> myIsland;
    std::array<std::string, 6> godTitles{"God of War",    "God of Magic",      "God of Shadows",
                                         "God of Nature", "God of Protection", "God of Blood"};
    std::vector<std::string> namePrefixes, nameSuffixes;

    static constexpr engine::Color Red{1, 0, 0, 1};
    static constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color Green{0, 1, 0, 1};

    void Awake() override;
    void OnEnable() override;
    // Counts to the simulated figure once its fights are fought.
    void Update() override;

    // Recomputes and shows the chance, the god's title and top picture.
    void SetupInfoBar();
    // Draws a new opponent name and flag.
    void SetupPlayerInfo();
    // Replaces the reward row with as many rewards as the chance calls for.
    void SetupRewards();
    // Shows a chance in percent, coloured by band.
    void UpdateWinChanceText(int value);
    // Recomputes the chance and counts the shown value towards it (amount is not used).
    void ChangeWinChance(int amount);
    // Counts the shown chance from `from` to `to` over `totalDuration` while the text swells.
    engine::Routine AnimateWinChance(int from, int to, float totalDuration);
    // The chance the bar settles on: with simulated odds on, waits for the fights still being
    // fought (the figure then no longer depends on how fast the machine is).
    int FinalWinChance();
    // Whether the simulated figure is still being worked out.
    bool SimulationPending() const { return static_cast<bool>(odds_); }
    // Grants the first three rewards one after another, then runs aComplete.
    void GiveIslandRewards(std::function<void()> aComplete);

    // The title of a god type ("Unknown God" for any other value).
    std::string TitleOf(Enums::GodType type) const;
    // A win fraction as whole percent, halves to the even neighbour.
    static int ToPercent(float fraction);
    // The colour a chance in percent is shown in.
    static engine::Color ColorFor(int value);
    // The info bar of an island (its infoBar object or below, inactive included), or none.
    static GodInfoBar* Of(const Island& island);

    // World units a bar leans from its island's middle towards the island the army stands on.
    static constexpr float kLean = 3.2f;

  private:
    // Shifts the bar sideways towards the island the army stands on.
    void LeanTowardsCurrentIsland();
    // The chance recomputed now, or nothing without an island, a current island or a god.
    std::optional<int> ComputeChance(bool warn);
    void GrantFrom(size_t index, std::function<void()> aComplete);
    // Starts fighting the coming fight over in the background, when the odds are simulated.
    void StartSimulation();
    // The same for a changed army; false (nothing started) with the estimate on.
    bool StartSimulationIfOn(int formula);
    // Counts the shown value to `target` (at once while hidden) and keeps it as the chance.
    void CountTo(int target);
    // Takes the simulated figure of the finished fights.
    void TakeSimulated();
    std::shared_ptr<SimulatedOdds> odds_;
    // Jobs given up for a newer one: kept until their workers have stopped, so dropping them
    // never holds a frame.
    std::vector<std::shared_ptr<SimulatedOdds>> retired_;
    // Gives up the job under way, if any.
    void RetireOdds();
    int oddsRequests_ = 0;
    int oddsFormula_ = 0;
    int oddsStartFrame_ = 0;
    int oddsStartMicros_ = 0; // what starting the job took on this thread
    // The player's combatants in the fight last handed to the workers; -1 with the estimate on.
    int oddsArmy_ = -1;
    // The player's living combatants on the island the army stands on now.
    int PlayerArmyNow() const;
    // The value on screen, which lags currentWinChance while counting.
    int shownWinChance_ = 0;
};

// Builds an island's info bar (a world-space canvas child of the island, hidden until shown)
// and hooks it up as the island's infoBar.
GodInfoBar& BuildGodInfoBar(engine::Engine& engine, Island& island, const InfoBarNames& names);
