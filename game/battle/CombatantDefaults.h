#pragma once

// Starting values of a soldier's or god's fighting numbers where its record names none. The
// records and the combatants both start from these, so a default is written once.
namespace combatant_defaults {
inline constexpr float kMaxHealth = 3;
inline constexpr float kDamage = 1;
inline constexpr float kMoveSpeed = 2.2f;
inline constexpr float kAttackCooldown = 1.5f;
inline constexpr float kAttackDistance = 0.7f;
inline constexpr float kCooldownJitterPercent = 0.08f;
// Share of the hits on a god that miss, before a god card changes it.
inline constexpr float kGodDodgeChance = 0.1f;
// Flocking pulls against the walk to the target.
inline constexpr float kCohesionWeight = 0.4f;
inline constexpr float kSeparationWeight = 0.6f;
inline constexpr float kAlignmentWeight = 0.4f;
} // namespace combatant_defaults
