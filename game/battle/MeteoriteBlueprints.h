#pragma once
#include "engine/core/Resources.h"
#include "engine/math/Vector.h"
#include "game/data/Enums.h"

#include <vector>

// The meteorite of each god's strike (indexed by god type) and where it starts relative to the
// island it falls on. Registered as a resource record at "Battle/Meteorites".
struct MeteoriteBlueprints {
    static constexpr const char* kPath = "Battle/Meteorites";
    std::vector<const engine::Template*> meteoriteBlueprint =
        std::vector<const engine::Template*>(Enums::kGodTypeCount);
    engine::Vector3 meteoriteOffset{0, 12, 0};
};
