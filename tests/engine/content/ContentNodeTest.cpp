/*
 * Reads small JSON records through ContentNode and checks the values, the defaults that stay and
 * the exact warning lines. ReadRecord stands for a typical reader: it starts from a Record's
 * defaults, overwrites them field by field and finally reports leftovers. Nodes made from lists
 * and objects carry their path along, so a warning deep inside still names its place. Within a
 * record marked as whole, the first problem silences the later ones and marks the record as
 * failed.
 */
#include "engine/content/ContentNode.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::content::ContentNode;
using engine::content::ContentReport;
using nlohmann::json;

// A record with the defaults the reader falls back to.
struct Record {
    float speed = 2.5f;
    int count = 4;
    bool loop = false;
    std::string name = "plain";
    engine::Vector2 size{1, 2};
    std::vector<std::string> names{"a"};
    enum class Kind { First, Second, Third } kind = Kind::Second;
};

// The fields of `r` serve as the fallbacks, so they must hold their defaults before the reads.
// Number limits are inclusive: a count of 9 passes, 10 would not.
Record ReadRecord(const ContentNode& o) {
    Record r;
    o.Read("speed", r.speed, 0.5f, 10);
    o.Read("count", r.count, 0, 9);
    o.Read("loop", r.loop);
    o.Read("name", r.name);
    o.Read("size", r.size);
    o.Read("names", r.names);
    // The 3 is the number of enumerators, so 0 to 2 are accepted and stand for First to Third.
    o.ReadEnum("kind", r.kind, 3);
    // Must follow the reads, because a field counts as unknown when nothing has asked for it. A
    // "parts" list read by the caller beforehand is therefore not reported here.
    o.ReportUnknown();
    return r;
}

TEST(ContentNode, GoodValuesAreReadAndMissingOnesKeepTheDeclaredDefault) {
    ContentReport report;
    json doc = json::parse(R"({"speed": 3, "count": 9, "loop": true, "name": "x", "size": [4, 5],
                               "names": ["b", "c"], "kind": 2, "notes": "for designers"})");
    Record r = ReadRecord(ContentNode(doc, "f.json", "recs[0]", report));
    // Clean although ReadRecord never asks for "notes": that field is accepted in a record as a
    // remark.
    EXPECT_TRUE(report.clean()) << report.warnings().front();
    EXPECT_FLOAT_EQ(r.speed, 3);
    EXPECT_EQ(r.count, 9);
    EXPECT_TRUE(r.loop);
    EXPECT_EQ(r.name, "x");
    EXPECT_FLOAT_EQ(r.size.y, 5);
    EXPECT_EQ(r.names, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(r.kind, Record::Kind::Third);

    // The temporary object lives until the end of this full expression, so it outlasts the
    // reading. The report is shared with the first record and has to stay clean.
    Record defaults = ReadRecord(ContentNode(json::object(), "f.json", "recs[1]", report));
    EXPECT_TRUE(report.clean());
    EXPECT_FLOAT_EQ(defaults.speed, 2.5f);
    EXPECT_EQ(defaults.name, "plain");
    EXPECT_EQ(defaults.kind, Record::Kind::Second);
}

// Every bad value is one line in one form, logged as a warning, and the default stays.
TEST(ContentNode, EachBadValueIsOneLineNamingFileAndPath) {
    struct Case {
        const char* field;
        const char* expected;
    } cases[] = {
        {R"("speed": "fast")", "f.json: recs[0].speed: expected a number; using 2.5"},
        {R"("speed": 11)", "f.json: recs[0].speed: must lie in [0.5, 10]; using 2.5"},
        {R"("count": 1.5)", "f.json: recs[0].count: expected a whole number in [0, 9]; using 4"},
        {R"("count": -1)", "f.json: recs[0].count: expected a whole number in [0, 9]; using 4"},
        {R"("loop": 1)", "f.json: recs[0].loop: expected true or false; using false"},
        {R"("name": 7)", "f.json: recs[0].name: expected a text; using \"plain\""},
        {R"("size": [1])", "f.json: recs[0].size: expected [x, y]; using [1, 2]"},
        {R"("names": "b")", "f.json: recs[0].names: expected a list of names; using none"},
        {R"("names": ["b", 3])", "f.json: recs[0].names[1]: expected a name; using none"},
        {R"("kind": 3)", "f.json: recs[0].kind: expected a whole number in [0, 2]; using 1"},
        {R"("sped": 3)", "f.json: recs[0].sped: unknown field; using nothing (ignored)"},
    };
    for (const Case& c : cases) {
        // Report and log are new for each case, so one line in each is exactly what this bad value
        // caused.
        ContentReport report;
        engine::LogCapture log;
        json doc = json::parse(std::string("{") + c.field + "}");
        Record r = ReadRecord(ContentNode(doc, "f.json", "recs[0]", report));
        // An ASSERT, because the next line reads element 0.
        ASSERT_EQ(report.warnings().size(), 1u) << c.field;
        EXPECT_EQ(report.warnings()[0], c.expected);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.expected), 1) << c.field;
        // Checked after every case, so a bad value in one field must not disturb the others
        // either.
        EXPECT_FLOAT_EQ(r.speed, 2.5f);
        EXPECT_EQ(r.count, 4);
        EXPECT_EQ(r.kind, Record::Kind::Second);
    }
}

