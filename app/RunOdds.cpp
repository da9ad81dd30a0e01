#include "app/RunOdds.h"

#include "game/battle/SimulatedOdds.h"
#include "game/scenes/GameContent.h"

#include <malloc.h>

namespace {
constexpr int kWindowOddsThreads = 1;
} // namespace

void InstallRunOdds(engine::Engine& engine, const std::string& mode, uint64_t seed,
                    const std::shared_ptr<const GameContent>& game) {
    OddsOptions odds;
    odds.fromSetting = !OddsOptions::ParseMode(mode, odds.simulated);
    // In a window the fights run behind the play, one at a time: each live fight engine holds
    // some 3 MB, and one worker has an island's chances ready in about a second.
    if (!engine.platform().IsHeadless()) odds.threads = kWindowOddsThreads;
    // The simulated fights build whole engines: on the one shared heap main sets up, their
    // threads would mostly wait for each other. Each gets a heap of its own.
    if (odds.simulated || odds.fromSetting) {
        mallopt(M_ARENA_MAX, 1 + odds.threads);
        odds.workers = std::make_shared<OddsWorkers>(odds.threads);
    }
    odds.seed = seed;
    odds.content = game ? game->battle : nullptr;
    OddsOptions::Install(engine.resources(), std::move(odds));
}
