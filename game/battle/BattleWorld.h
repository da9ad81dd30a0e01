#pragma once
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/TalentBonuses.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/Enums.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameManager;
class UnitManager;
class Island;

// The pieces of a scene the fight needs: the level controller, the unit manager, the effect
// container and one island to fight on. The game scene builds the same pieces among others.
struct BattleWorld {
    GameManager* gameManager = nullptr;
    UnitManager* unitManager = nullptr;
    Island* island = nullptr;
};

// The sea under everything: the sea picture repeated over `size` world units around `centre`.
engine::SpriteRenderer& BuildSea(engine::Engine& engine, engine::Vector3 centre, engine::Vector2 size);

// Registers the templates and builds the managers and one island (current and start island).
BattleWorld BuildBattleWorld(engine::Engine& engine, const BattleContent& content);
// One island from its record, at `position`; with a controller its ground picture idles by it.
Island& BuildIsland(engine::Engine& engine, const IslandRecord& record, engine::Vector3 position,
                    engine::Transform* parent = nullptr,
                    std::shared_ptr<const engine::AnimatorController> animator = nullptr);

// One side of a lab fight: head counts per class and its god (Default for none).
struct ArmySpec {
    int tanks = 0, archers = 0, healers = 0;
    Enums::GodType god = Enums::GodType::Default;
    // Reads "T,A,H,G"; gives nothing for a malformed text.
    static std::optional<ArmySpec> Parse(const std::string& text);
};

// How a lab fight ended.
struct FightResult {
    enum class Winner { Player, Enemy, Timeout };
    Winner winner = Winner::Timeout;
    int playerSurvivors = 0, enemySurvivors = 0;
    float gameSeconds = 0; // from the start of the fight
    float estimate = 0;    // the win chance estimate of the two armies as they stood
};

// Lines both armies up on one island (the enemy as it waits for an attacker, the player's as
// on arrival), starts the fight and runs it until one side has nobody left on the island or
// the time limit passes. Both sides gone at once counts for the player. The player's side
// fights with `playerTalents`, as a level would with those talent cards.
class FightLab {
  public:
    // Without a platform it runs headless (1/30 s frames).
    FightLab(const BattleContent& content, ArmySpec player, ArmySpec enemy, uint64_t seed,
             TalentBonuses playerTalents = {}, std::unique_ptr<engine::Platform> platform = nullptr);
    ~FightLab();
    FightLab(const FightLab&) = delete;
    FightLab& operator=(const FightLab&) = delete;

    // Spawns, forms up and starts the fight; true once it has started.
    bool Prepare();
    // Runs frames until the fight ends or `timeLimit` game seconds have passed since its start.
    FightResult Run(float timeLimit = 600);

    engine::Engine& engine() { return *engine_; }
    const BattleWorld& world() const { return world_; }

    // Runs once both sides have spawned, before they form up: a fight copied from a level
    // gives its combatants their numbers here.
    std::function<void(Island&)> onSpawned;

  private:
    std::unique_ptr<engine::Engine> engine_;
    BattleWorld world_;
    ArmySpec player_, enemy_;
    float startTime_ = 0;
    float estimate_ = 0;
    bool started_ = false;
};
