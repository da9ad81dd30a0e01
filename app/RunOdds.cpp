#include "app/RunOdds.h"

#include "game/battle/SimulatedOdds.h"
#include "game/scenes/GameContent.h"

#include <malloc.h>

namespace {
constexpr int kWindowOddsThreads = 2;
} // namespace

void InstallRunOdds(engine::Engine& engine, const std::string& mode, uint64_t seed,
                    const std::shared_ptr<const GameContent>& game) {
    OddsOptions odds;
    odds.fromSetting = !OddsOptions::ParseMode(mode, odds.simulated);
    // In a window the fights run behind the play: two at a time hold half the memory of four
    // live fight engines (some 3 MB each); on one core they are done as soon, on more in at most
    // twice the time.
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
