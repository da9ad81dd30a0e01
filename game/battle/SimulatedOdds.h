#pragma once
#include "game/battle/FightSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Resources;
}
struct BattleContent;

// How the island info bars find their chance to win: the quick estimate from head counts, or
// the coming fight fought many times over in the background.
struct OddsOptions {
    bool simulated = true;
    // Follow the saved setting instead of `simulated` (no --odds on the command line).
    bool fromSetting = false;
    // Fights per island: 50 put the figure within 0.02 of the true chance on average (pantheon
    // lab calibrate), and keep it ready in about a second with all workers on one core.
    int fights = 50;
    // Worker threads per island.
    int threads = 4;
    // Mixed into every simulated fight's seed; the game's own random stream is never drawn from.
    uint64_t seed = 1;
    std::shared_ptr<const BattleContent> content;

    // Files the options in the resource folder, where the info bars look for them.
    static void Install(engine::Resources& resources, OddsOptions options);
    // The options filed, or none (the bars then show the estimate).
    static std::shared_ptr<const OddsOptions> Find(const engine::Resources& resources);
    // Whether the bars fight it out now.
    bool SimulatedNow() const;
    // Reads "simulated" or "estimate"; false for anything else.
    static bool ParseMode(const std::string& text, bool& simulated);
};

// The seed of simulated fight `index` of a fight seeded `seed`; kept apart from the seeds the lab
// and the calibration's reference fights use.
uint64_t SimulatedFightSeed(uint64_t seed, int index);

// One fight fought `fights` times on worker threads, each on its own engine, seeded from
// `seed`. The figure does not depend on how the fights are spread over the threads. Dropping
// the job stops its threads after the fight each is in.
class SimulatedOdds {
  public:
    SimulatedOdds(std::shared_ptr<const BattleContent> content, FightSnapshot fight, uint64_t seed,
                  int fights, int threads);
    ~SimulatedOdds();
    SimulatedOdds(const SimulatedOdds&) = delete;
    SimulatedOdds& operator=(const SimulatedOdds&) = delete;

    // Whether every fight has been fought.
    bool ready() const { return done_.load() == fights_; }
    // Asks the workers to stop after the fight each is in.
    void Cancel() { cancel_ = true; }
    // Whether every worker has stopped (dropping the job then waits for nothing).
    bool stopped() const { return running_.load() == 0; }
    // Blocks until ready, then gives the share of fights the player won.
    float Wait();
    // The share won; only meaningful once ready.
    float chance() const;
    int fights() const { return fights_; }
    // Wall seconds from the start until the last fight ended (0 until ready).
    double wallSeconds() const { return wallSeconds_.load(); }

    // Fights one simulated fight now, on the calling thread: true when the player won (a fight
    // where both sides fall at once counts for the player, a timeout against).
    static bool FightOnce(const BattleContent& content, const FightSnapshot& fight, uint64_t seed);

  private:
    void Work();

    std::shared_ptr<const BattleContent> content_;
    FightSnapshot fight_;
    uint64_t seed_;
    int fights_;
    std::atomic<int> next_{0}, done_{0}, wins_{0}, running_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<double> wallSeconds_{0};
    double startWall_ = 0;
    std::vector<std::jthread> threads_;
};
