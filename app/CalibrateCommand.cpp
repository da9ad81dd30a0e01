/*
 * Measures how well the win chances shown to the player match fights that are really fought.
 * RunCalibrate draws random army pairs from one seed, then worker threads pass each pair to
 * Measure, which stores the share won in reference fights beside the quick estimate and the
 * simulated odds. Summary turns the finished cases into a mean error and a ten-row table for one
 * of the two figures, and the result goes out as text or JSON. The draw has to finish before the
 * workers start, and they have to finish before Summary reads the cases.
 */
#include "app/Subcommands.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/SimulatedOdds.h"
#include "game/cards/GodInfoBar.h"
#include "game/scenes/GameContent.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct CalibrateOptions {
    int cases = 200;
    int runs = 1000;
    uint64_t seed = 1;
    bool json = false;
    std::string content;
};

// RunCalibrate sets the armies and the seed; Measure fills the three shares, all from 0 to 1, so
// they can be subtracted directly.
struct Case {
    ArmySpec player, enemy;
    uint64_t seed = 0;
    double truth = 0;   // share of the reference fights won
    double formula = 0; // the estimate as the info bar shows it
    double simulated = 0;
};

// Prefers the CPUs this process may run on, which can be fewer than the machine has. The fallback
// may report 0 when the count is unknown, hence the floor of 1.
int Cpus() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Each side 0 to 6 tanks, 0 to 6 archers, 0 to 3 healers and a god type 0 to 6, someone in it.
ArmySpec DrawArmy(engine::Random& random) {
    // An empty army is thrown away and drawn afresh, so a pair may use up more random numbers than
    // its eight. A god with no units counts as an army.
    for (;;) {
        ArmySpec a{random.Range(0, 7), random.Range(0, 7), random.Range(0, 4),
                   static_cast<Enums::GodType>(random.Range(0, 7))};
        if (a.tanks + a.archers + a.healers > 0 || a.god != Enums::GodType::Default) return a;
    }
}

// The figure as the bar shows it: whole percent.
double Shown(float fraction) {
    return GodInfoBar::ToPercent(fraction) / 100.0;
}

void Measure(const BattleContent& content, Case& c, int runs, int fights) {
    int won = 0;
    float estimate = 0;
    // The factor keeps the seeds of different cases apart while runs stays below it: case seed
    // 7920 with 1000 runs uses 7920023760 to 7920024759.
    for (int i = 0; i < runs; ++i) {
        // The lab's seeds, which the simulated odds never use.
        FightResult r =
            FightLab(content, c.player, c.enemy, c.seed * 1000003ULL + static_cast<uint64_t>(i)).Run(600);
        estimate = r.estimate;
        // Anything other than a player win, such as a fight without a winner, counts as not won.
        if (r.winner == FightResult::Winner::Player) ++won;
    }
    c.truth = runs > 0 ? static_cast<double>(won) / runs : 0;
    c.formula = Shown(estimate);
    const FightSnapshot fight = FightSnapshot::OfArmies(c.player, c.enemy);
    int simWon = 0;
    for (int i = 0; i < fights; ++i)
        if (SimulatedOdds::FightOnce(content, fight, SimulatedFightSeed(c.seed, i))) ++simWon;
    c.simulated = Shown(fights > 0 ? static_cast<float>(simWon) / static_cast<float>(fights) : 0.0f);
}

// The member pointer selects which figure is judged, so both go through the same binning and are
// held against the same truth.
nlohmann::ordered_json Summary(const std::vector<Case>& cases, double Case::*shown) {
    double error = 0;
    struct Bin {
        int n = 0;
        double shown = 0, won = 0;
    };
    std::vector<Bin> bins(10);
    for (const Case& c : cases) {
        error += std::fabs(c.*shown - c.truth);
        // A shown 0.37 gives 3.7 and lands in bin 3; 1.0 gives 10 and is held to bin 9. The tiny
        // addition keeps a product just under a whole number from slipping a bin lower.
        const size_t b = std::min<size_t>(9, static_cast<size_t>(std::floor(c.*shown * 10 + 1e-9)));
        bins[b].n += 1;
        bins[b].shown += c.*shown;
        bins[b].won += c.truth;
    }
    nlohmann::ordered_json out;
    out["mae"] = cases.empty() ? 0.0 : error / static_cast<double>(cases.size());
    auto table = nlohmann::ordered_json::array();
    for (size_t b = 0; b < bins.size(); ++b) {
        // Skipping empty bins also avoids dividing by zero below, so the table can have fewer than
        // ten rows.
        if (bins[b].n == 0) continue;
        nlohmann::ordered_json row;
        row["from"] = static_cast<double>(b) / 10;
        row["to"] = static_cast<double>(b + 1) / 10;
        row["cases"] = bins[b].n;
        row["shown"] = bins[b].shown / bins[b].n;
        row["won"] = bins[b].won / bins[b].n;
        table.push_back(row);
    }
    out["table"] = table;
    return out;
}

