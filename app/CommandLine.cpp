#include "app/CommandLine.h"

#include "app/DemoFight.h"
#include "app/HistoryCommands.h"
#include "app/Subcommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/battle/SimulatedOdds.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/RunHistory.h"
#include "game/data/SaveSession.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace {

// Frames between handing freed heap pages back (about ten seconds of play).
constexpr long long kTrimEverySteps = 300;

struct Options {
    bool headless = false;
    bool autoplay = false;
    int levels = 0;
    uint64_t seed = 1;
    std::string save;
    std::string analytics;
    std::string report;
    std::string content;
    std::string screenshot;
    int frames = 0;
    std::string logLevel = "warning";
    std::string demo;
    std::string odds; // empty: the saved setting (simulated unless switched off)
};

// The info bars' odds for this run.
void InstallOdds(engine::Engine& engine, const Options& o, const std::shared_ptr<const GameContent>& game) {
    OddsOptions odds;
    odds.fromSetting = !OddsOptions::ParseMode(o.odds, odds.simulated);
    // The simulated fights build whole engines: on the one shared heap main sets up, their
    // threads would mostly wait for each other. Each gets a heap of its own.
    if (odds.simulated || odds.fromSetting) {
        mallopt(M_ARENA_MAX, 1 + odds.threads);
        odds.workers = std::make_shared<OddsWorkers>(odds.threads);
    }
    odds.seed = o.seed;
    odds.content = game ? game->battle : nullptr;
    OddsOptions::Install(engine.resources(), std::move(odds));
}

// Writes the run's report; false (logged) when the file cannot be written.
bool WriteReport(const std::string& path, uint64_t seed, const std::vector<AutoPlayLevel>& levels) {
    nlohmann::json report{{"seed", seed}, {"levels", nlohmann::json::array()}};
    for (auto& l : levels) {
        auto talentCards = nlohmann::json::array();
        for (auto& [id, level] : l.talentCards)
            talentCards.push_back({{"id", id}, {"level", level}});
        report["levels"].push_back({{"level", l.level},
                                    {"result", l.result},
                                    {"islandsWon", l.islandsWon},
                                    {"coins", l.coins},
                                    {"crownAmount", l.crownAmount},
                                    {"pendingCrowns", l.pendingCrowns},
                                    {"selectedGod", l.selectedGod},
                                    {"unlockedGods", l.unlockedGods},
                                    {"gameSeconds", l.gameSeconds},
                                    {"wallSeconds", l.wallSeconds},
                                    {"stateHash", l.stateHash},
                                    {"talentCards", talentCards}});
    }
    std::ofstream out(path);
    out << report.dump(2) << "\n";
    if (!out) {
        engine::Log::Error("Could not write the report to " + path);
        return false;
    }
    return true;
}

int RunAutoplay(engine::Engine& engine, const Options& o) {
    AutoPlayer player(engine);
    size_t printed = 0;
    while (static_cast<int>(player.levels().size()) < o.levels && !player.softlocked()) {
        engine.Step();
        player.Tick();
        for (; printed < player.levels().size(); ++printed) {
            auto& l = player.levels()[printed];
            std::printf("level %d: %s, islands won %d, coins %d, crowns %d\n", l.level, l.result.c_str(),
                        l.islandsWon, l.coins, l.crownAmount + l.pendingCrowns);
            std::fflush(stdout);
        }
    }
    // The last claim's reload writes the level's end to the save.
    if (!player.softlocked()) engine.RunFrames(3);
    const bool written = o.report.empty() || WriteReport(o.report, o.seed, player.levels());
    return player.softlocked() ? 3 : written ? 0 : 4;
}

// The run history in the save's database, written to while the scope lives.
struct HistorySession {
    std::unique_ptr<RunHistory> history;
    RunHistory::Scope scope;
    explicit HistorySession(uint64_t seed)
        : history(RunHistory::OpenBeside(SaveStore::Get())), scope(history.get()) {
        if (history) history->seed = seed;
    }
};

int RunHeadless(const Options& o) {
    SaveSession save(o.save, o.analytics);
    HistorySession history(o.seed);
    engine::Engine engine(nullptr, o.seed);
    const auto game = GameContent::Load(o.content);
    InstallOdds(engine, o, game);
    RegisterGameScenes(engine, game);
    engine.LoadSceneNow(kLoaderSceneIndex);
    if (o.autoplay && o.levels > 0) return RunAutoplay(engine, o);
    if (o.frames > 0) {
        engine.RunFrames(o.frames);
        return 0;
    }
    engine::Log::Error("A headless run needs --frames N (or --autoplay --levels N)");
    return 2;
}

