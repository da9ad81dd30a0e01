#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Levels, most severe first; debug lines are for developers chasing one thing (for example every
// haptic a desktop cannot play).
enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// True in builds configured for development (extra information lines from the framework).
constexpr bool IsDevelopmentBuild() {
#ifdef PANTHEON_DEVELOPMENT
    return true;
#else
    return false;
#endif
}

// The process-wide log. Output goes through a replaceable sink so tests can read it. On standard
// error each distinct warning or error is printed once; ReportRepeats says how often each came
// again (a flood of one missing sound is one line, and a count at exit).
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Write(LogLevel level, std::string_view message);
    // Prints "MESSAGE (repeated N times)" for every line held back since the last call; the
    // program calls it once, at exit.
    static void ReportRepeats();

    // Lines above this level are dropped before they reach the sink.
    static void SetMaxLevel(LogLevel level);
    static LogLevel MaxLevel();
    // The most detailed level the calling thread writes, on top of the level above.
    static void SetThreadMaxLevel(LogLevel level);
    // Replaces the sink; returns the previous one. An empty sink restores standard error.
    static Sink SetSink(Sink sink);
    static const char* LevelName(LogLevel level);
};

// One captured line.
struct LogEntry {
    LogLevel level;
    std::string message;
};

// Collects every log line while it lives (all levels), then restores the previous sink.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Lines of this level that contain the text.
    int Count(LogLevel level, std::string_view text = {}) const;
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

} // namespace engine
