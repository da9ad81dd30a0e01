#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentReport.h"
#include "engine/math/Vector.h"
#include "game/battle/CombatantDefaults.h"
#include "game/data/ContentFolder.h"
#include "game/data/Enums.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// The designer records of the fight, as read from content/units.json.

// What every soldier and god record gives its combatant.
struct CombatantRecord {
    std::string name;
    Enums::UnitClassType unitClass = Enums::UnitClassType::Tank;
    float MaxHealth = combatant_defaults::kMaxHealth;
    float Damage = combatant_defaults::kDamage;
    float MoveSpeed = combatant_defaults::kMoveSpeed;
    float AttackCooldown = combatant_defaults::kAttackCooldown;
    float AttackDistance = combatant_defaults::kAttackDistance;
    float CooldownJitterPercent = combatant_defaults::kCooldownJitterPercent;
    std::string arrow; // archers only
};

struct SoldierRecord : CombatantRecord {
    // Flocking pulls against the walk to the target (see Unit::MoveToward).
    float CohesionWeight = combatant_defaults::kCohesionWeight;
    float SeparationWeight = combatant_defaults::kSeparationWeight;
    float AlignmentWeight = combatant_defaults::kAlignmentWeight;
    int HealsBeforeSpent = 0; // healers: heals of one fight over which the heal fades out; 0 never
    float colliderRadius = 0.35f;
    std::string weapon; // the weapon sprite worn before any upgrade
};

struct GodRecord : CombatantRecord {
    Enums::GodType myType = Enums::GodType::Default;
    float colliderRadius = 0.5f;
    std::string meteorite;
    std::string bodySprite;
};

struct ArrowRecord {
    std::string name;
    std::string sprite;
    float Speed = 10;
    float colliderRadius = 0.25f;
};

struct MeteoriteRecord {
    std::string name;
    std::string sprite;
    float fallSpeedMin = 10, fallSpeedMax = 20;
    int damage = 25;
    float lifetime = 5;
};

struct EffectRecord {
    std::string name;
    float duration = 0.5f;
    int burstCount = 8;
    float startLifetime = 0.5f;
    std::string sprite; // the picture each particle shows
    int poolCount = 0;  // ready copies made when the battle starts (0: made on each play)
};

struct UpgradeLookRecord {
    Enums::GodType god = Enums::GodType::Default;
    std::vector<std::string> helmets, tankWeapons, archerWeapons, healerWeapons;
    std::string tankArmour, archerArmour, healerArmour;
};

struct IslandRecord {
    engine::Vector2 Radius{7, 5};
    engine::Vector2 g1{0, -4};
    engine::Vector2 g2{0, 4};
    // Ground pictures a generated island picks from, and the start island's own.
    std::vector<std::string> grounds;
    std::string startGround;
    // The walking half-axes the ground pictures are drawn for: a ground is scaled by
    // Radius / groundWalkRadius so its grass holds the island's ellipse.
    engine::Vector2 groundWalkRadius{3, 3};
};

struct BattleContent {
    std::vector<SoldierRecord> soldiers;
    std::vector<GodRecord> gods;
    std::vector<ArrowRecord> arrows;
    std::vector<MeteoriteRecord> meteorites;
    std::vector<EffectRecord> effects;
    std::vector<UpgradeLookRecord> upgradeLooks;
    // Body sprites by soldier class (tank, archer, healer), one list per side.
    std::vector<std::string> playerBody, enemyBody;
    engine::Vector3 meteoriteOffset{0, 12, 0};
    // What a talent critical strike of the player's side multiplies its damage by.
    float talentCritMultiplier = 2;
    IslandRecord island;
    // The animator controllers of soldiers and gods (none when missing: no animations).
    std::shared_ptr<const engine::AnimatorController> soldierAnimator, godAnimator;
    // Soldier classes whose strike looks different (none: they use the soldiers' controller).
    std::shared_ptr<const engine::AnimatorController> archerAnimator, healerAnimator;
    // The islands' animator controller (none: islands stand still).
    std::shared_ptr<const engine::AnimatorController> islandAnimator;
    // Problems found while reading, each also logged.
    std::vector<std::string> warnings;

    const SoldierRecord* FindSoldier(Enums::UnitClassType type) const;
    const GodRecord* FindGod(Enums::GodType type) const;
    // The controller a soldier of this class plays.
    const std::shared_ptr<const engine::AnimatorController>&
    SoldierAnimatorFor(Enums::UnitClassType type) const;
};

// Reads the battle records; a bad field is one warning naming file and field, and the record's
// declared default takes its place. Every line also goes to `report` when given.
BattleContent ParseBattleContent(const nlohmann::json& doc, std::string_view fileName,
                                 engine::content::ContentReport* report = nullptr);
// Reads units.json from a content folder; a missing or unreadable file is one error and gives
// no records.
BattleContent LoadBattleContent(const std::string& contentDir,
                                engine::content::ContentReport* report = nullptr);
