/*
 * Turns the command line into one run: a subcommand, a replay, a headless game or a game in a
 * window. ParseCommandLine only fills an Options value and returns a closure over it;
 * RunCommandLine calls that closure, which sets the log level and goes on to the subcommand or to
 * RunGame. Both ways of playing load the content first, then open the save, the history and the
 * engine in that order, and advance through StepFrame so that a recorder sees the same frames the
 * engine ran. The exit code tells a refused start, a stuck autoplayer and a failed report apart.
 */
#include "app/CommandLine.h"

#include "app/ContentRefusal.h"
#include "app/DemoFight.h"
#include "app/HistoryCommands.h"
#include "app/OptionChecks.h"
#include "app/RunOdds.h"
#include "app/SessionReplay.h"
#include "app/Subcommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/battle/SimulatedOdds.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/PlayerData.h"
#include "game/data/RunHistory.h"
#include "game/data/SaveSession.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/DevTools.h"
#include "game/devtools/SessionRecorder.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace {

// Frames between handing freed heap pages back (about a second of play): what a frame frees
// (rasters made and uploaded, the driver's queued drawing) would otherwise stay resident.
constexpr long long kTrimEverySteps = 30;
// --levels and --frames: anything an int holds.
constexpr long long kMaxCount = 2147483647;
const char* const kCountWords = "a whole number from 0 to 2147483647";

// Filled by the parser and then copied into the returned run, so it outlives ParseCommandLine. An
// empty string or a 0 mostly stands for an option that was not given.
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
    int speed = 0; // 0: the saved battle speed
    std::string record;
    std::string replay;
    bool dev = false;
    std::string odds; // empty: the saved setting (simulated unless switched off)
};

// --speed: the battle speed a player would choose with the HUD button, saved as that is.
void ApplySpeedOption(const Options& o) {
    if (o.speed > 0) PlayerData::Settings::GameSpeed().set_value(o.speed);
}

// The developer tools for this run; screenshots go to the save's folder.
GameSceneHooks DevHooks(const Options& o) {
    DevToolsOptions dev;
    dev.developerMode = o.dev;
    if (!o.save.empty()) {
        // Made absolute first because a bare file name has no parent: "run.db" would give an empty
        // folder, while its absolute form gives the working directory.
        dev.dataFolder = std::filesystem::absolute(o.save).parent_path();
    } else if (auto folder = DefaultDataFolder()) {
        dev.dataFolder = *folder;
    }
    return dev_tools::Hooks(dev);
}

// The info bars' odds for this run.
void InstallOdds(engine::Engine& engine, const Options& o, const std::shared_ptr<const GameContent>& game) {
    InstallRunOdds(engine, o.odds, o.seed, game);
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
    // A file that could not be opened leaves the stream failed as well, so this one test also
    // covers a bad path.
    if (!out) {
        engine::Log::Error("Could not write the report to " + path);
        return false;
    }
    return true;
}

// --record: the recorder of this run, its header written before the first frame (null without).
std::unique_ptr<SessionRecorder> StartRecording(engine::Engine& engine, const Options& o) {
    if (o.record.empty()) return nullptr;
    ReplayFile header;
    header.seed = o.seed;
    header.content = o.content;
    header.odds = o.odds;
    // Taken as the save stands at this call. Both callers have opened the save and applied --speed
    // by then, so the header already holds the speed of this run.
    header.save = SaveStore::Get().Entries();
    return std::make_unique<SessionRecorder>(engine, o.record, header);
}

// One game frame, noted by the recorder when there is one.
void StepFrame(engine::Engine& engine, SessionRecorder* recorder) {
    engine.Step();
    if (recorder) recorder->AfterFrame();
}

