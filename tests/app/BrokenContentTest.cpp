// A content folder the game cannot be built from, tried as a maintainer would: the game refuses
// to start with one line naming the file and the reason, exit 2, and `content check` says the
// same; a flood of one warning prints once, with its count at exit.
#include "CommandRun.h"
#include "game/battle/UnitTemplates.h"
#include "store/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A copy of the shipped content that a case breaks.
struct BrokenCopy {
    TempDir dir;
    BrokenCopy() { fs::copy(DefaultContentDir(), dir.path(), fs::copy_options::recursive); }
    std::string path() const { return dir.path().string(); }
    // Edits the raw characters, so a case can leave the file as invalid JSON. Json below parses
    // and writes again, so it can only make valid documents with wrong contents.
    void Text(const std::string& file, const std::function<void(std::string&)>& change) const {
        std::string text = Read(dir / file);
        change(text);
        std::ofstream(dir / file) << text;
    }
    void Json(const std::string& file, const std::function<void(json&)>& change) const {
        // The last two arguments make a parse error throw and let comments in the file pass; the
        // rewritten file no longer has those comments.
        json doc = json::parse(Read(dir / file), nullptr, true, true);
        change(doc);
        std::ofstream(dir / file) << doc.dump(1);
    }
};

// Replaces the first "MaxHealth" number of units.json with `value`.
std::function<void(const BrokenCopy&)> HealthBecomes(const std::string& value) {
    // The value is captured by copy because the returned function is kept in the static case list,
    // long after the argument is gone.
    return [value](const BrokenCopy& c) {
        c.Text("units.json", [&](std::string& t) {
            // The range runs from the key's opening quote up to the comma or brace after the
            // number, which stays: with NaN, "MaxHealth": 3, becomes "MaxHealth": NaN, and the
            // rest of the file is untouched. If the key were absent, replace would throw.
            const size_t at = t.find("\"MaxHealth\"");
            const size_t end = t.find_first_of(",}", at);
            t.replace(at, end - at, "\"MaxHealth\": " + value);
        });
    };
}

// One way to break a fresh copy, with the start of the message it must cause; the name only labels
// failures.
struct Case {
    const char* name;
    std::function<void(const BrokenCopy&)> breakIt;
    // The refusal line begins with this.
    const char* line;
};

// The order matters: other tests take "no soldiers" as entry 6 and the God of War case as the last
// one. Put a new case between those two, or change the tests that pick by position.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"units.json missing", [](const BrokenCopy& c) { fs::remove(c.dir / "units.json"); },
         "units.json: cannot read "},
        {"units.json cut short",
         [](const BrokenCopy& c) { c.Text("units.json", [](std::string& t) { t.resize(t.size() / 2); }); },
         "units.json: not valid JSON ("},
        {"NaN in units.json", HealthBecomes("NaN"), "units.json: not valid JSON ("},
        {"1e999 in units.json", HealthBecomes("1e999"), "units.json: not valid JSON ("},
        {"trailing comma in cards.json",
         [](const BrokenCopy& c) {
             // Puts the comma before the last closing bracket, so [a] becomes [a,].
             c.Text("cards.json", [](std::string& t) { t.insert(t.rfind(']'), ","); });
         },
         "cards.json: not valid JSON ("},
        {"no cards",
         [](const BrokenCopy& c) { c.Json("cards.json", [](json& d) { d["cards"] = json::array(); }); },
         "cards.json: cards: no cards"},
        {"no soldiers",
         [](const BrokenCopy& c) { c.Json("units.json", [](json& d) { d["soldiers"] = json::array(); }); },
         "units.json: soldiers: no record for class Tank"},
        {"empty content folder",
         [](const BrokenCopy& c) {
             // remove_all deletes the folder itself too, so it is made again: the case is a folder
             // that exists but holds nothing.
             fs::remove_all(c.dir.path());
             fs::create_directories(c.dir.path());
         },
         "units.json: cannot read "},
        {"the God of War removed",
         [](const BrokenCopy& c) {
             c.Json("units.json", [](json& d) {
                 auto& gods = d["gods"];
                 // Removes the first god whose myType is 1 and stops there, since erasing makes
                 // the iterator unusable for going on. The other gods stay, so the refusal has to
                 // name this one.
                 for (auto it = gods.begin(); it != gods.end(); ++it)
                     if ((*it)["myType"] == 1) {
                         gods.erase(it);
                         break;
                     }
             });
         },
         "units.json: gods: no record for GodOfWar"},
    };
    return cases;
}

// Quoted for the shell, so a build path with spaces stays one word.
std::string Pantheon() {
    return std::string("'") + PANTHEON_BINARY + "'";
}

// A newline at the very end adds no empty entry, so one printed line gives a count of 1; an empty
// line in the middle does count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

