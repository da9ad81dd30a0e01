/*
 * These tests pin down FileManager's text encoding, its JSON, plain text and binary file access,
 * and its generators, which turn a list of names into a C++ header. File tests work inside their
 * own TempDir, and failure paths are checked through a LogCapture that is alive while the failing
 * call runs. The catalogue tests have two sides: one compares the headers in the source tree with
 * fresh generator output, the other uses the same headers as compiled into this binary. After a
 * catalogue is rewritten, the binary must be rebuilt before the compiled side sees the change.
 */
#include "game/data/FileManager.h"

#include "engine/core/Log.h"
#include "game/data/AudioNameLists.h"
#include "game/data/MusicNames.h"
#include "game/data/PlayerData.h"
#include "game/data/SoundNames.h"
#include "store/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Binary mode keeps line endings as they are on disk, so the exact comparisons below hold on each
// platform. A file that cannot be opened reads as an empty string and therefore shows up as a
// mismatch, not as an error of its own.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Base64, RoundTripsAsciiAndMatchesTheStandardAlphabet) {
    // One, two and three input bytes give two, one and no padding signs, which covers each length
    // remainder. The last case is there for the end of the alphabet: its first three bytes 7f 7e
    // 3f split into the six-bit values 31, 55, 56 and 63, and 63 is written as '/'.
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foobar", "Zm9vYmFy"},
                 {"{\"list\":[]}", "eyJsaXN0IjpbXX0="},
                 {"\x7f~?>", "f34/Pg=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(FileManager::EncryptString(c.plain), c.encoded) << c.plain;
        EXPECT_EQ(FileManager::DecryptString(c.encoded), c.plain) << c.encoded;
    }
    // Appending characters one by one puts the zero character in front as a real character. A
    // string literal would end there and leave nothing to test.
    std::string every;
    for (int ch = 0; ch < 128; ++ch)
        every += static_cast<char>(ch);
    EXPECT_EQ(FileManager::DecryptString(FileManager::EncryptString(every)), every);
}

// The replacement works per character, not per byte: the two bytes of the accented letter and the
// four bytes of the emoji each end up as a single question mark. The loss happens while encoding,
// so decoding cannot bring the characters back.
TEST(Base64, CharactersBeyondAsciiBecomeQuestionMarks) {
    EXPECT_EQ(FileManager::DecryptString(FileManager::EncryptString("caf\xC3\xA9 \xF0\x9F\x8E\xB2!")),
              "caf? ?!");
}

TEST(Base64, AnInvalidTextIsLoggedAndGivesNothing) {
    // In order: a length that is not a multiple of four, a character outside the alphabet, three
    // padding signs, data after padding, and two padded texts joined together. Each must be
    // refused as a whole, with no partial result.
    for (const char* bad : {"abc", "ab$d", "a===", "ab=c", "Zg==Zg=="}) {
        LogCapture log;
        EXPECT_EQ(FileManager::DecryptString(bad), "") << bad;
        EXPECT_EQ(log.Count(LogLevel::Error, "Could not decrypt: "), 1) << bad;
        // This has to stop the test on failure, because the next check reads the first entry.
        ASSERT_EQ(log.entries().size(), 1u);
        // A message longer than its fixed prefix must carry some reason after it, without tying
        // the test to the wording.
        EXPECT_GT(log.entries()[0].message.size(), std::string("Could not decrypt: ").size())
            << "no reason given";
    }
}

TEST(Files, RecordsAndTextsRoundTripPlainAndEncoded) {
    TempDir dir;
    PlayerData::Currency::CurrencyContainer c{CurrencyType::Coins, 12};
    FileManager::SaveFile(dir / "plain.json", c);
    EXPECT_EQ(ReadAll(dir / "plain.json"), R"({"currencyType":0,"amount":12})");
    FileManager::SaveFile(dir / "secret.txt", c, true);
    // The encoded form is the same JSON passed through EncryptString, so both kinds of file hold
    // the same record. The reader has to pass the same flag as the writer.
    EXPECT_EQ(ReadAll(dir / "secret.txt"), FileManager::EncryptString(R"({"currencyType":0,"amount":12})"));
    auto back = FileManager::LoadFile<PlayerData::Currency::CurrencyContainer>(dir / "secret.txt", true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->amount, 12);
    // A string is written as it stands, without the quotes it would have as a JSON value. That is
    // also why reading this file as an int fails below.
    FileManager::SaveFile(dir / "text.txt", std::string("just words"));
    EXPECT_EQ(ReadAll(dir / "text.txt"), "just words");
    EXPECT_EQ(FileManager::LoadFile<int>(dir / "missing.json"), std::nullopt);
    // The capture starts after the missing file was tried, so the error found here belongs to the
    // unreadable text alone. Both cases return nullopt, and a caller cannot tell them apart by the
    // result.
    LogCapture log;
    EXPECT_EQ(FileManager::LoadFile<int>(dir / "text.txt"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not read"));
}

TEST(Files, BinaryRecordsRoundTripAndMissingFilesEmptyTheTarget) {
    TempDir dir;
    // Neither level of this folder is made by the test, so CreateFileBinary has to create both.
    std::string folder = (dir / "sub" / "deeper").string() + "/";
    PlayerData::TalentCards::UnlockedTalentCard card{"fire", 3};
    FileManager::CreateFileBinary(folder, "card.bin", card);
    // The target starts with values unlike the saved card, so equality afterwards proves that the
    // load replaced them.
    PlayerData::TalentCards::UnlockedTalentCard read{"other", 9};
    EXPECT_TRUE(FileManager::LoadFileBinary(folder, "card.bin", read));
    EXPECT_EQ(read, card);
    EXPECT_FALSE(FileManager::LoadFileBinary(folder, "nothing.bin", read));
    // A failed load resets the target to a default record. A caller that reuses one object
    // therefore does not carry the previous card over when a file is missing.
    EXPECT_EQ(read, PlayerData::TalentCards::UnlockedTalentCard{});
    // Replaces the record with text that is not a valid one. The load must then report failure and
    // name the file in the error, instead of filling the record with whatever the bytes give.
    FileManager::SaveFile(folder + "card.bin", std::string("PIB1 not really"));
    LogCapture log;
    EXPECT_FALSE(FileManager::LoadFileBinary(folder, "card.bin", read));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "card.bin"));
    FileManager::DeleteFile(folder, "card.bin");
    EXPECT_FALSE(std::filesystem::exists(folder + "card.bin"));
    FileManager::DeleteFile((dir / "made").string() + "/", "none");
    // DeleteFile creates the folder it is given even when there is nothing in it to delete.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "made"));
}

