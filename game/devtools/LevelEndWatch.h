#pragma once
#include "engine/core/Engine.h"

#include <cstdint>
#include <optional>
#include <string>

// Sees a level end: the frame its victory or defeat popup opens. The fight is frozen from then
// until the result is claimed, so the combat state taken then is the one a report gives.
class LevelEndWatch {
  public:
    struct End {
        int level = 0;      // 1-based, as the level strip counts
        std::string result; // "victory" or "defeat"
        uint64_t stateHash = 0;
    };
    // Call after every frame: the level that ended in it, if one did.
    std::optional<End> AfterFrame(engine::Engine& engine);

  private:
    bool open_ = false;
};
