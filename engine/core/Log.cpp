#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    Log::Sink sink;
    LogLevel maxLevel = LogLevel::Info;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = state();
    if (static_cast<int>(level) > static_cast<int>(s.maxLevel)) return;
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMaxLevel(LogLevel level) {
    state().maxLevel = level;
}
LogLevel Log::MaxLevel() {
    return state().maxLevel;
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Error:
        return "error";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Info:
        return "info";
    }
    return "?";
}

LogCapture::LogCapture() : previousLevel_(Log::MaxLevel()) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
        entries_.push_back({level, std::string(m)});
    });
    Log::SetMaxLevel(LogLevel::Info);
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMaxLevel(previousLevel_);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace engine
