/*
 * Feeds a recording's taps and keys back into the running game and looks for the first point where
 * the two differ. Four cursors walk the one event list, one for each kind, so input can be queued
 * ahead while levels and checks wait for their frame. Call BeforeFrame, play the frame, then call
 * AfterFrame, until done(). Once Part has stored a parting, both calls return at once.
 */
#include "game/devtools/SessionReplayer.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/devtools/AutoPlayer.h"
#include "game/devtools/ScenePath.h"

#include <algorithm>

namespace {
using Kind = ReplayFile::Event::Kind;

// The index of the next event of a kind at or after `from`.
size_t Next(const ReplayFile& f, size_t from, Kind kind) {
    // Gives the list's size when no such event is left, which is the end mark the cursors are
    // tested against.
    while (from < f.events.size() && f.events[from].kind != kind)
        ++from;
    return from;
}
} // namespace

// Keeps a reference to the file, so the ReplayFile must outlive the replayer. Without an end line
// the last event's frame is the stop; with no events either, it is 0.
SessionReplayer::SessionReplayer(engine::Engine& engine, const ReplayFile& file)
    : engine_(engine), file_(file) {
    lastFrame_ = file.endFrame.value_or(file.events.empty() ? 0 : file.events.back().frame);
    tapAt_ = Next(file_, 0, Kind::Tap);
    keyAt_ = Next(file_, 0, Kind::Key);
    levelAt_ = Next(file_, 0, Kind::Level);
    checkAt_ = Next(file_, 0, Kind::Check);
}

int SessionReplayer::CurrentLevel() const {
    // Once recorded levels 1, 2 and 3 have all matched, this gives 4; a recording without level
    // ends gives 1.
    if (levelAt_ < file_.events.size()) return file_.events[levelAt_].level;
    for (auto it = file_.events.rbegin(); it != file_.events.rend(); ++it)
        if (it->kind == Kind::Level) return it->level + 1;
    return 1;
}

// Keeps the first parting, as later differences may just follow from it.
void SessionReplayer::Part(int level, int frame, std::string what) {
    if (!parting_) parting_ = Parting{level, frame, std::move(what)};
}

void SessionReplayer::BeforeFrame() {
    if (parting_) return;
    const int played = engine_.time().frameCount();
    auto& events = engine::EventSystem::Of(engine_);
    // A tap is a press on one frame and a release, which reaches the control, on the next:
    // queued now, it lands on the frame after the coming one.
    while (tapAt_ < file_.events.size() && file_.events[tapAt_].frame <= played + 2) {
        // With 48 frames played, a tap recorded on frame 50 is queued now: pressed on 49, released
        // on 50.
        const auto& e = file_.events[tapAt_];
        engine::GameObject* control = FindByScenePath(engine_, e.target);
        if (!control || !events.Tap(*control)) {
            Part(CurrentLevel(), e.frame, "the tap on " + e.target + " finds nothing to tap");
            return;
        }
        tapAt_ = Next(file_, tapAt_ + 1, Kind::Tap);
    }
    // A key is queued one frame ahead, not two: one recorded on frame 50 goes in when 49 are
    // played.
    while (keyAt_ < file_.events.size() && file_.events[keyAt_].frame <= played + 1) {
        engine_.GetSystem<engine::Input>().PressKey(file_.events[keyAt_].target);
        keyAt_ = Next(file_, keyAt_ + 1, Kind::Key);
    }
}

void SessionReplayer::AfterFrame() {
    if (parting_) return;
    const int frame = engine_.time().frameCount();
    // The state is compared before the level end, the same order in which the recorder writes
    // them.
    if (checkAt_ < file_.events.size() && file_.events[checkAt_].frame <= frame) {
        const uint64_t hash = CombatStateHash(engine_);
        if (hash != file_.events[checkAt_].stateHash) {
            Part(CurrentLevel(), frame,
                 "the combat state has stateHash " + std::to_string(hash) + " where the recording has " +
                     std::to_string(file_.events[checkAt_].stateHash));
            return;
        }
        checkAt_ = Next(file_, checkAt_ + 1, Kind::Check);
    }
    const ReplayFile::Event* expected = levelAt_ < file_.events.size() ? &file_.events[levelAt_] : nullptr;
    if (auto end = levels_.AfterFrame(engine_)) {
        if (!expected) {
            Part(end->level, frame, "a level ends that the recording does not have");
        } else if (expected->frame != frame) {
            // An early end is reported where it happened: ended at 1180 but recorded at 1200, the
            // parting is at 1180.
            Part(expected->level, std::min(frame, expected->frame),
                 "the level ends at frame " + std::to_string(frame) + ", in the recording at frame " +
                     std::to_string(expected->frame));
        } else if (end->result != expected->result || end->stateHash != expected->stateHash) {
            Part(expected->level, frame,
                 end->result + " with stateHash " + std::to_string(end->stateHash) +
                     " where the recording has " + expected->result + " with stateHash " +
                     std::to_string(expected->stateHash));
        } else {
            ++levelsMatched_;
            engine::Log::Info("Replay: level " + std::to_string(end->level) + " matches at frame " +
                              std::to_string(frame));
            levelAt_ = Next(file_, levelAt_ + 1, Kind::Level);
        }
        return;
    }
    // No level ended in this frame. If the recorded end is due, waiting longer cannot make it
    // match, as the frames must be equal.
    if (expected && frame >= expected->frame) {
        Part(expected->level, expected->frame, "the recording's level ends here, the replay's does not");
        return;
    }
    // A session closed in the middle of a level is compared where it closed.
    if (frame == lastFrame_ && file_.endStateHash && CombatStateHash(engine_) != *file_.endStateHash)
        Part(CurrentLevel(), frame,
             "the session ends with stateHash " + std::to_string(CombatStateHash(engine_)) +
                 " where the recording has " + std::to_string(*file_.endStateHash));
}

bool SessionReplayer::done() const {
    return parting_.has_value() || engine_.time().frameCount() >= lastFrame_;
}
