/*
 * Checks session recordings from three sides: the program recording and replaying, the line format
 * through ReplayFile alone, and the scene paths that name tapped objects. The program's tests
 * write files to a temporary folder, run the binary and judge it by exit code and output. Code 0
 * means the replay matched, 1 that it parted from the recording, and 2 that a file could not be
 * used. The session test records once and then replays copies with a single line changed or added,
 * so each failure has one known cause.
 */
#include "CommandRun.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/devtools/ReplayFile.h"
#include "game/devtools/ScenePath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty list, which the caller's check on the number of
// lines then catches.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Replaces what the file held before, so one name can serve many cases. An empty list leaves an
// empty file, which the case without a header needs.
void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path);
    for (auto& l : lines)
        out << l << "\n";
}

// The process id keeps test programs that run at the same time apart. Tests within one process
// share the name, which works because the destructor removes the folder before the next test
// creates it.
struct TempDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("replay_" + std::to_string(getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    // Division binds tighter than +, so `"--save " + dir / "s.db" + " --report "` joins the path
    // first and needs no brackets.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

std::string Pantheon(const std::string& args) {
    return std::string(PANTHEON_BINARY) + " " + args;
}

} // namespace

// The built-in player's two levels, recorded and replayed through the program itself.
TEST(Replay, ARecordedSessionOfTheBuiltInPlayerReplaysToTheSameLevelEnds) {
    TempDir dir;
    const std::string rec = dir / "s.jsonl";
    const auto recorded =
        RunCommand(Pantheon("--headless --autoplay --odds estimate --levels 2 --seed 3 --save " +
                            dir / "s.db" + " --report " + dir / "r.json" + " --record " + rec));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;

    // The file: a header with the seed and the starting save, taps with frames and scene paths,
    // and each level's end with the report's stateHash.
    const auto lines = Lines(rec);
    // The least that two levels can leave: a header, two level ends and the closing line.
    ASSERT_GE(lines.size(), 4u);
    const auto header = nlohmann::json::parse(lines.front());
    EXPECT_EQ(header["type"], "header");
    EXPECT_EQ(header["seed"], 3);
    EXPECT_TRUE(header["save"].is_array());
    std::ifstream reportIn(dir / "r.json");
    const auto report = nlohmann::json::parse(reportIn);
    // Read as 64-bit integers, because a hash passed through a double would lose its low bits and
    // different states could compare equal.
    std::vector<uint64_t> reported, recordedHashes;
    for (auto& l : report["levels"])
        reported.push_back(l["stateHash"].get<uint64_t>());
    int taps = 0;
    for (auto& line : lines) {
        const auto j = nlohmann::json::parse(line);
        if (j["type"] == "level") recordedHashes.push_back(j["stateHash"].get<uint64_t>());
        if (j["type"] == "tap") {
            ++taps;
            EXPECT_TRUE(j["path"].get<std::string>().starts_with("Canvas/")) << line;
        }
    }
    // Without this, a recording that held no taps would skip the path check above and still pass.
    EXPECT_GT(taps, 10);
    // Compares number, order and values, so a level missing from either file fails as well.
    EXPECT_EQ(recordedHashes, reported);
    EXPECT_EQ(nlohmann::json::parse(lines.back())["type"], "end");

    // The replay gets neither a seed nor a save on the command line: both are in the recording's
    // header.
    const auto replayed = RunCommand(Pantheon("--replay " + rec + " --headless"));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("replay matches the recording: 2 levels"), std::string::npos)
        << replayed.output;

    // A first level that ended otherwise: the replay names it and its frame, and stops there.
    auto tampered = lines;
    int firstEnd = 0;
    // `line` refers into the copy, so assigning to it edits the recording in place. The loop stops
    // after the first level line and leaves the second level alone, so the replay has to part at
    // level 1. firstEnd keeps that line's frame for the message here and for the drift check
    // below.
    for (auto& line : tampered) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] != "level") continue;
        firstEnd = j["frame"].get<int>();
        j["stateHash"] = j["stateHash"].get<uint64_t>() + 1;
        line = j.dump();
        break;
    }
    WriteLines(dir / "t.jsonl", tampered);
    const auto parted = RunCommand(Pantheon("--replay " + dir / "t.jsonl" + " --headless"));
    EXPECT_EQ(parted.exitCode, 1) << parted.output;
    EXPECT_NE(parted.output.find("at level 1, frame " + std::to_string(firstEnd)), std::string::npos)
        << parted.output;

    // A fight that goes otherwise is caught at the first check of the combat state after it parts,
    // long before its level ends.
    auto drifted = lines;
    int checked = 0;
    // Alters the first check at frame 900 or later. The game replays as before and only the
    // expected hash differs, which to the replay looks the same as a fight that drifted.
    for (auto& line : drifted) {
        auto j = nlohmann::json::parse(line);
        if (j["type"] != "check" || j["frame"].get<int>() < 900) continue;
        checked = j["frame"].get<int>();
        // Flipping one bit always gives another value, whatever the hash was.
        j["stateHash"] = j["stateHash"].get<uint64_t>() ^ 4;
        line = j.dump();
        break;
    }
    ASSERT_GT(checked, 0) << "no check of the combat state in the recording";
    // The check has to lie before the end of the first level, or the message expected below could
    // not name level 1.
    ASSERT_LT(checked, firstEnd);
    WriteLines(dir / "c.jsonl", drifted);
    const auto drift = RunCommand(Pantheon("--replay " + dir / "c.jsonl" + " --headless"));
    EXPECT_EQ(drift.exitCode, 1) << drift.output;
    EXPECT_NE(drift.output.find("at level 1, frame " + std::to_string(checked) +
                                ": the combat state has stateHash"),
              std::string::npos)
        << drift.output;

    // A session that closed in another state than the recording's, with every level the same.
    auto lastState = lines;
    // The last line is the closing one, as checked above, so only the final state is altered and
    // both level ends still match.
    auto endLine = nlohmann::json::parse(lastState.back());
    endLine["stateHash"] = endLine["stateHash"].get<uint64_t>() ^ 1;
    lastState.back() = endLine.dump();
    WriteLines(dir / "e.jsonl", lastState);
    const auto closed = RunCommand(Pantheon("--replay " + dir / "e.jsonl" + " --headless"));
    EXPECT_EQ(closed.exitCode, 1) << closed.output;
    // Level 3, because two levels have ended by then and the session closes in the one after them.
    EXPECT_NE(closed.output.find("at level 3, frame " + std::to_string(endLine["frame"].get<int>()) +
                                 ": the session ends with stateHash"),
              std::string::npos)
        << closed.output;

    // A tap that never happened in the game replayed: a control that is not there.
    auto ghost = lines;
    // Goes directly behind the header, since frames in a recording may not run backwards. Placed
    // after a later event, frame 20 would make the file damaged, with exit code 2, instead of a
    // replay that parts with code 1.
    ghost.insert(ghost.begin() + 1, R"({"type":"tap","frame":20,"path":"Canvas/NoSuchButton"})");
    WriteLines(dir / "g.jsonl", ghost);
    const auto lost = RunCommand(Pantheon("--replay " + dir / "g.jsonl" + " --headless"));
    EXPECT_EQ(lost.exitCode, 1) << lost.output;
    EXPECT_NE(lost.output.find("at level 1, frame 20: the tap on Canvas/NoSuchButton"), std::string::npos)
        << lost.output;
}

