/*
 * Writes a session to a file line by line. Taps come in through the event system's onClick
 * callback; key presses, state checks and level ends are gathered by AfterFrame. All lines pass
 * through Write, whose ok_ flag ends the recording at the first failure.
 */
#include "game/devtools/SessionRecorder.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/ScenePath.h"

SessionRecorder::SessionRecorder(engine::Engine& engine, const std::string& path, const ReplayFile& header)
    : engine_(engine), path_(path), out_(path, std::ios::trunc) {
    Write(header.HeaderLine());
    // A file that failed to open shows up in this first write, and then no callback is set.
    if (!ok_) return;
    // The callback captures this, so the destructor must clear it before the recorder is gone.
    engine::EventSystem::Of(engine_).onClick = [this](engine::GameObject& control) {
        ReplayFile::Event e;
        e.kind = ReplayFile::Event::Kind::Tap;
        e.frame = engine_.time().frameCount();
        e.target = ScenePathOf(control);
        Write(ReplayFile::EventLine(e));
    };
}

SessionRecorder::~SessionRecorder() {
    if (auto* events = engine_.FindSystem<engine::EventSystem>()) events->onClick = nullptr;
}

void SessionRecorder::Write(const std::string& line) {
    if (!ok_) return;
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        ok_ = false;
        engine::Log::Error("Could not write the recording to " + path_);
    }
}

void SessionRecorder::AfterFrame() {
    const int frame = engine_.time().frameCount();
    if (auto* input = engine_.FindSystem<engine::Input>())
        for (const auto& key : input->keysDown()) {
            ReplayFile::Event e;
            e.kind = ReplayFile::Event::Kind::Key;
            e.frame = frame;
            e.target = key;
            Write(ReplayFile::EventLine(e));
        }
    // With 300 frames between checks, they fall on frames 300, 600 and so on, written ahead of a
    // level end on the same frame.
    if (frame % ReplayFile::kCheckEveryFrames == 0) {
        ReplayFile::Event e;
        e.kind = ReplayFile::Event::Kind::Check;
        e.frame = frame;
        e.stateHash = CombatStateHash(engine_);
        Write(ReplayFile::EventLine(e));
    }
    if (auto end = levels_.AfterFrame(engine_)) {
        ReplayFile::Event e;
        e.kind = ReplayFile::Event::Kind::Level;
        e.frame = frame;
        e.level = end->level;
        e.result = end->result;
        e.stateHash = end->stateHash;
        Write(ReplayFile::EventLine(e));
    }
}

void SessionRecorder::Finish() {
    if (finished_) return;
    // Keeps a second call from adding a second end line. The destructor does not call Finish, so
    // the owner must.
    finished_ = true;
    Write(ReplayFile::EndLine(engine_.time().frameCount(), CombatStateHash(engine_)));
}
