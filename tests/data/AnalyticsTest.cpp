/*
 * Checks the path of a report from the static Analytics functions to the sink that a Scope has put
 * in place. The JSON lines sink must write each report at once, append to an existing file and
 * complain only once when it cannot write. With no sink in place, reports vanish without a log
 * entry.
 */
#include "game/data/Analytics.h"

#include "engine/core/Log.h"
#include "store/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Binary mode leaves line endings untouched, so the comparisons are exact to the byte.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Analytics, ReportsAppendOneJsonObjectPerLine) {
    TempDir dir;
    auto path = dir / "analytics.jsonl";
    {
        // The block ends this sink and its scope before a second sink opens the same file, which
        // stands in for a new run.
        JsonLinesAnalytics sink(path);
        Analytics::Scope scope(sink);
        Analytics::ReportGameStarted(0);
        Analytics::ReportGameFinished(true, 0, 0);
        // Every line is on disk as soon as it is reported.
        EXPECT_EQ(ReadAll(path), "{\"event\":\"game_started\",\"level\":0}\n"
                                 "{\"event\":\"game_finished\",\"complete\":true,\"score\":0,\"level\":0}\n");
    }
    // A later run appends.
    JsonLinesAnalytics again(path);
    Analytics::Scope scope(again);
    Analytics::ReportGameFinished(false, 0, 3);
    EXPECT_EQ(ReadAll(path), "{\"event\":\"game_started\",\"level\":0}\n"
                             "{\"event\":\"game_finished\",\"complete\":true,\"score\":0,\"level\":0}\n"
                             "{\"event\":\"game_finished\",\"complete\":false,\"score\":0,\"level\":3}\n");
}

TEST(Analytics, AnUnwritableFileIsOneErrorAndReportsAreDropped) {
    TempDir dir;
    engine::LogCapture log;
    JsonLinesAnalytics sink(dir / "no-such-folder" / "analytics.jsonl");
    Analytics::Scope scope(sink);
    Analytics::ReportGameStarted(1);
    Analytics::ReportGameStarted(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Analytics: cannot write"), 1);
    // Two reports were made, yet the log holds one entry of any level.
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST(Analytics, WithoutAServiceReportsGoNowhere) {
    engine::LogCapture log;
    Analytics::ReportGameStarted(0);
    Analytics::ReportGameFinished(false, 0, 0);
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
