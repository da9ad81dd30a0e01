#include "CommandRun.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/store/MemoryStore.h"
#include "game/data/ContentFolder.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

constexpr uint64_t kSeed = 3;
// Far enough into the first level of a fresh save that armies have fought.
constexpr int kFrames = 1500;

struct Played {
    uint64_t hash = 0;
    int frames = 0;
    int shown = 0;
};

// The built-in player on a fresh save with the given saved speed, for kFrames game frames, in a
// window (display-less SDL, fixed frame time) or headless.
Played Play(int savedSpeed, bool window) {
    engine::MemoryStore store;
    store.SetInt("PlayerData:gameSpeed", savedSpeed);
    SaveStore::Scope scope(store);
    std::unique_ptr<engine::Platform> platform;
    engine::SdlPlatform* sdl = nullptr;
    const auto content = GameContent::Load(DefaultContentDir());
    if (window) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlPlatformOptions o;
        o.width = 270;
        o.height = 480;
        o.art = content->art;
        o.software = true;
        o.hidden = true;
        o.audio = false;
        o.fixedFrameTime = true;
        auto p = engine::SdlPlatform::Create(o);
        if (!p) return {};
        sdl = p.get();
        platform = std::move(p);
    }
    engine::Engine engine(std::move(platform), kSeed);
    RegisterGameScenes(engine, content);
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    for (int i = 0; i < kFrames; ++i) {
        engine.Step();
        player.Tick();
    }
    return {CombatStateHash(engine), engine.time().frameCount(), sdl ? sdl->stats().shownFrames : 0};
}

std::string ReportWithoutWallTime(const std::string& path) {
    std::ifstream in(path);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) return "unreadable report";
    for (auto& level : doc["levels"])
        level.erase("wallSeconds");
    return doc.dump();
}

} // namespace

// At 4x a window draws one frame in four and plays the very frames a 1x run plays.
TEST(BattleSpeed, FourTimesInAWindowPlaysTheSameFramesAsOneTimeHeadless) {
    const Played headless = Play(1, false);
    const Played window = Play(4, true);
    if (window.frames == 0) GTEST_SKIP() << "no SDL video driver";
    ASSERT_NE(headless.hash, 14695981039346656037ull) << "no combatant at the compared frame";
    EXPECT_EQ(window.hash, headless.hash);
    EXPECT_EQ(window.frames, headless.frames);
    // The level opens after a few frames of menus and loading; from then on one frame in four shows.
    EXPECT_LT(window.shown, kFrames / 4 + 60);
    EXPECT_GE(window.shown, kFrames / 4);
}

TEST(BattleSpeed, TheReportIsTheSameAtEverySpeed) {
    const auto dir = std::filesystem::temp_directory_path() / ("speed_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string reports[3];
    const int speeds[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const auto report = (dir / ("r" + std::to_string(speeds[i]) + ".json")).string();
        const auto run = RunCommand(
            std::string(PANTHEON_BINARY) + " --headless --autoplay --odds estimate --levels 1 --seed 3" +
            " --speed " + std::to_string(speeds[i]) + " --save " +
            (dir / ("s" + std::to_string(speeds[i]) + ".db")).string() + " --report " + report);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        reports[i] = ReportWithoutWallTime(report);
    }
    EXPECT_EQ(reports[1], reports[0]);
    EXPECT_EQ(reports[2], reports[0]);
    const auto bad = RunCommand(std::string(PANTHEON_BINARY) + " --headless --autoplay --levels 1 --speed 3");
    EXPECT_NE(bad.exitCode, 0) << "only 1, 2 and 4 are speeds";
    std::filesystem::remove_all(dir);
}