void PrintTable(const char* name, const nlohmann::ordered_json& s) {
    std::printf("%s: mean absolute error %.3f\n", name, s["mae"].get<double>());
    std::printf("  shown       cases  mean shown  won\n");
    for (auto& row : s["table"])
        std::printf("  %.1f - %.1f  %5d  %10.3f  %.3f\n", row["from"].get<double>(), row["to"].get<double>(),
                    row["cases"].get<int>(), row["shown"].get<double>(), row["won"].get<double>());
}

int RunCalibrate(const CalibrateOptions& o) {
    const auto game = GameContent::Load(o.content);
    const BattleContent& content = *game->battle;
    const int fights = OddsOptions{}.fights;
    engine::Random random(o.seed);
    // Sized once and not resized afterwards: the workers write to separate elements without a
    // lock.
    std::vector<Case> cases(static_cast<size_t>(o.cases));
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].player = DrawArmy(random);
        cases[i].enemy = DrawArmy(random);
        cases[i].seed = o.seed * 7919ULL + i + 1;
    }
    // Cases are independent; each is measured whole on one thread, so the output does not
    // depend on how many there are.
    std::atomic<size_t> next{0};
    {
        // A heap per worker: on one shared heap the fights would mostly wait for each other.
        mallopt(M_ARENA_MAX, 1 + Cpus());
        // The threads join when this vector goes out of scope, which is what lets Summary read the
        // cases after the block.
        std::vector<std::jthread> workers;
        const int n = std::min(Cpus(), std::max(1, o.cases));
        for (int t = 0; t < n; ++t)
            workers.emplace_back([&] {
                // The level belongs to the thread, so each worker has to set it for itself.
                engine::Log::SetThreadMaxLevel(engine::LogLevel::Warning);
                // fetch_add gives each index to one worker only; a worker stops at its first index
                // past the end.
                for (size_t i; (i = next.fetch_add(1)) < cases.size();)
                    Measure(content, cases[i], o.runs, fights);
            });
    }
    auto formula = Summary(cases, &Case::formula);
    auto simulated = Summary(cases, &Case::simulated);
    if (o.json) {
        nlohmann::ordered_json j;
        j["cases"] = o.cases;
        j["runs"] = o.runs;
        j["formula"] = formula;
        j["simulated"] = simulated;
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf("%d cases, %d reference fights each, %d simulated fights each\n", o.cases, o.runs,
                    fights);
        PrintTable("formula", formula);
        PrintTable("simulated", simulated);
    }
    return 0;
}

} // namespace

void AddCalibrateCommand(CLI::App& lab, SubcommandRun& run) {
    // Shared because parsing writes into the options after this function has returned, and the
    // stored run reads them later still.
    auto options = std::make_shared<CalibrateOptions>();
    auto* cmd = lab.add_subcommand("calibrate", "Compare the shown win chances with fought-out ones");
    cmd->add_option("--cases", options->cases, "Random army pairs")->check(CLI::PositiveNumber);
    cmd->add_option("--runs", options->runs, "Reference fights per pair")->check(CLI::PositiveNumber);
    cmd->add_option("--seed", options->seed, "Seed of the draw of the pairs");
    cmd->add_flag("--json", options->json, "Print one JSON object instead of tables");
    cmd->add_option("--content", options->content, "Content folder");
    cmd->callback([&run, options] { run = [options] { return RunCalibrate(*options); }; });
}
