#include "game/battle/SimulatedOdds.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/battle/GameManager.h"
#include "game/data/OddsSetting.h"

#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr const char* kOptionsAsset = "Settings/Odds";
// Time limit of one simulated fight, as the lab's.
constexpr float kFightLimit = 600;

double WallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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

bool OddsOptions::ParseMode(const std::string& text, bool& simulated) {
    if (text != "simulated" && text != "estimate") return false;
    simulated = text == "simulated";
    return true;
}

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

SimulatedOdds::SimulatedOdds(std::shared_ptr<const BattleContent> content, FightSnapshot fight, uint64_t seed,
                             int fights, int threads)
    : content_(std::move(content)), fight_(std::move(fight)), seed_(seed), fights_(std::max(fights, 0)),
      startWall_(WallNow()) {
    if (!content_) {
        // Nothing to fight with: ready at once, a share of nothing.
        done_ = fights_;
        return;
    }
    const int n = std::clamp(threads, 1, std::max(fights_, 1));
    for (int i = 0; i < n && fights_ > 0; ++i) {
        ++running_;
        threads_.emplace_back([this] {
            Work();
            --running_;
        });
    }
}

SimulatedOdds::~SimulatedOdds() {
    cancel_ = true;
    threads_.clear(); // joins
}

void SimulatedOdds::Work() {
    // The fights' own information lines (haptics, taps) are not the game's.
    engine::Log::SetThreadMaxLevel(engine::LogLevel::Warning);
    // Below the game's own thread: where they share a core, the game's frames come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
    for (;;) {
        if (cancel_) return;
        const int i = next_.fetch_add(1);
        if (i >= fights_) return;
        if (FightOnce(*content_, fight_, SimulatedFightSeed(seed_, i))) wins_.fetch_add(1);
        if (done_.fetch_add(1) + 1 == fights_) wallSeconds_ = WallNow() - startWall_;
    }
}

float SimulatedOdds::Wait() {
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    return chance();
}

float SimulatedOdds::chance() const {
    return fights_ > 0 ? static_cast<float>(wins_.load()) / static_cast<float>(fights_) : 0.0f;
}
