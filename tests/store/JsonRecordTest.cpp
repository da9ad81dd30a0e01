/*
 * Checks how structs become JSON text and come back, using two small records of which one holds a
 * list of the other. A record describes itself through a static JsonFields function that pairs
 * each name with a member pointer, and both writing and reading work from that description.
 * Reading gives an empty result on failure and puts the place and the reason into the error
 * string.
 */
#include "engine/store/JsonRecord.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The gap between the values shows that the number itself is written: Green must appear as 2, not
// as its position 1.
enum class Colour { Red = 0, Green = 2 };

struct Inner {
    std::string name;
    int level = 0;
    // The order of this tuple is the order of the written fields, and the names here are the keys
    // in the text.
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("name", &Inner::name), JsonField("level", &Inner::level)};
    }
};

// Fields deliberately declared out of alphabetical order.
struct Outer {
    int zeta = 0;
    Colour colour = Colour::Red;
    float alpha = 0;
    bool on = false;
    std::vector<Inner> items;
    static constexpr auto JsonFields() {
        return std::tuple{JsonField("zeta", &Outer::zeta), JsonField("colour", &Outer::colour),
                          JsonField("alpha", &Outer::alpha), JsonField("on", &Outer::on),
                          JsonField("items", &Outer::items)};
    }
};

TEST(JsonRecord, WritesCompactFieldsInDeclarationOrderWithEnumsAsIntegers) {
    // The values fill the members in declaration order, so moving a member of Outer changes what
    // this line means. The quote inside the second name must come out escaped.
    Outer o{7, Colour::Green, 0.22f, true, {{"x", 2}, {"y\"z", -1}}};
    EXPECT_EQ(
        WriteJson(o),
        R"({"zeta":7,"colour":2,"alpha":0.22,"on":true,"items":[{"name":"x","level":2},{"name":"y\"z","level":-1}]})");
    // A float of zero keeps its decimal point as 0.0, while the integer zero is written as a bare
    // 0.
    EXPECT_EQ(WriteJson(Outer{}), R"({"zeta":0,"colour":0,"alpha":0.0,"on":false,"items":[]})");
}

TEST(JsonRecord, ReadsBackWhatItWrote) {
    Outer o{-3, Colour::Green, 1.5f, true, {{"a", 1}}};
    std::string error;
    auto back = ReadJson<Outer>(WriteJson(o), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->zeta, -3);
    EXPECT_EQ(back->colour, Colour::Green);
    // Exact comparison works here because 1.5 has an exact binary form.
    EXPECT_EQ(back->alpha, 1.5f);
    ASSERT_EQ(back->items.size(), 1u);
    EXPECT_EQ(back->items[0].name, "a");
}

TEST(JsonRecord, RejectsTextsOfTheWrongShapeSayingWhere) {
    // Here where is a part of the expected message, looked up as a substring. It names the failing
    // field, with an index inside a list, as in items[0].level. The value 4294967296 is 2 to the
    // power 32, which would turn into 0 if it were simply cut down to 32 bits.
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"zeta\":1", "not valid JSON"},
        {"[1,2]", "expected an object"},
        {R"({"colour":0,"alpha":0,"on":false,"items":[]})", "zeta: missing"},
        {R"({"zeta":"1","colour":0,"alpha":0,"on":false,"items":[]})", "zeta: expected an integer"},
        {R"({"zeta":1.5,"colour":0,"alpha":0,"on":false,"items":[]})", "zeta: expected an integer"},
        {R"({"zeta":4294967296,"colour":0,"alpha":0,"on":false,"items":[]})", "zeta: integer out of range"},
        {R"({"zeta":1,"colour":0,"alpha":0,"on":1,"items":[]})", "on: expected true or false"},
        {R"({"zeta":1,"colour":0,"alpha":0,"on":false,"items":{}})", "items: expected a list"},
        {R"({"zeta":1,"colour":0,"alpha":0,"on":false,"items":[{"name":"a"}]})", "items[0].level: missing"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(ReadJson<Outer>(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(JsonRecord, IgnoresFieldsItDoesNotList) {
    std::string error;
    // The unknown field comes first and the known ones are swapped against the declaration, so
    // reading must go by name and not by position.
    auto r = ReadJson<Inner>(R"({"extra":[1],"level":3,"name":"n"})", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->level, 3);
    EXPECT_EQ(r->name, "n");
}

} // namespace
