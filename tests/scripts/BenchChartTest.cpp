/*
 * Runs the bench-chart script as a separate process on small hand-made benchmark files and checks
 * its exit code, its printed text and the SVG it writes. Entry and Doc build the JSON input,
 * RunChart or RunScript starts the script, and Points reads the plotted circles back out of the
 * SVG so that costs and positions can be compared as numbers. Files live in a TempDir made for the
 * test or for the single case, so a chart left by one case cannot satisfy another.
 */
#include "CommandRun.h"
#include "store/TempDir.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

// The script is found relative to the source content directory, so the working directory does not
// matter. The script path is quoted here, but the arguments go to the shell as they are, so
// callers quote their own paths.
CommandRun RunScript(const std::string& arguments) {
    const fs::path script = fs::path(PANTHEON_SOURCE_CONTENT_DIR) / ".." / "scripts" / "bench-chart";
    return RunCommand("'" + script.string() + "' " + arguments);
}

// Charts input into svg, the script's default mode; the --medians test calls RunScript directly
// instead.
CommandRun RunChart(const fs::path& input, const fs::path& svg) {
    return RunScript("'" + input.string() + "' -o '" + svg.string() + "'");
}

// A file that cannot be opened gives an empty string rather than an error, so a missing chart
// shows up as one without points.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One benchmark entry as Google Benchmark writes it; `extra` is appended inside the braces.
std::string Entry(const std::string& run, double realTime, const std::string& unit,
                  const std::string& extra = "") {
    // Wall and CPU time get the same number, so these entries alone cannot show which of the two
    // is charted. The run name fills both name fields, and extra has to bring its own leading
    // comma to keep the JSON valid.
    return R"({"name": ")" + run + R"(", "run_name": ")" + run +
           R"(", "run_type": "iteration", "real_time": )" + std::to_string(realTime) + R"(, "cpu_time": )" +
           std::to_string(realTime) + R"(, "time_unit": ")" + unit + "\"" + extra + "}";
}

// The comma goes before each entry except the first, so one entry or none still gives valid JSON.
std::string Doc(const std::vector<std::string>& entries) {
    std::string s = R"({"context": {"num_cpus": 1}, "benchmarks": [)";
    for (size_t i = 0; i < entries.size(); ++i)
        s += (i ? ",\n" : "\n") + entries[i];
    return s + "]}\n";
}

// One circle of the chart: population counts the combatants of both sides, ns is the cost per
// combatant-step, and cx and cy are SVG coordinates, where a smaller cy is higher up.
struct Point {
    double population = 0, ns = 0, cx = 0, cy = 0;
};

// The plotted points by (series, side), read back from the chart.
std::map<std::pair<std::string, int>, Point> Points(const std::string& svg) {
    // The attributes must appear in exactly this order with one space between them, so a change to
    // how the script writes its circles has to be made here too; otherwise no points are found.
    static const std::regex kPoint(R"re(<circle class="point" data-series="(\w+)" data-side="(\d+)" )re"
                                   R"re(data-population="([0-9.e+]+)" data-ns="([0-9.e+-]+)" )re"
                                   R"re(cx="([0-9.-]+)" cy="([0-9.-]+)")re");
    std::map<std::pair<std::string, int>, Point> points;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kPoint); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // A second circle with the same series and side would replace the first, so the size of
        // the map counts distinct keys, not circles.
        points[{m[1].str(), std::stoi(m[2].str())}] = {std::stod(m[3].str()), std::stod(m[4].str()),
                                                       std::stod(m[5].str()), std::stod(m[6].str())};
    }
    return points;
}