TEST(BrokenContent, TheGameRefusesToStartWithOneLineNamingTheFileAndTheReason) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh copy, so one breakage cannot hide behind another.
        BrokenCopy copy;
        c.breakIt(copy);
        const std::string save = (copy.dir / "save.db").string();
        const CommandRun play =
            RunCommand(Pantheon() + " --headless --autoplay --odds estimate --levels 1 --seed 1 --save '" +
                       save + "' --content '" + copy.path() + "'");
        EXPECT_EQ(play.exitCode, 2) << play.output;
        const auto lines = Lines(play.output);
        // An assertion rather than an expectation, because lines[0] is read next and must exist.
        ASSERT_EQ(lines.size(), 1u) << play.output;
        // rfind with position 0 can match only at the start, so a result of 0 means the line
        // begins with this text.
        EXPECT_EQ(lines[0].rfind(std::string("[error] ") + c.line, 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("the game cannot start without it"), std::string::npos) << lines[0];

        const CommandRun check = RunCommand(Pantheon() + " content check --content '" + copy.path() + "'");
        EXPECT_EQ(check.exitCode, 2) << check.output;
        // The check must print the whole refusal, compared without its "[error] " tag; further
        // output around it is allowed.
        EXPECT_NE(check.output.find(lines[0].substr(std::string("[error] ").size())), std::string::npos)
            << check.output;
    }
}

// How many pixels of the picture have exactly this colour (0xRRGGBB), and how many it has.
std::pair<long, long> CountColour(const fs::path& png, uint32_t rgb) {
    // A picture that fails to load counts as 0 of 0, which fails the strict comparisons of the
    // caller instead of passing them.
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return {0, 0};
    // One fixed layout of 32 bits a pixel lets the colours be compared as plain numbers, whatever
    // format the file was loaded in.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    long n = 0;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so the row is found by byte address
        // before it is read as pixels.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        // The mask drops the top byte, which holds no colour in this format.
        for (int x = 0; x < s->w; ++x)
            n += (row[x] & 0xffffff) == rgb;
    }
    const long all = static_cast<long>(s->w) * s->h;
    SDL_FreeSurface(s);
    return {n, all};
}

// In a window the refusal is a screen that says so, not an empty sea.
TEST(BrokenContent, AWindowShowsWhyTheGameCannotStart) {
    // Stops here with a plain reason when the virtual display tool is not installed; otherwise the
    // later checks would fail in a confusing way.
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0) << "xvfb-run is missing";
    BrokenCopy copy;
    Cases().back().breakIt(copy); // no God of War
    const fs::path shot = copy.dir / "refused.png";
    const CommandRun run =
        RunCommand("xvfb-run -a -s '-screen 0 720x1280x24' " + Pantheon() + " --content '" + copy.path() +
                   "' --save '" + (copy.dir / "save.db").string() + "' --screenshot '" + shot.string() +
                   "' --frames 5 --log-level error");
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("units.json: gods: no record for GodOfWar"), std::string::npos) << run.output;
    ASSERT_TRUE(fs::exists(shot)) << run.output;
    // Mostly the screen's dark ground, with the red title and the white lines of text on it.
    const auto [ground, all] = CountColour(shot, 0x1b1f2a);
    // For a picture of 720 by 1280, 921600 pixels, this asks for more than 460800 of the ground
    // colour.
    EXPECT_GT(ground, all / 2);
    EXPECT_GT(CountColour(shot, 0xff6b6b).first, 500);
    EXPECT_GT(CountColour(shot, 0xffffff).first, 500);
}

TEST(BrokenContent, TheLabRefusesContentItCannotBuildAFightFrom) {
    BrokenCopy copy;
    Cases()[6].breakIt(copy); // no soldiers
    // The second folder does not exist at all, so the lab must refuse a wrong path as it refuses
    // broken content.
    for (const std::string& dir : {copy.path(), std::string("/nonexistent")}) {
        const CommandRun lab =
            RunCommand(Pantheon() + " lab fight --player 1,1,1,1 --enemy 1,1,1,1 --content '" + dir + "'");
        EXPECT_EQ(lab.exitCode, 2) << lab.output;
        EXPECT_EQ(lab.output.find("runs:"), std::string::npos) << "no result after the error: " << lab.output;
        EXPECT_NE(lab.output.find("the game cannot start without it"), std::string::npos) << lab.output;
    }
}

TEST(BrokenContent, ARepeatedWarningPrintsOnceAndItsCountAtExit) {
    BrokenCopy copy;
    // Only the sound's entry is removed, which is worth a warning but does not stop the game: the
    // exit code below stays 0.
    copy.Json("audio.json", [](json& d) { d["sounds"].erase("ArcherAttack"); });
    const CommandRun play =
        RunCommand(Pantheon() + " --headless --autoplay --odds estimate --levels 1 --seed 1 --save '" +
                   (copy.dir / "save.db").string() + "' --content '" + copy.path() + "'");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    int plain = 0, summary = 0;
    for (const auto& line : Lines(play.output)) {
        // The whole line is compared, because the summary begins with the same words and would
        // otherwise be counted here as well.
        if (line == "[warning] No clipData with name ArcherAttack") ++plain;
        if (line.rfind("[warning] No clipData with name ArcherAttack (repeated ", 0) == 0) ++summary;
    }
    EXPECT_EQ(plain, 1) << play.output;
    EXPECT_EQ(summary, 1) << play.output;
    // The level still plays and says so.
    EXPECT_NE(play.output.find("level 1: "), std::string::npos) << play.output;
}

} // namespace
