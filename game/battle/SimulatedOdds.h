#pragma once
#include "game/battle/FightSnapshot.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Resources;
}
struct BattleContent;
class OddsWorkers;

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
    // Threads kept for the whole run, so showing a bar starts none; without them each job
    // starts its own.
    std::shared_ptr<OddsWorkers> workers;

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

// Worker threads that fight the jobs handed to them, oldest job first, several threads on one
// job at a time. They run below the game's own thread, so where they share a core the game's
// frames come first. Dropping them waits for the fight each is in.
class OddsWorkers {
  public:
    explicit OddsWorkers(int threads);
    ~OddsWorkers();
    OddsWorkers(const OddsWorkers&) = delete;
    OddsWorkers& operator=(const OddsWorkers&) = delete;

    // `step` fights one fight of a job; false once the job has none left (or is given up).
    void Add(std::function<bool()> step);

  private:
    void Run();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<std::function<bool()>>> jobs_;
    bool stop_ = false;
    std::vector<std::jthread> threads_;
};

// One fight fought `fights` times on worker threads, each on its own engine, seeded from
// `seed`: on the workers given, else on `threads` threads of its own. The figure does not
// depend on how the fights are spread over the threads. Dropping the job gives it up; its own
// threads are then waited for (the fight each is in), the shared workers are not.
class SimulatedOdds {
  public:
    SimulatedOdds(std::shared_ptr<const BattleContent> content, FightSnapshot fight, uint64_t seed,
                  int fights, int threads, std::shared_ptr<OddsWorkers> workers = nullptr);
    ~SimulatedOdds();
    SimulatedOdds(const SimulatedOdds&) = delete;
    SimulatedOdds& operator=(const SimulatedOdds&) = delete;

    // Whether every fight has been fought.
    bool ready() const { return state_->done.load() == state_->fights; }
    // Asks the workers to stop after the fight each is in.
    void Cancel() { state_->cancel = true; }
    // Whether no worker is fighting one of its fights any more (given up or finished).
    bool stopped() const { return (state_->cancel || ready()) && state_->inFlight.load() == 0; }
    // Blocks until ready, then gives the share of fights the player won.
    float Wait();
    // The share won; only meaningful once ready.
    float chance() const;
    int fights() const { return state_->fights; }
    // Wall seconds from the start until the last fight ended (0 until ready).
    double wallSeconds() const { return state_->wallSeconds.load(); }

    // Fights one simulated fight now, on the calling thread: true when the player won (a fight
    // where both sides fall at once counts for the player, a timeout against).
    static bool FightOnce(const BattleContent& content, const FightSnapshot& fight, uint64_t seed);

  private:
    // What the workers share with the job; it outlives a job dropped while they fight.
    struct State {
        std::shared_ptr<const BattleContent> content;
        FightSnapshot fight;
        uint64_t seed = 0;
        int fights = 0;
        std::atomic<int> next{0}, done{0}, wins{0}, inFlight{0};
        std::atomic<bool> cancel{false};
        std::atomic<double> wallSeconds{0};
        double startWall = 0;
        std::mutex mutex;
        std::condition_variable finished;
        // Fights the next fight; false when there is none left to take.
        bool Step();
    };
    std::shared_ptr<State> state_;
    std::vector<std::jthread> threads_;
};