// Holds a repeated name, a name starting with a digit and an empty one. The two spellings of
// victory differ only in case and both stay, since C++ identifiers are case sensitive.
const std::vector<std::string> kAwkwardNames{"Victory", "victory", "Victory", "9Lives", ""};

TEST(Generators, SkipBadNamesAndSayWhy) {
    TempDir dir;
    LogCapture log;
    FileManager::SaveAsEnumList("Clips", dir / "Clips.h", kAwkwardNames, "made by a test");
    EXPECT_EQ(ReadAll(dir / "Clips.h"),
              "// made by a test\n#pragma once\nenum class Clips {\n  Victory,\n  victory,\n};\n");
    EXPECT_EQ(log.Count(LogLevel::Error, "clipName exists more than once? Victory"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "clipName start character is invalid? 9Lives"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Empty clipName"), 1);
    // Three bad names give three messages; the total shows that the accepted names are not
    // reported.
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST(Generators, StringCatalogueWithAndWithoutTheIdList) {
    TempDir dir;
    LogCapture log;
    FileManager::SaveAsStringConstsInClass("Names", dir / "Names.h", kAwkwardNames, "m");
    // The rejected names are missing from the constants and from allIds alike. The list opens with
    // an empty string, so the first real name has index 1.
    EXPECT_EQ(ReadAll(dir / "Names.h"), "// m\n"
                                        "#pragma once\n"
                                        "#include <vector>\n"
                                        "\n"
                                        "struct Names {\n"
                                        "    static constexpr const char* Victory = \"Victory\";\n"
                                        "    static constexpr const char* victory = \"victory\";\n"
                                        "\n"
                                        "      inline static const std::vector<const char*> allIds = {\n"
                                        "            \"\",\n"
                                        "            \"Victory\",\n"
                                        "            \"victory\",\n"
                                        "  };\n"
                                        "};\n");
    // The id list is a second pass with its own checks.
    EXPECT_EQ(log.Count(LogLevel::Error, "Empty clipName"), 2);
    // Without the id list the vector include goes too, and the header depends on nothing.
    FileManager::SaveAsStringConstsInClass("Names", dir / "Bare.h", {"A"}, "m", false);
    EXPECT_EQ(ReadAll(dir / "Bare.h"), "// m\n#pragma once\nstruct Names {\n"
                                       "    static constexpr const char* A = \"A\";\n\n};\n");
}

// The committed catalogues must be exactly what the generator makes of the name lists. Run with
// PANTHEON_WRITE_CATALOGUES=1 to write them again after changing a list.
TEST(Generators, CommittedAudioCataloguesAreTheGeneratorsOutput) {
    // Starts from the content folder of the source tree, because the headers under test are the
    // ones next to the code, not copies in a build folder.
    std::filesystem::path dataDir =
        std::filesystem::path(PANTHEON_SOURCE_CONTENT_DIR).parent_path() / "game" / "data";
    struct Catalogue {
        const char* className;
        const std::vector<std::string>& names;
    } catalogues[] = {{"SoundNames", SoundNameList()}, {"MusicNames", MusicNameList()}};
    for (const auto& c : catalogues) {
        auto path = dataDir / (std::string(c.className) + ".h");
        // Writing comes before the comparison, so a run that regenerates the headers also passes
        // the check on them.
        if (std::getenv("PANTHEON_WRITE_CATALOGUES"))
            FileManager::SaveAsStringConstsInClass(c.className, path, c.names, kAudioCatalogueMessage);
        EXPECT_EQ(ReadAll(path),
                  FileManager::StringConstsInClassText(c.className, c.names, kAudioCatalogueMessage))
            << path << " is out of date; run the tests with PANTHEON_WRITE_CATALOGUES=1";
    }
}

TEST(Generators, TheAudioCataloguesCompileAndListEveryName) {
    EXPECT_STREQ(SoundNames::ButtonClick_pop, "ButtonClick_pop");
    EXPECT_STREQ(SoundNames::UnlockGod, "UnlockGod");
    // The sizes include the leading empty entry: 27 is 26 sounds plus one, and 3 is two music
    // names plus one. Adding a name to a list means changing these numbers as well.
    ASSERT_EQ(SoundNames::allIds.size(), 27u);
    EXPECT_STREQ(SoundNames::allIds[0], "");
    EXPECT_STREQ(SoundNames::allIds[26], "UnlockGod");
    ASSERT_EQ(MusicNames::allIds.size(), 3u);
    EXPECT_STREQ(MusicNames::allIds[1], MusicNames::MainMenuBG);
    EXPECT_STREQ(MusicNames::allIds[2], MusicNames::InGameBG);
}

} // namespace
