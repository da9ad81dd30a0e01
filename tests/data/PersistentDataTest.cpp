/*
 * Covers the typed values that sit between game code and the installed save store. A value reads
 * its key on first use, caches the result and writes through on set_value, while a missing or
 * unreadable key yields the default. The tests compare the wrapper with the raw text in the
 * fixture's store, which fixes the key prefix and the saved format of flags, lists and times.
 * Unreadable text is a path of its own: it is logged, copied to a second key and left in place
 * until the next write.
 */
#include "game/data/PersistentData.h"

#include "data/SaveStoreFixture.h"
#include "game/data/TimeData.h"

#include <gtest/gtest.h>

namespace {

using PersistentValues = SaveStoreTest;

TEST_F(PersistentValues, KeysCarryThePrefixWithNothingAdded) {
    EXPECT_EQ(PlayerDataUtil::StoreKey("x"), "PlayerData:x");
    EXPECT_EQ(PlayerDataUtil::StoreKey("BottomBar:UnlockedButtons"), "PlayerData:BottomBar:UnlockedButtons");
    IntData value("a:b", 0);
    value.set_value(4);
    EXPECT_EQ(store.GetInt("PlayerData:a:b"), 4);
    EXPECT_EQ(store.Entries().size(), 1u);
}

TEST_F(PersistentValues, OnlyAStoredOneIsTrue) {
    // A flag is true only when exactly 1 is stored. With a default of true, a stored 2 or -1 still
    // reads as false, because the default counts only when the key is absent.
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    } cases[] = {{1, false, true},  {2, true, false},           {0, true, false},
                 {-1, true, false}, {std::nullopt, true, true}, {std::nullopt, false, false}};
    for (const auto& c : cases) {
        // Clears the previous case, otherwise the absent cases would still find a flag.
        store.DeleteAll();
        if (c.stored) store.SetInt("PlayerData:flag", *c.stored);
        EXPECT_EQ(PlayerDataUtil::GetBool("flag", c.defaultValue), c.expected)
            << (c.stored ? std::to_string(*c.stored) : "absent") << " default " << c.defaultValue;
    }
    PlayerDataUtil::SetBool("flag", true);
    EXPECT_EQ(store.GetInt("PlayerData:flag"), 1);
    PlayerDataUtil::SetBool("flag", false);
    EXPECT_EQ(store.GetInt("PlayerData:flag", 9), 0);
}

TEST_F(PersistentValues, ReadOnceThenServedFromTheCache) {
    store.SetInt("PlayerData:n", 3);
    IntData n("n", 0);
    EXPECT_FALSE(n.hasValue());
    EXPECT_EQ(n.value(), 3);
    EXPECT_TRUE(n.hasValue());
    // Writes past the wrapper, straight into the store. The cached 3 must survive, which shows
    // that the second read does not go back to the store.
    store.SetInt("PlayerData:n", 8);
    EXPECT_EQ(n.value(), 3);
    // Another store installed is another run: read afresh.
    engine::MemoryStore other;
    SaveStore::Scope inner(other);
    // The new store has no such key, so the default comes back. The cache belongs to the store it
    // was read from, and a static value does not leak from one save into another.
    EXPECT_EQ(n.value(), 0);
}

TEST_F(PersistentValues, EveryWriteGoesThroughAndRunsTheCallbackOnce) {
    std::vector<float> seen;
    FloatData f("f", 1.0f, [&](const float& v) { seen.push_back(v); });
    f.set_value(2.5f);
    // The same value again still runs the callback: set_value does not compare with the old value.
    f.set_value(2.5f);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 2.5f}));
    EXPECT_EQ(store.GetFloat("PlayerData:f"), 2.5f);
    // Setting a value writes to the store but does not flush; that is left to the caller.
    EXPECT_EQ(store.flushCount(), 0);
    StringData s("s", "d");
    EXPECT_EQ(s.value(), "d");
    s.set_value("hello");
    EXPECT_EQ(store.GetString("PlayerData:s"), "hello");
    EXPECT_FALSE(store.HasKey("PlayerData:f.corrupt"));
}

TEST_F(PersistentValues, ListsUseTheWrapperTextAndNeverShareTheDefault) {
    IntListData ints("ints", {3, 1, 4});
    auto& list = ints.value();
    EXPECT_EQ(list, (std::vector<int>{3, 1, 4}));
    // The reference leads into the cache, so this edit is seen by later readers, while the default
    // and the store stay unchanged until set_value.
    list.push_back(9);
    EXPECT_EQ(ints.defaultValue(), (std::vector<int>{3, 1, 4}));
    EXPECT_FALSE(store.HasKey("PlayerData:ints"));
    // The argument is the cached list itself, so set_value must cope with being handed its own
    // storage.
    ints.set_value(list);
    EXPECT_EQ(store.GetString("PlayerData:ints"), R"({"list":[3,1,4,9]})");

    StringListData strings("strings", {});
    strings.set_value({"a", "b"});
    EXPECT_EQ(store.GetString("PlayerData:strings"), R"({"list":["a","b"]})");
    // An empty list is saved as a wrapper around an empty array. The key stays, so the default
    // does not return on the next read.
    strings.set_value({});
    EXPECT_EQ(store.GetString("PlayerData:strings"), R"({"list":[]})");

    store.SetString("PlayerData:stored", R"({"list":[5]})");
    IntListData stored("stored", {});
    EXPECT_EQ(stored.value(), (std::vector<int>{5}));
}

