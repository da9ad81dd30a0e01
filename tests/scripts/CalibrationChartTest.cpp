/*
 * Runs the calibration-chart script as a child process on small hand-written JSON inputs and
 * checks its exit code, its printed text and the SVG it writes. Each test puts input and chart in
 * a temporary folder of its own. The chart is read back whole and searched as text, so the order
 * of attributes inside a circle tag is part of what is tested.
 */
#include "CommandRun.h"
#include "store/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

CommandRun RunChart(const fs::path& input, const fs::path& svg) {
    const fs::path script = fs::path(PANTHEON_SOURCE_CONTENT_DIR) / ".." / "scripts" / "calibration-chart";
    // The single quotes keep a path with spaces in one piece; a path that itself holds a single
    // quote would break the command.
    return RunCommand("'" + script.string() + "' '" + input.string() + "' -o '" + svg.string() + "'");
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::regex& pattern) {
    // The empty braces become a default-constructed iterator, which is the end mark for regex
    // matches.
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), {}));
}

TEST(CalibrationChart, DrawsBothSeriesWithTheirErrors) {
    TempDir dir;
    const fs::path input = dir.path() / "c.json", svg = dir.path() / "c.svg";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // script starts.
    std::ofstream(input) << R"({"cases":3,"runs":10,
        "formula":{"mae":0.25,"table":[{"from":0.0,"to":0.1,"cases":1,"shown":0.05,"won":0.0},
                                       {"from":0.5,"to":0.6,"cases":2,"shown":0.55,"won":0.9}]},
        "simulated":{"mae":0.02,"table":[{"from":0.9,"to":1.0,"cases":3,"shown":0.95,"won":0.93}]}})";
    const auto run = RunChart(input, svg);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("simulated odds: mean absolute error 0.020"), std::string::npos) << run.output;
    const std::string chart = Read(svg);
    // One circle is expected per table row: the formula has two rows, the simulated series one,
    // whose three cases reappear as data-cases.
    EXPECT_EQ(Count(chart, std::regex(R"(<circle class="point" data-series="formula")")), 2);
    EXPECT_EQ(Count(chart, std::regex(R"(<circle class="point" data-series="simulated" data-cases="3")")), 1);
    EXPECT_NE(chart.find("head-count estimate: mean absolute error 0.250"), std::string::npos);
    // Shown 0.55, won 0.9: right of the middle and high up (the chart's y grows downwards).
    std::smatch m;
    // The matches point into chart, so that string must stay alive and unchanged while m is read.
    ASSERT_TRUE(
        std::regex_search(chart, m, std::regex(R"re(data-cases="2" cx="([0-9.]+)" cy="([0-9.]+)")re")));
    EXPECT_GT(std::stod(m[1]), 320);
    EXPECT_LT(std::stod(m[2]), 150);
}

TEST(CalibrationChart, OtherJsonIsRefused) {
    TempDir dir;
    const fs::path input = dir.path() / "c.json", svg = dir.path() / "c.svg";
    std::ofstream(input) << R"({"benchmarks":[]})";
    const auto run = RunChart(input, svg);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("not the output of pantheon lab calibrate --json"), std::string::npos);
    // A refused input must not leave even an empty chart behind.
    EXPECT_FALSE(fs::exists(svg));
}

} // namespace
