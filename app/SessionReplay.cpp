/*
 * Plays a recorded session again and reports whether it went as recorded. The recording supplies
 * the starting save, the seed, the content folder and the odds mode, and all of these are in place
 * before the first scene loads. The engine is then stepped frame by frame with the replayer called
 * on both sides of each step, and the replayer's findings decide the result.
 */
#include "app/SessionReplay.h"

#include "app/RunOdds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/store/MemoryStore.h"
#include "game/data/Analytics.h"
#include "game/data/ContentFolder.h"
#include "game/data/SaveStore.h"
#include "game/devtools/ReplayFile.h"
#include "game/devtools/SessionReplayer.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The starting save of the recording, in memory.
void LoadSave(engine::KeyValueStore& store, const ReplayFile& file) {
    // Relies on the file naming only types that StoreTypeFromName knows. Values are kept as text
    // in the recording, so numbers are converted here.
    for (const auto& v : file.save) {
        switch (*engine::StoreTypeFromName(v.type)) {
        case engine::StoreType::Int:
            store.SetInt(v.key, static_cast<int>(std::strtol(v.value.c_str(), nullptr, 10)));
            break;
        case engine::StoreType::Float:
            store.SetFloat(v.key, std::strtof(v.value.c_str(), nullptr));
            break;
        case engine::StoreType::String:
            store.SetString(v.key, v.value);
            break;
        }
    }
}

} // namespace

int ReplaySession(const std::string& path, bool headless, int speed) {
    std::string error;
    const auto file = ReplayFile::Read(path, error);
    if (!file) {
        engine::Log::Error("The recording " + path + " is damaged: " + error);
        return 2;
    }
    // Declared before the engine and the scopes that use it, so it is destroyed after them.
    engine::MemoryStore store;
    LoadSave(store, *file);
    // Set after the recorded save is loaded, so that it replaces the recorded speed; 0 or less
    // keeps that speed.
    if (speed > 0) store.SetInt("PlayerData:gameSpeed", speed);
    SaveStore::Scope saveScope(store);
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope(analytics);

    const auto content = GameContent::Load(file->content);
    // Stays null for a headless replay, and the engine is then built without a window.
    std::unique_ptr<engine::Platform> platform;
    if (!headless) {
        // An empty folder in the recording stands for the default one, which must be spelled out
        // here to find the pictures.
        const std::string dir = file->content.empty() ? DefaultContentDir() : file->content;
        engine::SdlPlatformOptions po;
        po.artDir = dir + "/art";
        po.art = content->art;
        po.iconFile = po.artDir + "/app_icon.svg";
        // The recording's own frames, shown at the display's pace.
        po.fixedFrameTime = true;
        po.paceFixedFrames = true;
        platform = engine::SdlPlatform::Create(po);
        if (!platform) {
            engine::Log::Error("No window could be opened; replay with --headless");
            return 2;
        }
    }
    // The recording's own seed, so that the engine's random numbers can come out the same again.
    engine::Engine engine(std::move(platform), file->seed);
    // The odds as the recording had them: the built-in player and the tutorial wait for them.
    InstallRunOdds(engine, file->odds, file->seed, content);
    RegisterGameScenes(engine, content);
    SessionReplayer replayer(engine, *file);
    // Loaded only after the odds, the scenes and the replayer have been set up on the engine.
    engine.LoadSceneNow(kLoaderSceneIndex);
    // Ends when the replayer is finished or when a quit is requested, for example by closing the
    // window.
    while (!replayer.done() && !engine.quitRequested()) {
        replayer.BeforeFrame();
        engine.Step();
        replayer.AfterFrame();
    }
    // Asked first, because a replay that parted from the recording has failed however the loop
    // ended.
    if (const auto& p = replayer.parting()) {
        std::printf("replay parts from the recording at level %d, frame %d: %s\n", p->level, p->frame,
                    p->what.c_str());
        return 1;
    }
    // Stopped early without a difference so far. That is not a full match, so the result is 1 as
    // well.
    if (!replayer.done()) {
        std::printf("replay stopped at frame %d of %d\n", engine.time().frameCount(), replayer.lastFrame());
        return 1;
    }
    std::printf("replay matches the recording: %d levels, %d frames\n", replayer.levelsMatched(),
                replayer.lastFrame());
    return 0;
}
