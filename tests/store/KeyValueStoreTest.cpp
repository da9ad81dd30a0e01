/*
 * Runs one set of tests against both the in-memory and the SQLite store through their common
 * interface, so a difference in behaviour shows up as a failure of one of the two. The fixture
 * picks the store from the test parameter and gives each test a new one. A last test checks the
 * text form of floats.
 */
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

// Both stores must behave alike: the game runs on either.
class StoreContract : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        // Any parameter other than memory opens a database file, and a failed open stops the test
        // before its body uses the null store.
        if (GetParam() == "memory") {
            store_ = std::make_unique<MemoryStore>();
        } else {
            std::string error;
            store_ = SqliteStore::Open(dir_ / "save.db", error);
            ASSERT_TRUE(store_) << error;
        }
    }
    // Declared before the store so that it is destroyed after it: the database is closed while its
    // folder object still exists.
    TempDir dir_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContract, ValuesRoundTripInTheirOwnSlot) {
    KeyValueStore& s = *store_;
    // The lowest int, written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_TRUE(s.SetInt("i", -2147483647 - 1));
    EXPECT_TRUE(s.SetFloat("f", 0.22f));
    EXPECT_TRUE(s.SetString("s", "{\"list\":[]} \xC3\xA9"));
    EXPECT_TRUE(s.SetString("empty", ""));
    EXPECT_EQ(s.GetInt("i", 7), -2147483647 - 1);
    EXPECT_EQ(s.GetFloat("f", 7), 0.22f);
    EXPECT_EQ(s.GetString("s", "d"), "{\"list\":[]} \xC3\xA9");
    // An empty string is a stored value, so the default must not replace it.
    EXPECT_EQ(s.GetString("empty", "d"), "");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.TypeOf("f"), StoreType::Float);
    EXPECT_EQ(s.TypeOf("missing"), std::nullopt);
}

TEST_P(StoreContract, ReadingThroughAnotherSlotGivesTheDefault) {
    KeyValueStore& s = *store_;
    s.SetString("k", "12");
    // The text 12 looks like a number, but no conversion between kinds takes place.
    EXPECT_EQ(s.GetInt("k", 5), 5);
    EXPECT_EQ(s.GetFloat("k", 1.5f), 1.5f);
    // A key written again in another slot changes its kind.
    s.SetInt("k", 3);
    EXPECT_EQ(s.GetString("k", "d"), "d");
    EXPECT_EQ(s.GetInt("k", 5), 3);
    EXPECT_EQ(s.GetInt("absent", 9), 9);
}

TEST_P(StoreContract, DeletesAndListsSortedEntries) {
    KeyValueStore& s = *store_;
    s.SetString("b", "x");
    s.SetInt("a", 1);
    s.SetFloat("c", 2.5f);
    s.SetInt("gone", 1);
    EXPECT_TRUE(s.DeleteKey("gone"));
    // Deleting an absent key counts as success: the key is gone afterwards either way.
    EXPECT_TRUE(s.DeleteKey("never there"));
    auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The keys were written as b, a, c and come back as a, b, c.
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, "int");
    EXPECT_EQ(entries[0].value, "1");
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type, "string");
    EXPECT_EQ(entries[2].type, "float");
    EXPECT_EQ(entries[2].value, "2.5");
    EXPECT_TRUE(s.DeleteAll());
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_TRUE(s.Flush());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values("memory", "sqlite"));

// The text is as short as it can be while still giving back the same float, and whole numbers
// carry no decimal point.
TEST(FloatToText, IsShortestExactText) {
    EXPECT_EQ(FloatToText(0.22f), "0.22");
    EXPECT_EQ(FloatToText(1.0f), "1");
    EXPECT_EQ(FloatToText(-3.5f), "-3.5");
    EXPECT_EQ(FloatToText(1.22f), "1.22");
}

} // namespace