// Plays until --levels levels are claimed or --frames frames have run, whichever comes first.
int RunAutoplay(engine::Engine& engine, const Options& o, SessionRecorder* recorder) {
    // Counts frames and claimed levels separately and treats a limit of 0 as none. RunHeadless has
    // made sure that at least one limit is set; otherwise only a softlock would end the loop.
    AutoPlayer player(engine);
    size_t printed = 0;
    long long frames = 0;
    auto levelsLeft = [&] { return o.levels <= 0 || static_cast<int>(player.levels().size()) < o.levels; };
    auto framesLeft = [&] { return o.frames <= 0 || frames < o.frames; };
    while (levelsLeft() && framesLeft() && !player.softlocked()) {
        StepFrame(engine, recorder);
        ++frames;
        player.Tick();
        // printed remembers how many levels have been reported, so a tick that adds two prints
        // both and a tick that adds none prints nothing.
        for (; printed < player.levels().size(); ++printed) {
            auto& l = player.levels()[printed];
            std::printf("level %d: %s, islands won %d, coins %d, crowns %d%s\n", l.level, l.result.c_str(),
                        l.islandsWon, l.coins, l.crownAmount + l.pendingCrowns,
                        SaveStore::Get().persistent() ? "" : " (not saved)");
            // Flushed per level so that progress shows at once even when the output goes to a pipe
            // or a file.
            std::fflush(stdout);
        }
    }
    // The last claim's reload writes the level's end to the save.
    if (!player.softlocked() && !levelsLeft())
        for (int i = 0; i < 3; ++i)
            StepFrame(engine, recorder);
    // Comes after the three closing frames, so that they are part of the recording too.
    if (recorder) recorder->Finish();
    // The report is written for a softlocked run as well, with the levels finished up to then.
    const bool written = o.report.empty() || WriteReport(o.report, o.seed, player.levels());
    // A softlock outranks a failed report: with both, the exit code is 3, not 4.
    return player.softlocked() ? 3 : written ? 0 : 4;
}

// The run history in the save's database, written to while the scope lives.
struct HistorySession {
    // Must stay declared before scope: members are built in this order and destroyed in reverse,
    // so the scope receives a finished pointer and is gone before the history it points to.
    std::unique_ptr<RunHistory> history;
    RunHistory::Scope scope;
    explicit HistorySession(uint64_t seed)
        : history(RunHistory::OpenBeside(SaveStore::Get())), scope(history.get()) {
        // Opening the history may yield null, and the run then goes on without one.
        if (history) history->seed = seed;
    }
};

int RunHeadless(const Options& o) {
    // Some limit must exist, as there is no window to close. --levels 3 without --autoplay is
    // refused, since nobody would play the levels; --autoplay with --frames 500 is accepted.
    if (!(o.autoplay && o.levels > 0) && o.frames <= 0) {
        engine::Log::Error("A headless run needs --frames N (or --autoplay --levels N)");
        return 2;
    }
    // Checked before the save is opened, so content that cannot be played ends the run without
    // touching the player's data.
    const auto game = LoadPlayableContent(o.content);
    if (!game->buildable) return kContentRefused;
    // Opened before the history, the speed setting and the recorder header, which all work on the
    // save. Being declared before the engine, it is also destroyed after it.
    SaveSession save(o.save, o.analytics);
    HistorySession history(o.seed);
    ApplySpeedOption(o);
    // No platform is passed, so this engine runs without a window.
    engine::Engine engine(nullptr, o.seed);
    InstallOdds(engine, o, game);
    RegisterGameScenes(engine, game, DevHooks(o));
    auto recorder = StartRecording(engine, o);
    // Stops before the first frame when the recording could not be started, rather than playing a
    // session that would be lost.
    if (recorder && !recorder->ok()) return 2;
    engine.LoadSceneNow(kLoaderSceneIndex);
    if (o.autoplay) return RunAutoplay(engine, o, recorder.get());
    for (int i = 0; i < o.frames; ++i)
        StepFrame(engine, recorder.get());
    if (recorder) recorder->Finish();
    return 0;
}

