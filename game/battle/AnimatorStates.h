#pragma once
#include <array>
#include <string_view>

// The animator states the battle's code plays by name. The content check asks each animator of
// units.json for these very names, so a state the code plays cannot go missing unnoticed.
namespace animator_states {
inline constexpr const char* Spawn = "Spawn";
inline constexpr const char* Walk = "Walk";
inline constexpr const char* Idle = "Idle";
inline constexpr const char* Jump = "Jump";
inline constexpr const char* Land = "Land";
inline constexpr const char* Attack = "Attack";
// Gods only: the stance while a god card empowers them.
inline constexpr const char* Buff = "Buff";
inline constexpr const char* IslandIdle = "Island_Idle";
inline constexpr const char* IslandAppear = "Island_Appear";

inline constexpr std::array<std::string_view, 6> kSoldier{Spawn, Walk, Idle, Jump, Land, Attack};
inline constexpr std::array<std::string_view, 7> kGod{Spawn, Walk, Idle, Jump, Land, Attack, Buff};
inline constexpr std::array<std::string_view, 2> kIsland{IslandIdle, IslandAppear};
} // namespace animator_states
