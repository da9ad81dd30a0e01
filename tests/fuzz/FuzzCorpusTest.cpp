// Every saved fuzz input (the seed corpora and each crash found, kept as a regression case) fed
// to the same entry the fuzz target feeds, without libFuzzer: what once broke stays mended.
#include "fuzz/entries/FuzzEntries.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(PANTHEON_FUZZ_CORPUS_DIR) / target))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzCorpus : public testing::TestWithParam<const char*> {};

TEST_P(FuzzCorpus, EverySavedInputPassesItsEntry) {
    const FuzzEntry entry = FindFuzzEntry(GetParam());
    ASSERT_NE(entry, nullptr);
    const auto files = InputsOf(GetParam());
    ASSERT_FALSE(files.empty()) << "no corpus for " << GetParam();
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "") << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         testing::Values("save-values", "content", "rich-text", "base64", "command-line"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
