/*
 * Runs the same fight between two armies many times and reports how often each side wins. The
 * command line fills one shared set of options, whose values are checked during parsing, and the
 * callback stores a function that runs the fights afterwards. That function checks the armies,
 * then loads the content, then plays each fight in its own lab and adds up the results. The report
 * is either lines of text or a single JSON object.
 */
#include "app/ContentRefusal.h"
#include "app/OptionChecks.h"
#include "app/Subcommands.h"
#include "engine/core/Log.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/UnitTemplates.h"
#include "game/scenes/GameContent.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Soldiers of one army, tanks, archers and healers together: a lab fight of two full armies
// still ends in seconds and a few hundred megabytes at most.
constexpr int kMaxArmySoldiers = 512;
// Fights of one lab run.
constexpr long long kMaxRuns = 100000;

// Armies stay as text until the fights are run: "5,5,3,1" is 5 tanks, 5 archers, 3 healers and god
// type 1.
struct FightOptions {
    std::string player = "5,5,3,1";
    std::string enemy = "5,5,3,1";
    int runs = 1;
    uint64_t seed = 1;
    bool json = false;
    std::string content;
    // The player's side fights with these, as with talent cards.
    TalentBonuses talents;
};

const char* WinnerName(FightResult::Winner w) {
    switch (w) {
    case FightResult::Winner::Player:
        return "player";
    case FightResult::Winner::Enemy:
        return "enemy";
    case FightResult::Winner::Timeout:
        return "timeout";
    }
    // Reached only by a value that none of the cases names. Without a default case the compiler
    // can warn when a new kind of winner is not handled above.
    return "?";
}

// Returns 2 for an army that is malformed or too large, kContentRefused when the content cannot be
// built, and 0 once the fights have run, whoever won them.
int RunFights(const FightOptions& o) {
    auto player = ArmySpec::Parse(o.player);
    auto enemy = ArmySpec::Parse(o.enemy);
    if (!player || !enemy) {
        engine::Log::Error(
            "An army is T,A,H,G: counts of tanks, archers and healers and a god type (0 for none)");
        return 2;
    }
    // Both armies are checked before the content is loaded, and the name tells the user which
    // option to correct.
    for (auto [name, army] : {std::pair{"--player", *player}, std::pair{"--enemy", *enemy}}) {
        // Summed wide: each count alone may be near the int's limit.
        const long long soldiers = static_cast<long long>(army.tanks) + army.archers + army.healers;
        // The god is not counted: 500,10,2,1 has 512 soldiers and passes, 500,10,3,1 has 513 and
        // is refused.
        if (soldiers > kMaxArmySoldiers) {
            engine::Log::Error(
                std::string(name) + ": an army has at most " + std::to_string(kMaxArmySoldiers) +
                " soldiers (tanks, archers and healers together), not " + std::to_string(soldiers));
            return 2;
        }
    }
    const auto game = LoadPlayableContent(o.content);
    // Must come before the battle records are dereferenced below.
    if (!game->buildable) return kContentRefused;
    // Printed only when some bonus differs from the defaults, and never with --json, where the
    // output has to stay one object.
    if (!o.json && o.talents != TalentBonuses{}) {
        const TalentBonuses& t = o.talents;
        std::printf("player talents: health x%.2f, damage x%.2f, attack speed x%.2f, move speed x%.2f, "
                    "critical %.2f, regeneration %.3f/s\n",
                    static_cast<double>(t.healthMultiplier), static_cast<double>(t.damageMultiplier),
                    static_cast<double>(t.attackSpeedMultiplier), static_cast<double>(t.moveSpeedMultiplier),
                    static_cast<double>(t.critChance), static_cast<double>(t.regenPerSecond));
    }
    const BattleContent& content = *game->battle;
    int playerWins = 0, enemyWins = 0, timeouts = 0;
    double seconds = 0;
    // Overwritten by each fight, so the report shows the last fight's estimate and not a mean.
    float estimate = 0;
    // Seed 1 gives the fights 1000003, 1000004 and so on, and seed 2 starts at 2000006. As
    // kMaxRuns is below the factor 1000003, runs started from neighbouring seeds share no fight.
    // Very large seeds wrap around, which is well defined for unsigned numbers.
    for (int i = 0; i < o.runs; ++i) {
        // Each run its own seed, derived from the given one, so runs differ and replay.
        uint64_t seed = o.seed * 1000003ULL + static_cast<uint64_t>(i);
        // A new lab for every fight, so that none starts from what the one before left behind.
        FightLab lab(content, *player, *enemy, seed, o.talents);
        FightResult r = lab.Run(600);
        estimate = r.estimate;
        seconds += r.gameSeconds;
        if (r.winner == FightResult::Winner::Player) ++playerWins;
        if (r.winner == FightResult::Winner::Enemy) ++enemyWins;
        if (r.winner == FightResult::Winner::Timeout) ++timeouts;
        if (!o.json)
            std::printf("run %d: winner %s, survivors player %d enemy %d, %.2f s\n", i + 1,
                        WinnerName(r.winner), r.playerSurvivors, r.enemySurvivors, r.gameSeconds);
    }
    // Timeouts count as fights not won: 2 wins, 1 loss and 1 timeout in 4 runs give 0.5. The test
    // for zero runs guards the division; the command line itself admits no fewer than 1.
    double winRate = o.runs > 0 ? static_cast<double>(playerWins) / o.runs : 0;
    double mean = o.runs > 0 ? seconds / o.runs : 0;
    if (o.json) {
        // The ordered kind keeps the keys in the order they are added here; the plain json type
        // would sort them.
        nlohmann::ordered_json j;
        j["runs"] = o.runs;
        j["playerWins"] = playerWins;
        j["enemyWins"] = enemyWins;
        j["timeouts"] = timeouts;
        j["winRate"] = winRate;
        j["estimate"] = estimate;
        j["meanGameSeconds"] = mean;
        std::printf("%s\n", j.dump().c_str());
    } else {
        std::printf("%d runs: player %d, enemy %d, timeouts %d, win rate %.3f, estimate %.3f, mean %.2f s\n",
                    o.runs, playerWins, enemyWins, timeouts, winRate, estimate, mean);
    }
    return 0;
}

} // namespace

