#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
// Distinct warnings and errors remembered for folding; past this many, lines print as they come
// (a run that logs that many different problems has one problem: its input).
constexpr size_t kMaxFolded = 10000;

struct Repeat {
    LogLevel level;
    long long count = 0;
};

struct LogState {
    Log::Sink sink;
    LogLevel maxLevel = LogLevel::Info;
    // Lines may come from worker threads (a clip rendered in the background).
    std::recursive_mutex mutex;
    // Warnings and errors printed to standard error so far, and how often each came again;
    // `order` keeps them in the order first seen, for the summary.
    std::unordered_map<std::string, Repeat> seen;
    std::vector<std::string> order;
};
LogState& state() {
    static LogState s;
    return s;
}
// A thread that works in the background may keep its information lines to itself.
thread_local LogLevel gThreadMaxLevel = LogLevel::Debug;
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) > static_cast<int>(gThreadMaxLevel)) return;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (static_cast<int>(level) > static_cast<int>(s.maxLevel)) return;
    if (s.sink) {
        s.sink(level, message);
        return;
    }
    if (level != LogLevel::Info) {
        auto it = s.seen.find(std::string(message));
        if (it != s.seen.end()) {
            ++it->second.count;
            return;
        }
        if (s.seen.size() < kMaxFolded) {
            s.seen.emplace(std::string(message), Repeat{level, 0});
            s.order.emplace_back(message);
        }
    }
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::ReportRepeats() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& message : s.order) {
        const Repeat& r = s.seen.at(message);
        if (r.count > 0)
            std::fprintf(stderr, "[%s] %s (repeated %lld time%s)\n", LevelName(r.level), message.c_str(),
                         r.count, r.count == 1 ? "" : "s");
    }
    s.seen.clear();
    s.order.clear();
}

void Log::SetMaxLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().maxLevel = level;
}
void Log::SetThreadMaxLevel(LogLevel level) {
    gThreadMaxLevel = level;
}
LogLevel Log::MaxLevel() {
    std::lock_guard lock(state().mutex);
    return state().maxLevel;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(state().mutex);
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
    case LogLevel::Debug:
        return "debug";
    }
    return "?";
}

LogCapture::LogCapture() : previousLevel_(Log::MaxLevel()) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view m) {
        entries_.push_back({level, std::string(m)});
    });
    Log::SetMaxLevel(LogLevel::Debug);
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