int RunWindow(const Options& o) {
    std::string content = o.content.empty() ? DefaultContentDir() : o.content;
    // Refused before any window opens: without a frame number there would be no moment at which to
    // take the picture.
    if (!o.screenshot.empty() && o.frames <= 0) {
        engine::Log::Error("--screenshot needs --frames N: the frame to take");
        return 2;
    }
    engine::SdlPlatformOptions po;
    po.artDir = content + "/art";
    po.iconFile = po.artDir + "/app_icon.svg";
    // The screenshot branch comes first, so a run with both --screenshot and --record uses fixed
    // frame times without being held to the display's pace.
    if (!o.screenshot.empty()) {
        // A picture of frame N is the same frame a headless run would reach.
        po.screenshotPath = o.screenshot;
        po.screenshotFrame = o.frames;
        po.fixedFrameTime = true;
    } else if (!o.record.empty()) {
        // A recorded session plays the frames a headless run would, at the display's pace.
        po.fixedFrameTime = true;
        po.paceFixedFrames = true;
    }
    const auto game = LoadPlayableContent(content);
    // Gets the same platform options, so a requested screenshot shows the refusal screen instead
    // of the game.
    if (!game->buildable) return ShowContentRefusal(game->refusal, po, o.frames);
    po.art = game->art;
    auto platform = engine::SdlPlatform::Create(po);
    if (!platform) {
        engine::Log::Error("No window could be opened; run with --headless");
        return 2;
    }
    // The engine takes ownership of the platform below; this pointer is kept for the frame
    // statistics and is valid only as long as the engine lives.
    engine::SdlPlatform* window = platform.get();
    SaveSession save(o.save, o.analytics);
    HistorySession history(o.seed);
    ApplySpeedOption(o);
    engine::Engine engine(std::move(platform), o.seed);
    auto recorder = StartRecording(engine, o);
    if (recorder && !recorder->ok()) return 2;
    // The demos build their own scene, so the odds and the game's scenes are set up only in the
    // last branch.
    if (o.demo == "fight") {
        BuildDemoFight(engine, *game->battle);
    } else if (o.demo == "fight60") {
        // 12 tanks, 12 archers and 6 healers make the 30 a side, 60 units in all; the two flags
        // add the gods and the meteor.
        BuildDemoFight(engine, *game->battle, {12, 12, 6, true, true});
    } else {
        InstallOdds(engine, o, game);
        RegisterGameScenes(engine, game, DevHooks(o));
        engine.LoadSceneNow(kLoaderSceneIndex);
    }
    std::optional<AutoPlayer> player;
    if (o.autoplay) player.emplace(engine);
    // Frames already drawn while a demo set itself up count too.
    auto framesLeft = [&] { return o.frames <= 0 || window->stats().frames < o.frames; };
    auto levelsLeft = [&] {
        // Without an autoplayer nothing counts levels, so --levels has no effect on a window
        // played by hand.
        return !player || o.levels <= 0 || static_cast<int>(player->levels().size()) < o.levels;
    };
    long long steps = 0;
    const auto started = std::chrono::steady_clock::now();
    while (!engine.quitRequested() && framesLeft() && levelsLeft()) {
        StepFrame(engine, recorder.get());
        // A stuck player stops acting but the window stays open, unlike in RunAutoplay, where a
        // softlock ends the loop. The exit code still reports it.
        if (player && !player->softlocked()) player->Tick();
        // Pages freed inside the heap (dropped rasters, a reloaded scene) go back to the system.
        if (++steps % kTrimEverySteps == 0) malloc_trim(0);
    }
    if (recorder) recorder->Finish();
    const auto& stats = window->stats();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    engine::Log::Info("Window: " + std::to_string(stats.frames) + " game frames and " +
                      std::to_string(stats.shownFrames) + " shown in " + std::to_string(wall) +
                      " s; game clock " + std::to_string(engine.time().realtimeSinceStartup()) + " s");
    // A missing picture is reported first, so it hides a softlock, which would otherwise give 3.
    if (!o.screenshot.empty() && stats.screenshotsWritten == 0) return 1;
    return player && player->softlocked() ? 3 : 0;
}

int RunGame(const Options& o) {
    // A replay takes only its file, the window choice and the speed from the command line; the
    // other game options are not passed on.
    if (!o.replay.empty()) return ReplaySession(o.replay, o.headless, o.speed);
    return o.headless ? RunHeadless(o) : RunWindow(o);
}

} // namespace

