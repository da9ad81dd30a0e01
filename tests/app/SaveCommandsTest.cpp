// `pantheon save dump|check|reset` and a headless run, as a maintainer's script runs them: what
// they print, how they exit, and what they leave in the save.
#include "CommandRun.h"
#include "engine/store/SqliteStore.h"
#include "store/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sqlite3.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The variable assignment in front of the command holds for that one run and leaves the test's own
// environment alone. Both paths are in single quotes, so spaces survive the shell, while args is
// pasted in as it is: it may hold several words, and callers must quote the paths inside it
// themselves.
std::string Pantheon(const std::string& args, const TempDir& home) {
    // The default save lives under the temporary folder, never the tester's own.
    return "XDG_DATA_HOME='" + home.path().string() + "' '" + PANTHEON_BINARY + "' " + args;
}

// Opened in binary, so that two readings can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes straight through SQLite and not through the store, which is how a value of the wrong type
// gets into a save. It returns void because ASSERT_EQ needs that; a failed open ends this helper
// but not the test that called it.
void Sql(const fs::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // The handle must be gone before the caller takes its snapshot of the file, or an open
    // connection could still hold a part of the change.
    sqlite3_close(h);
}

// A cleanly closed save on level 3 with 900 coins.
fs::path MakeSave(const TempDir& dir, const std::string& name = "s.db") {
    std::string error;
    auto path = dir / name;
    // The store is a local variable, so it is gone when the path comes back, and callers may edit
    // the rows, read the bytes or take away write permission.
    auto store = engine::SqliteStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    // Levels are stored counting from zero: index 2 is what the headless run prints as "level 3".
    store->SetInt("PlayerData:selectedLevelIdx", 2);
    store->SetInt("PlayerData:isFirstTimeStarting", 0);
    store->SetString("PlayerData:currencyContainers", R"({"list":[{"currencyType":0,"amount":900}]})");
    return path;
}

// A newline at the very end adds no empty last line, and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The untouched save goes first and must exit with 0, which shows that the later exit code 1 comes
// from the edit and not from the way the save was made.
TEST(SaveCheckCommand, ExitsOneOnABadValueAndChangesNothing) {
    TempDir dir;
    auto db = MakeSave(dir);
    CommandRun clean = RunCommand(Pantheon("save check --save '" + db.string() + "'", dir));
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_NE(clean.output.find("Every saved value is readable and in range"), std::string::npos);

    // Each edit spoils one value in its own way: a word where a number belongs, a number below the
    // range, a number above it under a key MakeSave does not write, and no value at all.
    const char* edits[] = {
        "UPDATE prefs SET value='three' WHERE key='PlayerData:selectedLevelIdx'",
        "UPDATE prefs SET value=-5 WHERE key='PlayerData:selectedLevelIdx'",
        "INSERT INTO prefs VALUES('CurrentSelectedGod','int',99)",
        "UPDATE prefs SET value=NULL WHERE key='PlayerData:currencyContainers'",
    };
    for (const char* edit : edits) {
        // A new folder and save for each edit, so that a warning can only come from the value
        // spoiled in this round.
        TempDir d;
        auto bad = MakeSave(d);
        Sql(bad, edit);
        // Taken after the edit and before the first command, so the comparison below covers both
        // the dump and the check.
        const std::string before = Bytes(bad);
        const std::string dumped = RunCommand(Pantheon("save dump --save '" + bad.string() + "'", d)).output;
        CommandRun check = RunCommand(Pantheon("save check --save '" + bad.string() + "'", d));
        EXPECT_EQ(check.exitCode, 1) << edit << "\n" << check.output;
        EXPECT_NE(check.output.find("[warning] Saved value \""), std::string::npos) << check.output;
        EXPECT_EQ(Bytes(bad), before) << edit;
        EXPECT_FALSE(fs::exists(bad.string() + "-wal")) << "nothing is created beside the save";
        // A second dump must read the same as the one made before the check: the bad value is
        // still there to be looked at, not replaced by a default.
        EXPECT_EQ(RunCommand(Pantheon("save dump --save '" + bad.string() + "'", d)).output, dumped) << edit;
        EXPECT_EQ(dumped.find(".corrupt"), std::string::npos);
    }
}