int RunWindow(const Options& o) {
    std::string content = o.content.empty() ? DefaultContentDir() : o.content;
    const auto game = GameContent::Load(content);
    engine::SdlPlatformOptions po;
    po.artDir = content + "/art";
    po.art = game->art;
    po.iconFile = po.artDir + "/app_icon.svg";
    if (!o.screenshot.empty()) {
        if (o.frames <= 0) {
            engine::Log::Error("--screenshot needs --frames N: the frame to take");
            return 2;
        }
        // A picture of frame N is the same frame a headless run would reach.
        po.screenshotPath = o.screenshot;
        po.screenshotFrame = o.frames;
        po.fixedFrameTime = true;
    }
    auto platform = engine::SdlPlatform::Create(po);
    if (!platform) {
        engine::Log::Error("No window could be opened; run with --headless");
        return 2;
    }
    engine::SdlPlatform* window = platform.get();
    SaveSession save(o.save, o.analytics);
    HistorySession history(o.seed);
    engine::Engine engine(std::move(platform), o.seed);
    if (o.demo == "fight") {
        BuildDemoFight(engine, *game->battle);
    } else {
        InstallOdds(engine, o, game);
        RegisterGameScenes(engine, game);
        engine.LoadSceneNow(kLoaderSceneIndex);
    }
    std::optional<AutoPlayer> player;
    if (o.autoplay) player.emplace(engine);
    // Frames already drawn while a demo set itself up count too.
    auto framesLeft = [&] { return o.frames <= 0 || window->stats().frames < o.frames; };
    auto levelsLeft = [&] {
        return !player || o.levels <= 0 || static_cast<int>(player->levels().size()) < o.levels;
    };
    long long steps = 0;
    while (!engine.quitRequested() && framesLeft() && levelsLeft()) {
        engine.Step();
        if (player && !player->softlocked()) player->Tick();
        // Pages freed inside the heap (dropped rasters, a reloaded scene) go back to the system.
        if (++steps % kTrimEverySteps == 0) malloc_trim(0);
    }
    if (!o.screenshot.empty() && window->stats().screenshotsWritten == 0) return 1;
    return player && player->softlocked() ? 3 : 0;
}

int RunGame(const Options& o) {
    return o.headless ? RunHeadless(o) : RunWindow(o);
}

} // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Pantheon Isles: lead your army of tanks, archers and healers across the islands."};
    app.set_version_flag("--version", "Pantheon Isles 0.1");
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player play");
    app.add_option("--levels", o.levels, "Levels to play, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed of the random source");
    app.add_option("--save", o.save, "Save database (default: the user's data folder)");
    app.add_option("--analytics", o.analytics, "Analytics log (JSON lines; default: beside the save)");
    app.add_option("--report", o.report, "Write a JSON report of the run here");
    app.add_option("--content", o.content, "Content folder");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of frame N (see --frames) and exit");
    app.add_option("--frames", o.frames, "Frames to run, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--log-level", o.logLevel, "Most detailed log level shown")
        ->check(CLI::IsMember({"error", "warning", "info"}));
    app.add_option("--demo", o.demo, "Development scene instead of the game (fight)")
        ->check(CLI::IsMember({"fight"}));
    app.add_option("--odds", o.odds,
                   "Win chances of the info bars: fought out in the background, or the quick estimate "
                   "(default: the saved setting, simulated)")
        ->check(CLI::IsMember({"simulated", "estimate"}));
    SubcommandRun subcommand;
    AddSaveCommands(app, subcommand);
    AddLabCommands(app, subcommand);
    AddContentCommands(app, subcommand);
    AddStatsCommand(app, subcommand);
    CLI11_PARSE(app, argc, argv);

    static const std::map<std::string, engine::LogLevel> levels{{"error", engine::LogLevel::Error},
                                                                {"warning", engine::LogLevel::Warning},
                                                                {"info", engine::LogLevel::Info}};
    engine::Log::SetMaxLevel(levels.at(o.logLevel));
    if (subcommand) return subcommand();
    return RunGame(o);
}