void AddLabCommands(CLI::App& app, SubcommandRun& run) {
    auto* lab = app.add_subcommand("lab", "Balance studies for maintainers");
    // `lab` alone does nothing, so the parser refuses it without a study to run.
    lab->require_subcommand(1);
    // Shared with the callback below, because the parser keeps references to these fields and
    // fills them after this function has returned.
    auto options = std::make_shared<FightOptions>();
    auto* fight = lab->add_subcommand("fight", "Fight two armies on one island, several times");
    fight
        ->add_option("--player", options->player,
                     "Player army: tanks,archers,healers,god (god 0 = none; at most 512 soldiers)")
        ->required();
    fight
        ->add_option("--enemy", options->enemy,
                     "Enemy army: tanks,archers,healers,god (at most 512 soldiers)")
        ->required();
    // The upper limit also keeps the value well inside the int that receives it.
    fight->add_option("--runs", options->runs, "Fights to run")
        ->check(WholeNumber(1, kMaxRuns, "a whole number from 1 to " + std::to_string(kMaxRuns)));
    fight->add_option("--seed", options->seed, "Seed of the first run")->check(SeedNumber());
    fight->add_flag("--json", options->json, "Print one JSON object instead of lines");
    fight->add_option("--content", options->content, "Content folder");
    // Only a short name for the talents inside the shared options; the options added below write
    // straight into them.
    TalentBonuses& t = options->talents;
    fight
        ->add_option("--talent-health", t.healthMultiplier,
                     "Player talent: factor on maximum health (1 = none)")
        ->check(NumberAboveZero());
    fight->add_option("--talent-damage", t.damageMultiplier, "Player talent: factor on damage per hit")
        ->check(NumberAboveZero());
    fight
        ->add_option("--talent-attack-speed", t.attackSpeedMultiplier,
                     "Player talent: factor on attacks per second")
        ->check(NumberAboveZero());
    fight->add_option("--talent-move-speed", t.moveSpeedMultiplier, "Player talent: factor on move speed")
        ->check(NumberAboveZero());
    // A chance may be exactly 0 or 1, whereas the factors above must be greater than 0.
    fight->add_option("--talent-crit", t.critChance, "Player talent: chance 0 to 1 that a strike is critical")
        ->check(NumberZeroToOne());
    fight
        ->add_option("--talent-regen", t.regenPerSecond,
                     "Player talent: share of maximum health healed per second (0.02 = 2 %)")
        ->check(NumberZeroToOne());
    // Parsing only chooses the work; the fights start when the caller invokes `run`. The stored
    // function holds its own pointer to the options, so they last until then.
    fight->callback([&run, options] { run = [options] { return RunFights(*options); }; });
    AddCalibrateCommand(*lab, run);
}
