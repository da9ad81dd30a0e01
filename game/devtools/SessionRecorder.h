#pragma once
#include "engine/core/Engine.h"
#include "game/devtools/LevelEndWatch.h"
#include "game/devtools/ReplayFile.h"

#include <fstream>
#include <string>

// Writes a session as it is played: the header at once, then every tap that reached a control,
// every key press and every level's end, each line flushed as it happens (a crash keeps them).
class SessionRecorder {
  public:
    // Opens `path` and writes the header; ok() is false (logged) when the file cannot be written.
    SessionRecorder(engine::Engine& engine, const std::string& path, const ReplayFile& header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    bool ok() const { return ok_; }
    // Call after every frame: notes its key presses and a level that ended in it.
    void AfterFrame();
    // Writes the end line with the last frame played.
    void Finish();

  private:
    void Write(const std::string& line);

    engine::Engine& engine_;
    std::string path_;
    std::ofstream out_;
    bool ok_ = true;
    bool finished_ = false;
    LevelEndWatch levels_;
};
