// Out-of-range options refused in words, the lab's army limit, and the built-in player under a
// frame limit: the program's own output and exit codes.
#include "CommandRun.h"
#include "store/TempDir.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {

// Only the program's path is quoted; the arguments are left for the shell to split, so a caller
// must quote any path among them.
std::string Pantheon(const std::string& args) {
    return std::string("'") + PANTHEON_BINARY + "' " + args;
}

// The longest run of digits in the text.
size_t LongestNumber(const std::string& text) {
    // The run restarts at each character that is not a digit: "from 0 to 2147483647" gives 10. The
    // largest seed has 20 digits, which is why the test below allows 20, while the largest double
    // written out in full would have 309.
    size_t longest = 0, run = 0;
    for (char c : text) {
        run = std::isdigit(static_cast<unsigned char>(c)) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

TEST(CommandLineLimits, AValueOutOfRangeIsRefusedSayingWhatIsAllowed) {
    // Ends in a space so that an option can be appended directly.
    const std::string lab = "lab fight --player 1,1,1,0 --enemy 1,1,1,0 ";
    struct Case {
        std::string args;
        std::string says;
    };
    // The values sit just outside a range or cannot be read as a number: 18446744073709551616 is
    // one more than 64 bits hold, 7x has a stray letter, and 1e999 is too large for a double.
    const Case cases[] = {
        {"--headless --frames 1 --seed -1", "--seed: must be a whole number from 0 to 18446744073709551615"},
        {"--headless --frames 1 --seed 18446744073709551616", "--seed: must be a whole number from 0 to"},
        {"--headless --frames 1 --seed 7x", "--seed: must be a whole number from 0 to"},
        {"--headless --frames -5", "--frames: must be a whole number from 0 to 2147483647"},
        {"--headless --autoplay --levels 99999999999",
         "--levels: must be a whole number from 0 to 2147483647"},
        {lab + "--seed -1", "--seed: must be a whole number from 0 to"},
        {lab + "--runs 0", "--runs: must be a whole number from 1 to 100000"},
        {lab + "--talent-health 0", "--talent-health: must be a number above 0"},
        {lab + "--talent-damage 1e999", "--talent-damage: must be a number above 0"},
        {lab + "--talent-crit 2", "--talent-crit: must be a number from 0 to 1"},
        {lab + "--talent-regen -0.5", "--talent-regen: must be a number from 0 to 1"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunCommand(Pantheon(c.args));
        // Any failing exit code will do here; the message is what is pinned down.
        EXPECT_NE(run.exitCode, 0) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        // Words, not the limits of a number type.
        EXPECT_LE(LongestNumber(run.output), 20u) << c.args << "\n" << run.output;
    }
}

// The other side of the seed limit: 2 to the power 64, less 1, must not be refused or cut down on
// the way. Without --runs the lab reports a single run.
TEST(CommandLineLimits, TheLargestSeedIsAccepted) {
    const CommandRun run =
        RunCommand(Pantheon("lab fight --player 1,0,0,0 --enemy 1,0,0,0 --json --seed 18446744073709551615"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"runs\":1"), std::string::npos) << run.output;
}

TEST(CommandLineLimits, AnArmyAboveTheLimitIsRefusedAtOnce) {
    // The limit is on the sum of the four counts: 200 + 200 + 113 + 1 is 514, though each count is
    // below 512. The last army would add up to -1 in wrapping 32-bit arithmetic and so slip under
    // the limit.
    for (const char* army : {"100000,0,0,0", "200,200,113,1", "2147483647,2147483647,1,0"}) {
        const CommandRun run =
            RunCommand(Pantheon(std::string("lab fight --player 1,1,1,1 --enemy ") + army));
        EXPECT_EQ(run.exitCode, 2) << army << "\n" << run.output;
        EXPECT_NE(run.output.find("--enemy: an army has at most 512 soldiers"), std::string::npos)
            << army << "\n"
            << run.output;
        EXPECT_EQ(run.output.find("runs:"), std::string::npos) << "no fight is run: " << run.output;
    }
    // Exactly 512 soldiers are still accepted.
    const CommandRun atLimit = RunCommand(Pantheon("lab fight --player 0,0,1,0 --enemy 512,0,0,0 --json"));
    EXPECT_EQ(atLimit.exitCode, 0) << atLimit.output;
}

// The built-in player plays under --frames: it taps, and nothing it logs comes after the last
// frame.
TEST(CommandLineLimits, AutoplayWithFramesPlaysAndStopsAtTheLastFrame) {
    TempDir dir;
    const CommandRun run = RunCommand(
        Pantheon("--headless --autoplay --odds estimate --frames 600 --seed 1 --log-level info --save '" +
                 (dir / "save.db").string() + "'"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::regex tap("Autoplay: .* at frame ([0-9]+)");
    int taps = 0, last = 0;
    // Walks over each logged tap and keeps the highest frame number, so the result does not depend
    // on the order of the lines.
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), tap), end; it != end; ++it) {
        ++taps;
        last = std::max(last, std::stoi((*it)[1]));
    }
    // Without a tap, last would stay 0 and the frame check below would pass without proving
    // anything.
    EXPECT_GT(taps, 0) << "the built-in player tapped nothing\n" << run.output;
    EXPECT_LE(last, 600);
}

} // namespace
