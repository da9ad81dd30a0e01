/*
 * Feeds JSON to AnimatorController, parsed in memory or read from a file, and checks both the
 * controller that comes out and the lines written to the log. Reading is forgiving: a bad part is
 * reported by source and field path, then dropped or given a default, and the rest is kept. A null
 * controller or an empty list comes back when nothing usable remains.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using nlohmann::json;

TEST(AnimatorController, ReadsStatesEventsAndTransitionsFromJson) {
    json j = json::parse(R"({
        "name": "Card",
        "defaultState": "Idle",
        "states": [
            {"name": "Intro", "length": 0.75, "events": [{"time": 0.75, "function": "IntroDone"},
                                                         {"time": 0.1, "function": "Flash", "string": "white", "float": 2, "int": 3}]},
            {"name": "Idle", "length": 2, "loop": true, "speed": 0.5}
        ],
        "transitions": [
            {"from": "Intro", "to": "Idle", "exitTime": 1, "duration": 0.25},
            {"from": "*", "to": "Intro", "trigger": "Again", "offset": 0.5}
        ]
    })");
    // The capture starts before the reading, since a well-formed record must not log anything.
    LogCapture log;
    auto c = AnimatorController::FromJson(j, "cards.json");
    ASSERT_TRUE(c);
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(c->name(), "Card");
    EXPECT_EQ(c->defaultState()->name, "Idle");
    const AnimatorState* intro = c->FindState("Intro");
    ASSERT_TRUE(intro);
    EXPECT_FLOAT_EQ(intro->length, 0.75f);
    EXPECT_FALSE(intro->loop);
    // The JSON lists the event at 0.75 before the one at 0.1, so index 0 shows that reading sorts
    // them.
    ASSERT_EQ(intro->events.size(), 2u);
    EXPECT_EQ(intro->events[0].function, "Flash") << "events are kept in time order";
    EXPECT_EQ(intro->events[0].stringParameter, "white");
    EXPECT_FLOAT_EQ(intro->events[0].floatParameter, 2);
    EXPECT_EQ(intro->events[0].intParameter, 3);
    EXPECT_TRUE(c->FindState("Idle")->loop);
    EXPECT_FLOAT_EQ(c->FindState("Idle")->speed, 0.5f);
    ASSERT_EQ(c->transitions().size(), 2u);
    EXPECT_EQ(c->transitions()[0].exitTime, 1.0f);
    EXPECT_FLOAT_EQ(c->transitions()[0].duration, 0.25f);
    EXPECT_EQ(c->transitions()[1].from, "") << "\"*\" means any state";
    EXPECT_EQ(c->transitions()[1].trigger, "Again");
    // A clip takes its name and its length in seconds from its state.
    EXPECT_FLOAT_EQ(c->ClipLength("Intro"), 0.75f);
    EXPECT_EQ(c->clips().front().name, "Intro");
}

TEST(AnimatorController, BadFieldsAreReportedWithFileAndField) {
    // usable says whether a controller comes back at all. One bad state, event, transition or
    // default is survivable, but with no states there is nothing to play, so the result is null.
    struct Case {
        const char* json;
        const char* field;
        bool usable;
    };
    for (Case c : {
             Case{R"({"states": [{"length": 1}, {"name": "A"}]})", "states[0].name", true},
             Case{R"({"states": [{"name": "A", "length": -2}]})", "states[0].length", true},
             Case{R"({"states": [{"name": "A", "length": "long"}]})", "states[0].length", true},
             Case{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name", true},
             Case{R"({"states": [{"name": "A", "events": [{"time": 0.5}]}]})", "states[0].events[0].function",
                  true},
             Case{R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState", true},
             Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]})",
                  "transitions[0].to", true},
             Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "C", "to": "A", "trigger": "t"}]})",
                  "transitions[0].from", true},
             Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
                  "transitions[0]", true},
             Case{R"({"states": []})", "states", false},
             Case{R"({"name": "x"})", "states", false},
         }) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        auto controller = AnimatorController::FromJson(json::parse(c.json), "anim.json");
        EXPECT_EQ(static_cast<bool>(controller), c.usable);
        // One fault gives one line: dropping a bad part must not set off further warnings.
        ASSERT_EQ(log.entries().size(), 1u);
        // This matches the start of the path, so "transitions[0]" would also accept a longer path
        // such as "transitions[0].to".
        EXPECT_NE(log.entries()[0].message.find(std::string("anim.json: ") + c.field), std::string::npos)
            << log.entries()[0].message;
    }
    LogCapture log;
    auto safe =
        AnimatorController::FromJson(json::parse(R"({"states": [{"name": "A", "length": -2}]})"), "a");
    // The state survives its bad length: -2 is replaced by 1 second.
    EXPECT_FLOAT_EQ(safe->FindState("A")->length, 1.0f);
    // The top level must be an object; a list gives null even when empty.
    EXPECT_FALSE(AnimatorController::FromJson(json::array(), "a"));
}

TEST(AnimatorController, LoadsAFileOfControllersKeyedByName) {
    std::string path = ::testing::TempDir() + "/controllers.json";
    {
        // The inner block closes the stream, which flushes the text to disk before LoadFile opens
        // the path.
        std::ofstream out(path);
        out << R"({"Popup": {"states": [{"name": "Open", "length": 0.5}]},
                   "Broken": {"states": "none"},
                   "Unit": {"name": "Soldier", "states": [{"name": "Walk", "loop": true}]}})";
    }
    LogCapture log;
    auto list = AnimatorController::LoadFile(path);
    // Three entries give two controllers, as Broken is left out. Popup has no name of its own and
    // takes its key, while Unit's "name" field wins over its key.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->name(), "Popup");
    EXPECT_EQ(list[1]->name(), "Soldier");
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "controllers.json: Broken.states: expected a list; using no controller"),
        1);
    std::remove(path.c_str());

    // With the file removed, the whole load fails: an error and an empty list, where a single bad
    // entry was only a warning.
    EXPECT_TRUE(AnimatorController::LoadFile(path).empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot read"), 1);
    {
        std::ofstream out(path);
        out << "{ not json";
    }
    EXPECT_TRUE(AnimatorController::LoadFile(path).empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "not valid JSON"), 1);
    std::remove(path.c_str());
}
