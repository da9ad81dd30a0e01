// What a terminal shows of a flood: each distinct warning or error once, its count at exit.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Log;

// Moves on by one character after each match. Callers end the line with a newline, so a summary
// line with a "(repeated" suffix is not counted.
size_t Occurrences(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

TEST(LogRepeats, ADistinctLineIsPrintedOnceAndItsRepeatsAreCountedAtExit) {
    // The level is shared by the whole program, so it is saved here and put back after the
    // capture.
    const auto level = Log::MaxLevel();
    Log::SetMaxLevel(engine::LogLevel::Info);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 292; ++i)
        Log::Warning("No clipData with name LogRepeatsTestClip");
    Log::Error("LogRepeatsTest error");
    Log::Error("LogRepeatsTest error");
    Log::Warning("LogRepeatsTest once");
    for (int i = 0; i < 3; ++i)
        Log::Info("LogRepeatsTest info");
    const std::string during = testing::internal::GetCapturedStderr();
    // A second capture keeps the summary apart from what was printed during the flood.
    testing::internal::CaptureStderr();
    Log::ReportRepeats();
    // After the summary the count starts again.
    Log::Warning("LogRepeatsTest once");
    const std::string atExit = testing::internal::GetCapturedStderr();
    Log::SetMaxLevel(level);

    EXPECT_EQ(Occurrences(during, "[warning] No clipData with name LogRepeatsTestClip\n"), 1u) << during;
    EXPECT_EQ(Occurrences(during, "[error] LogRepeatsTest error\n"), 1u) << during;
    EXPECT_EQ(Occurrences(during, "[info] LogRepeatsTest info\n"), 3u) << "information lines all print";
    // Of 292 calls the first was printed, which leaves 291 repeats.
    EXPECT_NE(atExit.find("[warning] No clipData with name LogRepeatsTestClip (repeated 291 times)\n"),
              std::string::npos)
        << atExit;
    EXPECT_NE(atExit.find("[error] LogRepeatsTest error (repeated 1 time)\n"), std::string::npos) << atExit;
    EXPECT_EQ(atExit.find("LogRepeatsTest once ("), std::string::npos) << "a line said once has no count";
    // Printed although the same line was printed before the summary, so the report also forgets
    // which lines were seen.
    EXPECT_EQ(Occurrences(atExit, "[warning] LogRepeatsTest once\n"), 1u) << atExit;
}

} // namespace