TEST(ContentNode, ListsAndChildrenCarryTheirPath) {
    ContentReport report;
    json doc = json::parse(R"({"recs": [{"speed": 1}, {"speed": "no"}], "one": {"speed": 99}, "bad": 3})");
    // With an empty path the warnings begin at the field itself, as in "recs[1].speed", with no
    // dot in front.
    ContentNode root(doc, "f.json", "", report);
    auto recs = root.List("recs", true, "no records");
    ASSERT_TRUE(recs);
    ASSERT_EQ(recs->size(), 2u);
    ReadRecord(recs->Item(1));
    auto one = root.Object("one", true, "none");
    ASSERT_TRUE(one);
    ReadRecord(*one);
    // The last argument is the text put after "using". The flag says whether the list is required:
    // a missing one is reported only then, so "optional" adds no line, while a value of the wrong
    // type, like "bad", is reported.
    EXPECT_FALSE(root.List("bad", true, "no bad ones"));
    EXPECT_FALSE(root.List("missing", true, "no missing ones"));
    EXPECT_FALSE(root.List("optional", false, "none"));
    EXPECT_EQ(report.warnings(), (std::vector<std::string>{
                                     "f.json: recs[1].speed: expected a number; using 2.5",
                                     "f.json: one.speed: must lie in [0.5, 10]; using 2.5",
                                     "f.json: bad: expected a list; using no bad ones",
                                     "f.json: missing: missing list; using no missing ones",
                                 }));
}

// A record used whole: its first problem, wherever it sits inside, is its one line, with the
// record's fallback; the record reads as failed and a record beside it is not touched.
TEST(ContentNode, AWholeRecordReportsItsFirstProblemOnlyAndFails) {
    ContentReport report;
    json doc = json::parse(R"({"recs": [{"speed": "no", "count": 99, "parts": [{"loop": 1}], "sped": 1},
                                        {"parts": [{"loop": true}, {"name": 7, "x": 1}], "count": -1},
                                        {"speed": 3, "parts": [{"loop": true}]},
                                        {"speed": 0}]})");
    auto recs = ContentNode(doc, "f.json", "", report).List("recs", true, "none");
    ASSERT_TRUE(recs);
    std::vector<bool> failed;
    // Stops before the fourth record, which is read without Whole further down for comparison.
    for (size_t i = 0; i < 3; ++i) {
        // Made anew for each record, so one failure does not carry over to the next. It must
        // outlive the reads through `rec`, since its flag is looked at after them.
        engine::content::WholeRecord whole{"nothing (record skipped)"};
        const ContentNode rec = recs->Item(i).Whole(whole);
        // Parts first, so a problem inside one comes before those of the record itself.
        if (auto parts = rec.List("parts", false, "none"))
            for (size_t p = 0; p < parts->size(); ++p)
                ReadRecord(parts->Item(p));
        ReadRecord(rec);
        // The node and the WholeRecord tell the same state, even when the problem was found in a
        // child node from "parts".
        EXPECT_EQ(rec.failed(), whole.failed);
        failed.push_back(whole.failed);
    }
    // Read as an ordinary record, so the bad speed costs only that field and the line names its
    // default, 2.5.
    ReadRecord(recs->Item(3));
    EXPECT_EQ(failed, (std::vector<bool>{true, true, false}));
    // The first record has four problems, but its parts are read first, so "loop" is the one told.
    // In the second, "name" comes before the unknown "x" and the bad count. The third is good and
    // adds nothing.
    EXPECT_EQ(report.warnings(), (std::vector<std::string>{
                                     "f.json: recs[0].parts[0].loop: expected true or false; using "
                                     "nothing (record skipped)",
                                     "f.json: recs[1].parts[1].name: expected a text; using nothing "
                                     "(record skipped)",
                                     "f.json: recs[3].speed: must lie in [0.5, 10]; using 2.5",
                                 }));
}

TEST(ContentNode, AnUnreadableFileIsOneErrorAndNoDocument) {
    ContentReport report;
    engine::LogCapture log;
    // The second argument is the name used in messages, the third the fallback text. The failure
    // counts as one entry in the report but is logged as an error rather than a warning.
    EXPECT_FALSE(engine::content::ReadJsonFile("/nonexistent/x.json", "x.json", "no records", report));
    ASSERT_EQ(report.count(), 1);
    EXPECT_EQ(report.warnings()[0], "x.json: cannot read /nonexistent/x.json; using no records");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "x.json: cannot read"), 1);
}

} // namespace