// The entries mix ns, us and ms on purpose, so a wrong unit conversion moves a point. The cost is
// the time divided by the population: 0.8 us is 800 ns, over 16 combatants 50 ns, and 2.56 ms over
// 256 combatants is 10000 ns.
TEST(BenchChart, BothSeriesArePlottedPerCombatantOnLogScales) {
    TempDir dir;
    // The reference's costs per combatant-step are 100 ns, 1 µs and 10 µs at 16, 64 and 256
    // combatants: equal ratios, so on log scales the points are evenly spaced both ways.
    std::ofstream(dir / "in.json") << Doc({
        Entry("BM_IslandFixedStep/8", 0.8, "us", R"(, "combatants": 16.0)"),
        Entry("BM_IslandFixedStep/32", 6400, "ns", R"(, "combatants": 64.0)"),
        Entry("BM_IslandFixedStepLiteral/8", 1.6, "us", R"(, "combatants": 16.0)"),
        Entry("BM_IslandFixedStepLiteral/32", 64, "us", R"(, "combatants": 64.0)"),
        // No combatants counter: the population is both sides, twice the argument.
        Entry("BM_IslandFixedStepLiteral/128", 2.56, "ms"),
        Entry("BM_Fight32v32", 20, "ms"),
    });
    // The out directory does not exist yet, so the script has to create it.
    const CommandRun run = RunChart(dir / "in.json", dir / "out" / "chart.svg");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(fs::exists(dir / "out" / "chart.svg")) << run.output;
    const std::string svg = Read(dir / "out" / "chart.svg");
    const auto points = Points(svg);

    const struct {
        const char* series;
        int side;
        double population, ns;
    } expected[] = {
        {"BM_IslandFixedStep", 8, 16, 50},
        {"BM_IslandFixedStep", 32, 64, 100},
        {"BM_IslandFixedStepLiteral", 8, 16, 100},
        {"BM_IslandFixedStepLiteral", 32, 64, 1000},
        {"BM_IslandFixedStepLiteral", 128, 256, 10000},
    };
    // Five points for six entries: BM_Fight32v32 belongs to neither series and must not be
    // plotted.
    EXPECT_EQ(points.size(), std::size(expected)) << svg;
    for (const auto& e : expected) {
        auto it = points.find({e.series, e.side});
        ASSERT_NE(it, points.end()) << e.series << "/" << e.side << " missing in:\n" << svg;
        EXPECT_DOUBLE_EQ(it->second.population, e.population) << e.series << "/" << e.side;
        // The tolerance is relative, so 50 ns and 10000 ns are held to the same precision.
        EXPECT_NEAR(it->second.ns, e.ns, e.ns * 1e-4) << e.series << "/" << e.side;
    }
    // These lookups cannot throw, because the loop above ends the test when an expected point is
    // missing.
    const Point &a = points.at({"BM_IslandFixedStepLiteral", 8}),
                &b = points.at({"BM_IslandFixedStepLiteral", 32}),
                &c = points.at({"BM_IslandFixedStepLiteral", 128});
    EXPECT_GT(b.cx, a.cx);
    // The population grows fourfold at both steps, 16 to 64 to 256, so the gaps must match; 0.2
    // leaves room for rounded coordinates.
    EXPECT_NEAR(b.cx - a.cx, c.cx - b.cx, 0.2);
    EXPECT_LT(b.cy, a.cy); // dearer is higher up
    EXPECT_NEAR(a.cy - b.cy, b.cy - c.cy, 0.2);
    // Same cost, same height, whichever series it belongs to.
    EXPECT_NEAR(points.at({"BM_IslandFixedStep", 32}).cy, a.cy, 0.2);

    // The angle brackets make a label match the complete text of an element, not a part of a
    // longer one.
    for (const char* label :
         {">combatants on the island, both sides (log scale)<", ">time per combatant-step (log scale)<",
          ">100 ns<", ">1 µs<", ">10 µs<", ">the game's step (BM_IslandFixedStep)<",
          ">literal scans, the reference (BM_IslandFixedStepLiteral)<"})
        EXPECT_NE(svg.find(label), std::string::npos) << label << " not in:\n" << svg;
    // This wording marks a series without runs in the legend, and here both have some.
    EXPECT_EQ(svg.find("not measured"), std::string::npos);
    // The printed table gives the reference's cost over ours per size.
    EXPECT_NE(run.output.find("2.0x"), std::string::npos) << run.output;
    // At 32 a side the reference costs 1000 ns against 100 ns, hence 10.0x; the 2.0x comes from
    // 100 ns against 50 ns at 8.
    EXPECT_NE(run.output.find("10.0x"), std::string::npos) << run.output;
}

