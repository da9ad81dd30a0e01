// `pantheon content check` run as a maintainer runs it: its output and its exit code.
#include "CommandRun.h"
#include "game/battle/UnitTemplates.h"
#include "store/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

CommandRun RunCheck(const std::string& contentDir) {
    return RunCommand(std::string("'") + PANTHEON_BINARY + "' content check --content '" + contentDir + "'");
}

// The caller keeps the TempDir, since the returned string is only its path.
std::string CopyOfContent(const TempDir& dir) {
    std::filesystem::copy(DefaultContentDir(), dir.path(), std::filesystem::copy_options::recursive);
    return dir.path().string();
}

TEST(ContentCheck, TheShippedContentIsClean) {
    CommandRun o = RunCheck(DefaultContentDir());
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find(": clean"), std::string::npos) << o.output;
}

TEST(ContentCheck, ABadFieldIsPrintedOnceAndExitsOne) {
    TempDir dir;
    const std::string path = CopyOfContent(dir);
    std::string text;
    {
        // The inner block closes the file before it is written again below.
        std::ifstream in(dir / "units.json");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The first soldier's health becomes a word.
    const size_t at = text.find("\"MaxHealth\"");
    ASSERT_NE(at, std::string::npos);
    // The value ends at the next comma or brace, which is kept, so the file stays valid JSON and
    // only the type of the field is wrong.
    const size_t end = text.find_first_of(",}", at);
    text.replace(at, end - at, "\"MaxHealth\": \"lots\"");
    std::ofstream(dir / "units.json") << text;

    CommandRun o = RunCheck(path);
    // Exit 1 means that the content has warnings but can still be used; 2 is kept for content the
    // game cannot be built from.
    EXPECT_EQ(o.exitCode, 1) << o.output;
    const std::string line = "units.json: soldiers[0].MaxHealth: expected a number; using 3\n";
    // Must be asserted first: if the line were absent, find and rfind would both return npos and
    // the comparison below would pass.
    ASSERT_NE(o.output.find(line), std::string::npos) << o.output;
    // The first and last occurrence are the same only when the line appears once.
    EXPECT_EQ(o.output.find(line), o.output.rfind(line)) << "printed once: " << o.output;
    EXPECT_NE(o.output.find(": 1 warning\n"), std::string::npos) << o.output;
}

TEST(ContentCheck, WithoutUnitsJsonTheGameCannotBeBuiltAndItExitsTwo) {
    TempDir dir;
    const std::string path = CopyOfContent(dir);
    // Removed after the copy, so the rest of the content is whole and the missing file alone
    // causes the refusal.
    std::filesystem::remove(dir / "units.json");
    CommandRun o = RunCheck(path);
    EXPECT_EQ(o.exitCode, 2) << o.output;
    EXPECT_NE(o.output.find("units.json: cannot read"), std::string::npos) << o.output;
}

} // namespace