TEST_F(PersistentValues, GetObjectGivesAFreshRecordEachTime) {
    IntList def{{1, 2}};
    IntList a = PlayerDataUtil::GetObject("obj", def);
    // Changes a copy. Unlike value(), GetObject keeps nothing that a later call could see.
    a.list.push_back(3);
    EXPECT_EQ(PlayerDataUtil::GetObject("obj", def).list, (std::vector<int>{1, 2}));
    PlayerDataUtil::SetObject("obj", a);
    EXPECT_EQ(store.GetString("PlayerData:obj"), R"({"list":[1,2,3]})");
}

TEST_F(PersistentValues, UnreadableListsAreKeptAsideAndTheDefaultUsed) {
    // In order: no JSON at all, one element of the wrong type, a wrapper without the list field, a
    // bare array, and empty text. A single bad element rejects the entire list, so the leading 1
    // of the second text is not kept.
    const char* texts[] = {"garbage", R"({"list":[1,"x"]})", R"({"items":[1]})", R"([1,2])", ""};
    for (const char* text : texts) {
        engine::MemoryStore fresh;
        SaveStore::Scope s(fresh);
        fresh.SetString("PlayerData:ints", text);
        engine::LogCapture log;
        IntListData ints("ints", {7});
        EXPECT_EQ(ints.value(), (std::vector<int>{7})) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"PlayerData:ints\""), 1) << text;
        // The fallback "none" matters for the empty text: it tells a saved empty copy from no copy
        // at all.
        EXPECT_EQ(fresh.GetString("PlayerData:ints.corrupt", "none"), text);
        // Until the game writes the key, the original stays where it was.
        EXPECT_EQ(fresh.GetString("PlayerData:ints"), text);
        ints.set_value({8});
        EXPECT_EQ(fresh.GetString("PlayerData:ints"), R"({"list":[8]})");
        // The write replaces the original, so from now on the copy is the one place where the old
        // text survives.
        EXPECT_EQ(fresh.GetString("PlayerData:ints.corrupt", "none"), text);
    }
}

TEST_F(PersistentValues, TimeIsTheDecimalTickCountSinceYearOne) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, DateTime::UnixEpochTicks);
    // A second has 10,000,000 ticks. This moment is 1,709,211,907 seconds after the start of 1970,
    // and with the epoch's 621,355,968,000,000,000 ticks added it gives the number here.
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 13, 5, 7).ticks, 638448087070000000);

    DateTime start = DateTime::FromCivil(2020, 5, 17, 8);
    std::vector<DateTime> seen;
    TimeData t("last", start, [&](DateTime d) { seen.push_back(d); });
    EXPECT_EQ(t.value(), start.ticks);
    EXPECT_FALSE(store.HasKey("PlayerData:last"));
    DateTime later = start + std::chrono::hours(3);
    t.set_time(later);
    // Times are saved as decimal text, not as a number.
    EXPECT_EQ(store.GetString("PlayerData:last"), std::to_string(later.ticks));
    EXPECT_EQ(seen, std::vector<DateTime>{later});
    EXPECT_EQ(t.time(), later);

    TimeData quiet("quiet", start);
    // Raw ticks may be negative and are stored unchanged, and a value without a callback can be
    // set just the same.
    quiet.set_value(-5);
    EXPECT_EQ(store.GetString("PlayerData:quiet"), "-5");
}

TEST_F(PersistentValues, TimeSpansCountFromTheGivenMoment) {
    DateTime now = DateTime::FromCivil(2021, 3, 1, 12);
    TimeData t("t", now - std::chrono::hours(25));
    // 24 hours minus the 25 that have passed is -1 hour. The result is not held at zero, so a
    // negative span means that the day is over.
    EXPECT_EQ(t.timeLeftTo24H(now), -TimeSpan(std::chrono::hours(1)));
    EXPECT_EQ(t.timeSince(now), TimeSpan(std::chrono::hours(25)));
    TimeData recent("recent", now - std::chrono::hours(1));
    EXPECT_EQ(recent.timeLeftTo24H(now), TimeSpan(std::chrono::hours(23)));
}

TEST_F(PersistentValues, UnreadableTimesAreKeptAside) {
    // The text may hold an optional minus and digits, nothing else. Empty text, trailing letters,
    // a plus sign, leading space, a decimal point, a number beyond 64 bits and a lone minus are
    // all refused, with no partial number taken.
    for (const char* text : {"", "12a", "+5", " 5", "1.5", "99999999999999999999", "-"}) {
        engine::MemoryStore fresh;
        SaveStore::Scope s(fresh);
        fresh.SetString("PlayerData:t", text);
        engine::LogCapture log;
        TimeData t("t", DateTime::FromTicks(42));
        EXPECT_EQ(t.value(), 42) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"PlayerData:t\""), 1) << text;
        EXPECT_EQ(fresh.GetString("PlayerData:t.corrupt", "none"), text);
    }
    // The smallest 64-bit value has no positive counterpart, so a parser that reads the digits
    // first and negates them afterwards would overflow here.
    EXPECT_EQ(TimeData::ParseTicks("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(TimeData::ParseTicks("0"), 0);
}

} // namespace