TEST(BenchChart, EachPointIsTheMedianOfItsRepetitions) {
    // Builds a summary entry as written after repetitions. Its CPU time is far from its wall time,
    // so charting the CPU time of the median would give 0.0625 ns instead of 200. The spread
    // entries carry 0 combatants, since a counter that does not vary has no deviation, and they
    // must not be used as a population.
    const auto aggregate = [](const char* name, double t) {
        return std::string(R"({"name": "BM_IslandFixedStep/8_)") + name +
               R"(", "run_name": "BM_IslandFixedStep/8", "run_type": "aggregate", "aggregate_name": ")" +
               name + R"(", "real_time": )" + std::to_string(t) +
               R"(, "cpu_time": 0.001, "time_unit": "us", "combatants": )" +
               (std::string(name) == "median" || std::string(name) == "mean" ? "16.0}" : "0.0}");
    };
    const auto rep = [](double t) {
        return Entry("BM_IslandFixedStep/8", t, "us", R"(, "combatants": 16.0)");
    };
    // In the first case the median of 3.2 us over 16 combatants gives 200 ns, where the mean would
    // give about 433. The plain runs are out of order: sorted, the middle one is 4.8 us, so 300
    // ns, while the middle by position would give 1000. The failed run has no time at all, which
    // leaves 1.6 us and 100 ns.
    const struct {
        const char* what;
        std::vector<std::string> entries;
        double ns;
    } cases[] = {
        {"the median aggregate, not the mean",
         {rep(1.6), rep(3.2), rep(16), aggregate("mean", 6.93), aggregate("median", 3.2),
          aggregate("stddev", 8), aggregate("cv", 1.2)},
         200},
        {"the median of plain runs", {rep(1.6), rep(16), rep(4.8)}, 300},
        {"a run that failed is left out",
         {rep(1.6), R"({"name": "BM_IslandFixedStep/8", "run_name": "BM_IslandFixedStep/8", )"
                    R"("run_type": "iteration", "error_occurred": true, "error_message": "no fight"})"},
         100},
    };
    for (const auto& c : cases) {
        TempDir dir;
        std::ofstream(dir / "in.json") << Doc(c.entries);
        const CommandRun run = RunChart(dir / "in.json", dir / "chart.svg");
        ASSERT_EQ(run.exitCode, 0) << c.what << ": " << run.output;
        const auto points = Points(Read(dir / "chart.svg"));
        // Repetitions and summaries share one run name, so they have to collapse into a single
        // point.
        ASSERT_EQ(points.size(), 1u) << c.what;
        EXPECT_NEAR(points.begin()->second.ns, c.ns, 1e-3) << c.what;
    }
}

TEST(BenchChart, AMissingSeriesIsNamedAndTheOtherStillDrawn) {
    TempDir dir;
    std::ofstream(dir / "in.json") << Doc(
        {Entry("BM_IslandFixedStep/8", 1.6, "us", R"(, "combatants": 16.0)"),
         Entry("BM_IslandFixedStep/512", 300, "us", R"(, "combatants": 1024.0)")});
    const CommandRun run = RunChart(dir / "in.json", dir / "chart.svg");
    // A missing reference is not an error: the script still succeeds, and says so both in the
    // legend and in its printed output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string svg = Read(dir / "chart.svg");
    const auto points = Points(svg);
    EXPECT_EQ(points.size(), 2u) << svg;
    EXPECT_TRUE(points.count({"BM_IslandFixedStep", 512}));
    EXPECT_NE(svg.find(">literal scans, the reference (BM_IslandFixedStepLiteral): not measured<"),
              std::string::npos)
        << svg;
    EXPECT_NE(run.output.find("no BM_IslandFixedStepLiteral/N runs"), std::string::npos) << run.output;
}

