#pragma once
#include "engine/core/Resources.h"
#include "game/battle/BattleContent.h"

#include <string_view>

namespace engine {
class Engine;
}

// Sorting layers of the battle's sprites, back to front: the sea, then the island grounds with
// the shadows on them, then the combatants (ordered by height), then what flies above them.
inline constexpr const char* kSeaLayer = "Background";
inline constexpr const char* kGroundLayer = "Ground";
inline constexpr const char* kEffectsLayer = "Foreground";

// The battle's templates in the engine's resource folder, built from the records: soldiers at
// "Units/<class>", gods at "Gods/<god>", arrows, meteorites and effects at "Arrows/",
// "Meteorites/" and "Effects/" plus their names.
namespace UnitTemplates {
// Builds every template of the records; the records' names were checked when they were read.
void Register(engine::Engine& engine, const BattleContent& content);
const engine::Template* Soldier(engine::Engine& engine, Enums::UnitClassType type);
const engine::Template* God(engine::Engine& engine, Enums::GodType type);
const engine::Template* Effect(engine::Engine& engine, std::string_view name);
} // namespace UnitTemplates
