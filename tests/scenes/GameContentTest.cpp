/*
 * Checks what the content load reports when the game's JSON files are whole, damaged or absent.
 * Most tests edit a private copy of the shipped folder through ContentCopy, load it and compare
 * the warnings with exact text that names file, place and fallback. They separate two grades of
 * damage: a bad field or an unknown name leaves the content buildable, while a missing or
 * unreadable units.json does not. One test goes through scene registration instead of a direct
 * load, to show that reloading a scene repeats no warning.
 */
#include "game/scenes/GameContent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "store/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// A copy of the shipped content folder that a test may break.
class ContentCopy {
  public:
    // Copies the whole folder, so an edit in one test reaches neither the shipped files nor
    // another test.
    ContentCopy() {
        std::filesystem::copy(DefaultContentDir(), dir_.path(), std::filesystem::copy_options::recursive);
    }
    std::string path() const { return dir_.path().string(); }
    // Reads a file of the copy, lets `change` edit it and writes it back.
    void Edit(const std::string& file, const std::function<void(json&)>& change) {
        json doc;
        {
            std::ifstream in(dir_ / file);
            // The flags keep parse errors as exceptions and allow comments in the JSON. Comments
            // are not kept in the document, so the file written back has none.
            doc = json::parse(in, nullptr, true, true);
        }
        change(doc);
        std::ofstream(dir_ / file) << doc.dump(1);
    }
    void Remove(const std::string& file) { std::filesystem::remove(dir_ / file); }

  private:
    TempDir dir_;
};

TEST(GameContent, TheShippedContentIsCleanAndBuildable) {
    engine::LogCapture log;
    auto content = GameContent::Load();
    EXPECT_TRUE(content->buildable);
    // The streamed text is evaluated just when the check fails, that is when the list has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(content->warnings.empty()) << content->warnings.front();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    EXPECT_FALSE(content->battle->soldiers.empty());
    EXPECT_FALSE(content->cards->allCards.empty());
    EXPECT_GT(content->art->size(), 0u);
}

// The content is read when the scenes are registered, never again: reloading the game scene
// repeats no warning.
TEST(GameContent, ABadFieldWarnsOncePerRunHoweverOftenTheSceneLoads) {
    ContentCopy copy;
    // Text where a number belongs; the load falls back to 3 and says so in the line expected
    // below.
    copy.Edit("units.json", [](json& d) { d["soldiers"][0]["MaxHealth"] = "lots"; });
    const std::string line = "units.json: soldiers[0].MaxHealth: expected a number; using 3";
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::LogCapture log;
    engine::Engine engine(nullptr, 1);
    RegisterGameScenes(engine, copy.path());
    // Three loads and one warning: were the files read again with the scene, the count would be 3.
    for (int load = 0; load < 3; ++load) {
        engine.LoadSceneNow(kMainSceneIndex);
        engine.RunFrames(2);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, line), 1);
}

// Names one record gives another, and names the code plays, must be defined somewhere.
TEST(GameContent, EveryNameReferredToButNeverDefinedIsReported) {
    struct Case {
        const char* file;
        std::function<void(json&)> change;
        const char* expected;
    } cases[] = {
        {"units.json",
         [](json& d) {
             auto& states = d["animators"]["God"]["states"];
             for (auto it = states.begin(); it != states.end(); ++it)
                 if ((*it)["name"] == "Buff") {
                     // Erasing makes the iterator unusable, so the loop has to stop at once; the
                     // soldier search further down does the same.
                     states.erase(it);
                     break;
                 }
         },
         "units.json: animators.God: unknown state \"Buff\"; using none (it is not played)"},
        {"units.json", [](json& d) { d["arrows"][0]["sprite"] = "no_such_arrow"; },
         "units.json: arrows[0].sprite: unknown sprite \"no_such_arrow\"; using it anyway (it draws as "
         "nothing)"},
        {"audio.json", [](json& d) { d["sounds"].erase("ButtonClick_pop"); },
         "audio.json: sounds: unknown sound \"ButtonClick_pop\"; using silence"},
        {"cards.json", [](json& d) { d["cards"][0]["Icon"] = "no_such_icon"; },
         "cards.json: cards[0] \"Shield Bearers\".Icon: unknown sprite \"no_such_icon\"; using it anyway (it "
         "draws "
         "as nothing)"},
        {"infobar.json", [](json& d) { d["flagSprites"][0] = "no_such_flag"; },
         "infobar.json: flagSprites[0]: unknown sprite \"no_such_flag\"; using it anyway (it draws as "
         "nothing)"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the damage of one from adding warnings to the next.
        ContentCopy copy;
        copy.Edit(c.file, c.change);
        engine::LogCapture log;
        auto content = GameContent::Load(copy.path());
        EXPECT_TRUE(content->buildable);
        // Compares the complete list, so a single edit must give this one warning and no follow-up
        // from other records.
        EXPECT_EQ(content->warnings, std::vector<std::string>{c.expected});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.expected), 1) << c.expected;
    }
}

// One missing soldier gives two warnings: one for the class that has no record, and one for the
// card that would spawn it. Class 2 is the one the messages call Healer.
TEST(GameContent, ASpawnCardOfAClassWithoutASoldierIsReported) {
    ContentCopy copy;
    copy.Edit("units.json", [](json& d) {
        auto& soldiers = d["soldiers"];
        for (auto it = soldiers.begin(); it != soldiers.end(); ++it)
            if ((*it)["unitClass"] == 2) {
                soldiers.erase(it);
                break;
            }
    });
    engine::LogCapture log;
    auto content = GameContent::Load(copy.path());
    // The two lines are searched for one by one, so neither their order nor further warnings
    // matter here.
    const auto& w = content->warnings;
    EXPECT_NE(std::find(w.begin(), w.end(), "units.json: soldiers: no record for class Healer; using none"),
              w.end());
    EXPECT_NE(
        std::find(
            w.begin(), w.end(),
            "cards.json: cards[2] \"Menders\".UnitBlueprint: unknown soldier \"Healer\"; using no soldier"),
        w.end());
}

TEST(GameContent, WithoutUsableBattleRecordsTheGameCannotBeBuilt) {
    // The first round has no units.json at all, the second one that does not parse; both must end
    // the same way.
    for (bool remove : {true, false}) {
        ContentCopy copy;
        if (remove)
            copy.Remove("units.json");
        else
            std::ofstream(copy.path() + "/units.json") << "{ not json";
        // Opening the stream empties the copied file, so the broken text is all it holds.
        engine::LogCapture log;
        auto content = GameContent::Load(copy.path());
        EXPECT_FALSE(content->buildable);
        ASSERT_EQ(content->warnings.size(), 1u) << "one line, not one per card that names a soldier";
        // A result of 0 from rfind with start 0 means that the line begins with the file name; the
        // rest of the wording is left open.
        EXPECT_EQ(content->warnings[0].rfind("units.json: ", 0), 0u) << content->warnings[0];
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "units.json"), 1);
    }
}

} // namespace