// In contrast to a missing reference series, these inputs leave nothing to draw. Each has to end
// with exit code 1 and a message that starts with the script's name and tells the cause.
TEST(BenchChart, InputItCannotChartFailsWithoutWritingAChart) {
    const struct {
        const char* what;
        const char* json; // null: no input file at all
        const char* message;
    } cases[] = {
        {"no file", nullptr, "cannot read"},
        {"not JSON", "BM_IslandFixedStep/8 1.6 us\n", "is not JSON"},
        {"JSON of something else", R"({"levels": [1, 2]})", "not Google Benchmark JSON"},
        {"no island step runs",
         R"({"benchmarks": [{"name": "BM_Fight32v32", "run_name": "BM_Fight32v32",)"
         R"( "real_time": 20, "cpu_time": 20, "time_unit": "ms"}]})",
         "no BM_IslandFixedStep/N"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // For the null case nothing is written, so the script is given a path that does not exist.
        if (c.json) std::ofstream(dir / "in.json") << c.json;
        const CommandRun run = RunChart(dir / "in.json", dir / "chart.svg");
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(std::string("bench-chart: ")), std::string::npos)
            << c.what << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
        EXPECT_FALSE(fs::exists(dir / "chart.svg")) << c.what;
    }
}

// The three fights take 21, 19 and 40 ms, so the median is 21, neither the fastest nor the mean of
// about 26.7. BM_Tweens has to take both its times from its median entry, 20 and 19 us, not from
// the mean before it.
TEST(BenchChart, MediansListsEveryBenchmarkWithItsCountersAndDrawsNothing) {
    TempDir dir;
    std::ofstream(dir / "in.json") << Doc({
        Entry("BM_Fight32v32", 21, "ms", R"(, "gameSeconds": 23.5)"),
        Entry("BM_Fight32v32", 19, "ms", R"(, "gameSeconds": 23.5)"),
        Entry("BM_Fight32v32", 40, "ms", R"(, "gameSeconds": 23.5)"),
        Entry("BM_IslandFixedStep/8", 1.6, "us", R"(, "combatants": 16.0)"),
        // Aggregates only, as --benchmark_report_aggregates_only writes them, and a fit over
        // sizes that has no median.
        R"({"name": "BM_Tweens_mean", "run_name": "BM_Tweens", "run_type": "aggregate", "aggregate_name": "mean",)"
        R"( "real_time": 30, "cpu_time": 29, "time_unit": "us"})",
        R"({"name": "BM_Tweens_median", "run_name": "BM_Tweens", "run_type": "aggregate", "aggregate_name": )"
        R"("median", "real_time": 20, "cpu_time": 19, "time_unit": "us"})",
        R"({"name": "BM_Start_BigO", "run_name": "BM_Start", "run_type": "aggregate", "aggregate_name": "BigO",)"
        R"( "real_time": 0.1, "cpu_time": 0.1, "time_unit": "us"})",
    });
    // An output path is passed although this mode draws nothing, so the last check shows that it
    // is left unused.
    const CommandRun run =
        RunScript("--medians '" + (dir / "in.json").string() + "' -o '" + (dir / "chart.svg").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::regex fight(R"re(BM_Fight32v32 +21 ms wall +21 ms CPU +gameSeconds=23.5\n)re");
    const std::regex step(R"re(BM_IslandFixedStep/8 +1.6 us wall +1.6 us CPU +combatants=16\n)re");
    EXPECT_TRUE(std::regex_search(run.output, fight)) << run.output;
    EXPECT_TRUE(std::regex_search(run.output, step)) << run.output;
    // The leading line break ties the name to the start of a line, and the one at the end rules
    // out any counters, since these entries have none.
    EXPECT_TRUE(std::regex_search(run.output, std::regex(R"re(\nBM_Tweens +20 us wall +19 us CPU\n)re")))
        << run.output;
    EXPECT_EQ(run.output.find("BM_Tweens"), run.output.rfind("BM_Tweens")) << "listed once:\n" << run.output;
    // With only a BigO fit there is no median to list, so the benchmark is left out.
    EXPECT_EQ(run.output.find("BM_Start"), std::string::npos) << run.output;
    EXPECT_LT(run.output.find("BM_Fight32v32"), run.output.find("BM_IslandFixedStep/8"))
        << "in the file's order";
    EXPECT_FALSE(fs::exists(dir / "chart.svg"));
}

} // namespace
