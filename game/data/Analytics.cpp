/*
 * Passes level reports from static calls to whichever service is installed, held as one shared
 * pointer. Scopes save and restore that pointer, so nested scopes must end in reverse order. The
 * file service turns each report into one JSON line.
 */
#include "game/data/Analytics.h"

#include "engine/core/Log.h"
#include "engine/store/JsonRecord.h"

namespace {

AnalyticsService*& Installed() {
    static AnalyticsService* service = nullptr;
    return service;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& path) : path_(path) {
    out_.open(path, std::ios::app | std::ios::binary);
    if (!out_) {
        failed_ = true;
        engine::Log::Error("Analytics: cannot write " + path.string() + "; level reports will not be kept");
    }
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
    // The first failure stops all later writing, so the log gets one error instead of one per
    // report.
    if (failed_) return;
    out_ << line << '\n';
    // Flushing each line brings a write error to light at once and leaves earlier reports on file
    // if the game stops abruptly.
    out_.flush();
    if (!out_) {
        failed_ = true;
        engine::Log::Error("Analytics: writing " + path_.string() +
                           " failed; level reports will not be kept");
    }
}

void JsonLinesAnalytics::GameStarted(int level) {
    engine::Json j;
    j["event"] = "game_started";
    j["level"] = level;
    WriteLine(j.dump());
}

void JsonLinesAnalytics::GameFinished(bool complete, int score, int level) {
    engine::Json j;
    j["event"] = "game_finished";
    j["complete"] = complete;
    j["score"] = score;
    j["level"] = level;
    WriteLine(j.dump());
}

void Analytics::ReportGameStarted(int level) {
    if (auto* s = Installed()) s->GameStarted(level);
}

void Analytics::ReportGameFinished(bool complete, int score, int level) {
    if (auto* s = Installed()) s->GameFinished(complete, score, level);
}

// Only the address is kept, so the service must outlive the scope.
Analytics::Scope::Scope(AnalyticsService& service) : previous_(Installed()) {
    Installed() = &service;
}

Analytics::Scope::~Scope() {
    Installed() = previous_;
}