TEST(SaveCommands, DumpAndCheckWorkOnAReadOnlyFileAndFolder) {
    TempDir dir;
    fs::create_directories(dir / "saves");
    auto db = MakeSave(dir, "saves/s.db");
    // Removing these bits leaves the read bits as they were, so the commands can still open the
    // save.
    const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(db, noWrite, fs::perm_options::remove);
    // The folder is closed as well, because SQLite may want to create its helper files beside the
    // database, and here it cannot.
    fs::permissions(dir / "saves", noWrite, fs::perm_options::remove);
    CommandRun dump = RunCommand(Pantheon("save dump --save '" + db.string() + "'", dir));
    CommandRun check = RunCommand(Pantheon("save check --save '" + db.string() + "'", dir));
    CommandRun reset = RunCommand(Pantheon("save reset --save '" + db.string() + "'", dir));
    // Deleting a file needs write permission on its folder, so this comes before the checks. The
    // save itself stays read-only, and the last dump below still has to cope with that.
    fs::permissions(dir / "saves", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    // A dumped value is its key, its type and the raw value with tabs between them, so level 3
    // shows as 2.
    EXPECT_NE(dump.output.find("PlayerData:selectedLevelIdx\tint\t2"), std::string::npos) << dump.output;
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // Wiping a read-only save is refused, and it still holds its values.
    EXPECT_EQ(reset.exitCode, 1) << reset.output;
    EXPECT_NE(reset.output.find("read-only"), std::string::npos) << reset.output;
    EXPECT_NE(
        RunCommand(Pantheon("save dump --save '" + db.string() + "'", dir)).output.find("selectedLevelIdx"),
        std::string::npos);
}

TEST(SaveCommands, AMissingSaveOrAnEmptyPathIsAnErrorThatTouchesNoSave) {
    TempDir dir;
    // The player's own save, which an empty path must never reach.
    fs::create_directories(dir / "pantheon-isles");
    // Pantheon() points XDG_DATA_HOME at this folder, so this file is the save the program would
    // use if no path were given.
    auto own = MakeSave(dir, "pantheon-isles/save.db");
    const std::string ownBefore = Bytes(own);
    for (const char* command : {"dump", "check", "reset"}) {
        CommandRun missing = RunCommand(
            Pantheon(std::string("save ") + command + " --save '" + (dir / "none.db").string() + "'", dir));
        EXPECT_EQ(missing.exitCode, 1) << command << "\n" << missing.output;
        EXPECT_NE(missing.output.find("No save at"), std::string::npos) << missing.output;
        // SQLite creates a missing database when it is opened in its usual mode, so even dump and
        // check could leave an empty save behind if they did not look first.
        EXPECT_FALSE(fs::exists(dir / "none.db"));
    }
    // The empty path comes after the subcommand, before it, and in a headless run, since each must
    // refuse it and not take it for "no path given".
    for (const char* args : {"save reset --save ''", "save dump --save ''", "save check --save ''",
                             "--save '' save reset", "--headless --autoplay --levels 1 --save ''"}) {
        CommandRun empty = RunCommand(Pantheon(args, dir));
        EXPECT_NE(empty.exitCode, 0) << args << "\n" << empty.output;
        EXPECT_NE(empty.output.find("empty path"), std::string::npos) << args << "\n" << empty.output;
    }
    // One comparison at the end covers all the runs above, the three resets with an empty or
    // missing path among them.
    EXPECT_EQ(Bytes(own), ownBefore);
}

TEST(HeadlessRun, AReadOnlySaveIsOneErrorLineThenPlaysOnFromItsProgressNotSaved) {
    TempDir dir;
    auto db = MakeSave(dir);
    // Only the file loses its write permission here; its folder can still be written to.
    fs::permissions(db, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string before = Bytes(db);
    CommandRun run = RunCommand(Pantheon(
        "--headless --autoplay --odds estimate --levels 2 --seed 3 --save '" + db.string() + "'", dir));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    int errors = 0;
    std::vector<std::string> levels;
    // The prefixes are matched at the start of a line only, so the same words in the middle of a
    // message do not count.
    for (const auto& line : Lines(run.output)) {
        if (line.starts_with("[error]")) ++errors;
        if (line.starts_with("level ")) levels.push_back(line);
    }
    EXPECT_EQ(errors, 1) << run.output;
    // An ASSERT, because the next check reads levels[0], which must exist.
    ASSERT_EQ(levels.size(), 2u) << run.output;
    // The saved level 3 is where play goes on.
    EXPECT_TRUE(levels[0].starts_with("level 3: ")) << levels[0];
    for (const auto& line : levels)
        EXPECT_TRUE(line.ends_with(" (not saved)")) << line;
    EXPECT_EQ(Bytes(db), before);

    // A writable save says nothing of the kind.
    TempDir other;
    // The same kind of run on a writable save is the counterpart: it shows that the error and the
    // "(not saved)" marks come from the lost permission and not from headless play itself.
    auto kept = MakeSave(other);
    CommandRun normal = RunCommand(Pantheon(
        "--headless --autoplay --odds estimate --levels 1 --seed 3 --save '" + kept.string() + "'", other));
    EXPECT_EQ(normal.output.find("not saved"), std::string::npos) << normal.output;
    EXPECT_EQ(normal.output.find("[error]"), std::string::npos) << normal.output;
}

} // namespace