CommandLineParse ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Pantheon Isles: lead your army of tanks, archers and healers across the islands."};
    app.set_version_flag("--version", "Pantheon Isles 0.1");
    Options o;
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_flag("--autoplay", o.autoplay, "Let the built-in player play");
    app.add_option("--levels", o.levels, "Levels to play, then exit")
        ->check(WholeNumber(0, kMaxCount, kCountWords));
    app.add_option("--seed", o.seed, "Seed of the random source")->check(SeedNumber());
    app.add_option("--save", o.save, "Save database (default: the user's data folder)")
        ->check(NonEmptySavePath());
    app.add_option("--analytics", o.analytics, "Analytics log (JSON lines; default: beside the save)");
    app.add_option("--report", o.report, "Write a JSON report of the run here");
    app.add_option("--content", o.content, "Content folder");
    app.add_option("--screenshot", o.screenshot, "Write a PNG of frame N (see --frames) and exit");
    app.add_option("--frames", o.frames, "Frames to run, then exit")
        ->check(WholeNumber(0, kMaxCount, kCountWords));
    app.add_option("--log-level", o.logLevel, "Most detailed log level shown")
        ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
    app.add_option("--demo", o.demo,
                   "Development scene instead of the game (fight; fight60: 30 a side and a god meteor)")
        ->check(CLI::IsMember({"fight", "fight60"}));
    app.add_option("--speed", o.speed, "Battle speed in a level: 1, 2 or 4 (saved; the game is the same)")
        ->check(CLI::IsMember({1, 2, 4}));
    app.add_option("--record", o.record, "Write the session (taps, keys, level ends) here as JSON lines");
    // Giving both options is a parse error, so a run either writes a session or plays one back.
    app.add_option("--replay", o.replay, "Play a recorded session back; exit 0 when every level matches")
        ->excludes("--record");
    app.add_flag("--dev", o.dev,
                 "Developer mode: the DEV panel and its keys (O hide and P show the go buttons, U unit "
                 "cards, G god cards, W win the island, M upgrade soldiers, K meteorite, J +5 crowns), "
                 "the debug menu (coins), H banners, D kill a random combatant, F12 numbered "
                 "screenshot under _Game/ beside the save, and the menu's +100 coins button");
    app.add_option("--odds", o.odds,
                   "Win chances of the info bars: fought out in the background, or the quick estimate "
                   "(default: the saved setting, simulated)")
        ->check(CLI::IsMember({"simulated", "estimate"}));
    // The subcommand callbacks hold a reference to this and assign it during the parse, so it must
    // be declared before them and live until parse returns. It stays empty when no subcommand was
    // given.
    SubcommandRun subcommand;
    AddSaveCommands(app, subcommand);
    AddLabCommands(app, subcommand);
    AddContentCommands(app, subcommand);
    AddStatsCommand(app, subcommand);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and the version arrive here as well, because the parser reports them by throwing.
        // exit prints the text to the fitting stream and gives the code, 0 for those two.
        return {nullptr, app.exit(e, out, err)};
    }
    // Options are copied and the subcommand moved in, since both locals end with this function.
    // The log level too is changed only when the run is called.
    return {[o, subcommand = std::move(subcommand)] {
                static const std::map<std::string, engine::LogLevel> levels{
                    {"error", engine::LogLevel::Error},
                    {"warning", engine::LogLevel::Warning},
                    {"info", engine::LogLevel::Info},
                    {"debug", engine::LogLevel::Debug}};
                // The lookup cannot miss: the option check admits only these four names, and the
                // default is one of them.
                engine::Log::SetMaxLevel(levels.at(o.logLevel));
                return subcommand ? subcommand() : RunGame(o);
            },
            0};
}

int RunCommandLine(int argc, char** argv) {
    CommandLineParse parsed = ParseCommandLine(argc, argv);
    // An empty run means that parsing already ended the program, and its exit code is passed on.
    const int code = parsed.run ? parsed.run() : parsed.exitCode;
    engine::Log::ReportRepeats();
    return code;
}
