#pragma once
#include "engine/core/Engine.h"
#include "game/devtools/LevelEndWatch.h"
#include "game/devtools/ReplayFile.h"

#include <optional>
#include <string>

// Plays a recorded session's taps and key presses on the frames they were made, and compares
// every level's end (its frame, result and combat state) and every check of the combat state
// with the recording.
class SessionReplayer {
  public:
    // Where the replay first parts from the recording.
    struct Parting {
        int level = 0;
        int frame = 0;
        std::string what;
    };

    SessionReplayer(engine::Engine& engine, const ReplayFile& file);

    // Call before every frame: queues the taps and keys that must land in the coming frames.
    void BeforeFrame();
    // Call after every frame: checks a level that ended in it, or should have.
    void AfterFrame();
    // The recording's last frame is played, or the replay parted from it.
    bool done() const;
    const std::optional<Parting>& parting() const { return parting_; }
    int levelsMatched() const { return levelsMatched_; }
    // The frame the replay stops at.
    int lastFrame() const { return lastFrame_; }

  private:
    void Part(int level, int frame, std::string what);
    // The level the replay is in: the next recorded one, or one after the last.
    int CurrentLevel() const;

    engine::Engine& engine_;
    const ReplayFile& file_;
    size_t tapAt_ = 0, keyAt_ = 0, levelAt_ = 0, checkAt_ = 0;
    int levelsMatched_ = 0;
    int lastFrame_ = 0;
    std::optional<Parting> parting_;
    LevelEndWatch levels_;
};
