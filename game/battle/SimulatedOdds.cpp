/*
 * Estimates the chance to win by fighting the same battle many times in the background and
 * counting the player's wins. Every thread on a job shares one state and takes the next fight
 * number from its atomic counter; that number alone picks the seed, so the share won doesn't
 * depend on which thread fights what. Pool threads and a job's own threads run the same step until
 * it returns false. The step holds the state by shared pointer, so a dropped job's state outlives
 * the fights under way.
 */
#include "game/battle/SimulatedOdds.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/battle/GameManager.h"
#include "game/data/OddsSetting.h"

#include <chrono>
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char* kOptionsAsset = "Settings/Odds";
// Time limit of one simulated fight, as the lab's.
constexpr float kFightLimit = 600;

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The SplitMix64 step: each operation is reversible modulo 2^64, so different inputs never give
// the same output.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

void OddsOptions::Install(engine::Resources& resources, OddsOptions options) {
    resources.AddAsset<OddsOptions>(kOptionsAsset, std::make_shared<OddsOptions>(std::move(options)));
}

std::shared_ptr<const OddsOptions> OddsOptions::Find(const engine::Resources& resources) {
    return resources.LoadAsset<OddsOptions>(kOptionsAsset);
}

bool OddsOptions::SimulatedNow() const {
    return fromSetting ? SimulatedOddsSetting().value() : simulated;
}

// On unknown text `simulated` keeps its old value.
bool OddsOptions::ParseMode(const std::string& text, bool& simulated) {
    if (text != "simulated" && text != "estimate") return false;
    simulated = text == "simulated";
    return true;
}

// The seed is mixed before the index goes in: by a bare xor, seed 2 with index 3 and seed 3 with
// index 2 would both give 1.
uint64_t SimulatedFightSeed(uint64_t seed, int index) {
    // The top bit set: the lab's seeds (seed * 1000003 + run) stay far below it.
    return Mix(Mix(seed) ^ static_cast<uint64_t>(index)) | (1ULL << 63);
}

bool SimulatedOdds::FightOnce(const BattleContent& content, const FightSnapshot& fight, uint64_t seed) {
    FightLab lab(content, fight.playerArmy, fight.enemyArmy, seed);
    const FightSnapshot* f = &fight;
    lab.onSpawned = [f](Island& island) {
        f->ApplyTo(island);
        if (GameManager* gm = GameManager::Instance()) gm->HeroSkillUnlocked = f->heroSkillUnlocked;
    };
    return lab.Run(kFightLimit).winner == FightResult::Winner::Player;
}

namespace {

// The fights' own information lines (haptics, taps) are not the game's, and the game's own
// thread goes first where they share a core.
void BecomeWorker() {
    engine::Log::SetThreadMaxLevel(engine::LogLevel::Warning);
    // Idle priority: they take a core only while nothing else wants it.
    sched_param idle{};
    // Where the idle class is refused, a nice value of 10 is set instead; on Linux, given a thread
    // id, it applies to this thread alone.
    if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

} // namespace

OddsWorkers::OddsWorkers(int threads) {
    for (int i = 0; i < std::max(threads, 1); ++i)
        threads_.emplace_back([this] { Run(); });
}

OddsWorkers::~OddsWorkers() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    threads_.clear(); // joins
}

void OddsWorkers::Add(std::function<bool()> step) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::make_shared<std::function<bool()>>(std::move(step)));
    }
    wake_.notify_all();
}

void OddsWorkers::Run() {
    BecomeWorker();
    bool fought = false;
    for (;;) {
        std::shared_ptr<std::function<bool()>> job;
        {
            std::unique_lock lock(mutex_);
            // The lock is let go while trimming so others can add or take jobs; the wait below
            // checks the queue again, so a job added meanwhile isn't missed.
            if (fought && jobs_.empty() && !stop_) {
                // Going idle: the pages its fights freed go back rather than wait in its heap.
                lock.unlock();
                malloc_trim(0);
                fought = false;
                lock.lock();
            }
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            // The job stays queued so other threads can join in; this copy keeps it alive if one
            // of them erases it first.
            job = jobs_.front();
        }
        fought = true;
        if (!(*job)()) {
            std::lock_guard lock(mutex_);
            std::erase(jobs_, job);
        }
    }
}

bool SimulatedOdds::State::Step() {
    if (cancel) return false;
    ++inFlight;
    const int i = next.fetch_add(1);
    if (i >= fights) {
        --inFlight;
        return false;
    }
    const bool won = FightOnce(*content, fight, SimulatedFightSeed(seed, i));
    // Counted before `done`, so once all fights are done every win is in.
    if (won) wins.fetch_add(1);
    if (done.fetch_add(1) + 1 == fights) {
        wallSeconds = WallNow() - startWall;
        // `done` changes outside the mutex; locking here keeps the notice from falling between a
        // waiter's check and its sleep.
        std::lock_guard lock(mutex);
        finished.notify_all();
    }
    --inFlight;
    return true;
}

SimulatedOdds::SimulatedOdds(std::shared_ptr<const BattleContent> content, FightSnapshot fight, uint64_t seed,
                             int fights, int threads, std::shared_ptr<OddsWorkers> workers)
    : state_(std::make_shared<State>()) {
    state_->content = std::move(content);
    state_->fight = std::move(fight);
    state_->seed = seed;
    state_->fights = std::max(fights, 0);
    state_->startWall = WallNow();
    if (!state_->content || state_->fights == 0) {
        // Nothing to fight with, or nothing to fight: ready at once, a share of nothing.
        state_->done = state_->fights;
        return;
    }
    if (workers) {
        workers->Add([state = state_] { return state->Step(); });
        return;
    }
    // Never more threads than fights: 4 threads for 3 fights start 3.
    const int n = std::clamp(threads, 1, state_->fights);
    for (int i = 0; i < n; ++i)
        threads_.emplace_back([state = state_] {
            BecomeWorker();
            while (state->Step()) {
            }
        });
}

SimulatedOdds::~SimulatedOdds() {
    // Set before joining, or the join would wait for all the remaining fights.
    state_->cancel = true;
    threads_.clear(); // joins the job's own threads
}

float SimulatedOdds::Wait() {
    std::unique_lock lock(state_->mutex);
    state_->finished.wait(lock, [this] { return ready(); });
    return chance();
}

float SimulatedOdds::chance() const {
    const int n = state_->fights;
    return n > 0 ? static_cast<float>(state_->wins.load()) / static_cast<float>(n) : 0.0f;
}