TEST(Replay, ADamagedRecordingIsAClearErrorWithExitTwo) {
    TempDir dir;
    const std::string header = R"({"type":"header","seed":3,"options":{"content":""},"save":[]})";
    struct Case {
        std::vector<std::string> lines;
        const char* says;
    };
    const Case cases[] = {
        {{}, "no header line"},
        {{"not json"}, "line 1: not a JSON object"},
        {{R"({"type":"tap","frame":3,"path":"A"})"}, "line 1: the first line is not the header"},
        {{R"({"type":"header","save":[]})"}, "line 1: no \"seed\""},
        {{R"({"type":"header","seed":3,"save":[{"key":"k","type":"blob","value":"1"}]})"},
         "unknown type \"blob\""},
        {{header, R"({"type":"tap","frame":3})"}, "line 2: no \"path\""},
        {{header, R"({"type":"tap","frame":"x","path":"A"})"}, "line 2: \"frame\" has the wrong type"},
        {{header, R"({"type":"jump","frame":3})"}, "line 2: an unknown line type \"jump\""},
        {{header, R"({"type":"key","frame":9,"key":"escape"})", R"({"type":"key","frame":4,"key":"escape"})"},
         "line 3: frame 4 comes after frame 9"},
        {{header, R"({"type":"level","frame":9,"level":1,"result":"victory"})"}, "line 2: no \"stateHash\""},
        {{header, R"({"type":"check","frame":300})"}, "line 2: no \"stateHash\""},
        {{header, R"({"type":"end","frame":9})", R"({"type":"key","frame":10,"key":"h"})"},
         "line 3: a line after the end"},
        {{header, "{\"type\":\"tap\",\"frame\":3,\"path\":\"Canvas/Pa"}, "line 2: not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        WriteLines(dir / "d.jsonl", c.lines);
        const auto run = RunCommand(Pantheon("--replay " + dir / "d.jsonl" + " --headless"));
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find("is damaged: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    // The folders of this path do not exist, so the recording cannot be opened, and the run must
    // end with code 2 instead of playing on unrecorded.
    const auto unwritable = RunCommand(Pantheon("--headless --frames 5 --save " + dir / "u.db" +
                                                " --record " + dir / "no/such/folder/r.jsonl"));
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.output.find("Could not write the recording to"), std::string::npos)
        << unwritable.output;
    // Nothing ever writes none.jsonl. A missing file has its own message but shares code 2 with a
    // damaged one.
    const auto missing = RunCommand(Pantheon("--replay " + dir / "none.jsonl" + " --headless"));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("cannot be read"), std::string::npos) << missing.output;
}

TEST(Replay, AFileReadBackHoldsWhatWasWritten) {
    ReplayFile f;
    f.seed = 12345678901234ull;
    f.content = "/some/content";
    // Values are kept as text beside the name of their type. The string entry holds JSON itself,
    // so its quotes must survive being written inside another JSON line.
    f.save = {{"PlayerData:gameSpeed", "int", "4"},
              {"GameData:x", "float", "0.22"},
              {"s", "string", "{\"list\":[]}"}};
    std::string text = f.HeaderLine() + "\n";
    ReplayFile::Event tap{ReplayFile::Event::Kind::Tap, 7, "Canvas/Panels/Main/StartLevelButton", 0, "", 0};
    ReplayFile::Event key{ReplayFile::Event::Kind::Key, 9, "escape", 0, "", 0};
    // Close to the largest 64-bit value, so reading it as a signed number or a double would change
    // it.
    ReplayFile::Event end{ReplayFile::Event::Kind::Level, 900, "", 2, "defeat", 18446744073709551557ull};
    ReplayFile::Event check{ReplayFile::Event::Kind::Check, 600, "", 0, "", 77};
    // Written by frame, 7, 9, 600 and 900, not in the order declared above: with `end` before
    // `check` the parser would refuse the text.
    for (auto& e : {tap, key, check, end})
        text += ReplayFile::EventLine(e) + "\n";
    text += ReplayFile::EndLine(903, 42) + "\n";
    std::string error;
    const auto back = ReplayFile::Parse(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, f.seed);
    EXPECT_EQ(back->content, f.content);
    ASSERT_EQ(back->save.size(), 3u);
    EXPECT_EQ(back->save[2].value, "{\"list\":[]}");
    // Four, not five: the closing line is no event and comes back as endFrame and endStateHash.
    ASSERT_EQ(back->events.size(), 4u);
    EXPECT_EQ(back->events[0].target, tap.target);
    EXPECT_EQ(back->events[1].kind, ReplayFile::Event::Kind::Key);
    EXPECT_EQ(back->events[2].kind, ReplayFile::Event::Kind::Check);
    EXPECT_EQ(back->events[2].stateHash, 77u);
    EXPECT_EQ(back->events[3].stateHash, end.stateHash) << "all 64 bits";
    EXPECT_EQ(back->events[3].result, "defeat");
    EXPECT_EQ(back->endFrame, 903);
    EXPECT_EQ(back->endStateHash, 42u);
}

// Names shared by siblings are told apart by their place; a path finds back the very object.
TEST(ScenePath, APathLeadsBackToTheSameObject) {
    engine::Engine e;
    auto& canvas = e.CreateGameObject("Canvas");
    auto& hand = e.CreateGameObject("Hand", &canvas.transform());
    auto& a = e.CreateGameObject("Card", &hand.transform());
    auto& b = e.CreateGameObject("Card", &hand.transform());
    auto& other = e.CreateGameObject("Other", &hand.transform());
    e.CreateGameObject("Canvas"); // a second root of the same name
    auto& kept = e.CreateGameObject("Keeper");
    e.DontDestroyOnLoad(kept);
    auto& inKept = e.CreateGameObject("Button", &kept.transform());

    // A name gets an index, counted from 0, only where siblings share it. Two roots are called
    // Canvas and two children Card, so both carry one, while Hand and Other stand alone and do
    // not.
    EXPECT_EQ(ScenePathOf(b), "Canvas[0]/Hand/Card[1]");
    EXPECT_EQ(ScenePathOf(other), "Canvas[0]/Hand/Other");
    EXPECT_EQ(ScenePathOf(inKept), "Keeper/Button");
    for (engine::GameObject* go : {&a, &b, &other, &inKept})
        EXPECT_EQ(FindByScenePath(e, ScenePathOf(*go)), go) << ScenePathOf(*go);
    // In turn: an index past the last Card, an index that is no number, an unknown root, an empty
    // last name, and a child below an object that has none. All must give null rather than the
    // nearest match.
    for (const char* missing : {"Canvas[0]/Hand/Card[2]", "Canvas[0]/Hand/Card[x]", "Nothing",
                                "Canvas[0]/Hand/", "Canvas[0]/Hand/Card[1]/Deeper"})
        EXPECT_EQ(FindByScenePath(e, missing), nullptr) << missing;
}
