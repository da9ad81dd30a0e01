#pragma once
#include "engine/core/Engine.h"

#include <cstdint>
#include <memory>
#include <string>

struct GameContent;

// Sets up the info bars' odds for a run: `mode` "simulated", "estimate", or "" for the saved
// setting. The simulated fights get worker threads (and heaps) of their own.
void InstallRunOdds(engine::Engine& engine, const std::string& mode, uint64_t seed,
                    const std::shared_ptr<const GameContent>& game);
