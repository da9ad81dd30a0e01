/*
 * Tests the menu strip that describes the selected god, on a bare engine without the game scenes.
 * StripRig builds the strip and its children by hand and leaves it switched off. A test fills
 * godSprites, picks a god in GameData and calls Enable, because the strip fills itself in when it
 * is switched on. What it shows is then read from the texts and the sprite names, and its
 * complaints from the captured log.
 */
#include "game/progression/GodBarInfoMainMenu.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;
using GodType = Enums::GodType;

// A sprite with just a name is enough, since the tests compare names and draw nothing.
engine::SpritePtr Pic(const std::string& name) {
    return std::make_shared<engine::Sprite>(engine::Sprite{name});
}

// Picture names are built from the key, so "magic" gives "magic_title" and "magic_1" to "magic_3",
// and a mix-up between gods or slots shows in the name. winChance is passed without a percent
// sign, which the strip adds.
GodInfoSprites Entry(GodType god, const std::string& name, const std::string& key,
                     const std::string& winChance) {
    return {god, name, Pic(key + "_title"), Pic(key + "_1"), Pic(key + "_2"), Pic(key + "_3"), winChance};
}

// The strip on its own object with a title, its background, `images` info pictures and the win rate
// line; it starts switched off so each test enables it when its data is in place.
struct StripRig {
    // The engine is declared last so that it is destroyed first, while the store and its scope are
    // still there for the strip.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    GodBarInfoMainMenu* bar = nullptr;

    explicit StripRig(int images) {
        engine::Engine::BuildScope scope(e);
        auto& go = e.CreateGameObject("GodBarInfo");
        go.SetActive(false);
        bar = &go.AddComponent<GodBarInfoMainMenu>();
        // The strip's references are filled in by hand here. The number of info pictures is left
        // to the caller, so that a rig with too few can be built.
        bar->titleBG = &e.CreateGameObject("TitleBG", &go.transform()).AddComponent<engine::Image>();
        bar->titleText = &e.CreateGameObject("Title", &go.transform()).AddComponent<engine::Text>();
        bar->globalWR = &e.CreateGameObject("GlobalWR", &go.transform()).AddComponent<engine::Text>();
        for (int i = 0; i < images; ++i)
            bar->infoImages.emplace_back(
                &e.CreateGameObject("Info", &go.transform()).AddComponent<engine::Image>());
    }
    // Switching off first makes this work a second time: on a strip that is already on,
    // SetActive(true) alone would be no change, and the strip would keep showing the previous god.
    void Enable() {
        bar->gameObject().SetActive(false);
        bar->gameObject().SetActive(true);
    }
    // Gives "none" both for an empty reference and for an image without a sprite. The index is not
    // checked and must be below infoImages.size().
    std::string Picture(size_t i) const {
        auto& img = bar->infoImages[i];
        return img && img->sprite ? img->sprite->name : "none";
    }
};

} // namespace

TEST(GodBarInfoMainMenu, ShowsTheSelectedGodsTitlePicturesAndWinRateInYellow) {
    StripRig rig(3);
    // The selected god is the second entry, so a strip that simply took the first one would fail.
    rig.bar->godSprites = {Entry(GodType::GodOfWar, "God of War", "war", "68.5"),
                           Entry(GodType::GodOfMagic, "God of Magic", "magic", "10")};
    GameData::UnlockGod(GodType::GodOfMagic);
    GameData::set_CurrentSelectedGod(GodType::GodOfMagic);
    engine::LogCapture log;
    rig.Enable();
    EXPECT_EQ(rig.bar->titleText->text(), "God of Magic");
    EXPECT_EQ(rig.bar->titleBG->sprite->name, "magic_title");
    EXPECT_EQ(rig.Picture(0), "magic_1");
    EXPECT_EQ(rig.Picture(1), "magic_2");
    EXPECT_EQ(rig.Picture(2), "magic_3");
    // text() is the raw string with its colour tag and plainText() what remains without it, so the
    // two checks cover the markup and the wording separately.
    EXPECT_EQ(rig.bar->globalWR->text(), "Global Win Rate: <color=#EEE50C>10%</color>");
    // What the player reads, and the number drawn in the strip's yellow.
    EXPECT_EQ(rig.bar->globalWR->plainText(), "Global Win Rate: 10%");
    bool yellowNumber = false;
    // Looks for the run that is exactly "10%". If the number were split up or missing, nothing
    // would match and yellowNumber would stay false, which fails the test too.
    for (const auto& run : rig.bar->globalWR->runs())
        if (run.text == "10%")
            yellowNumber = rig.bar->globalWR->RunColor(run) == engine::Color::FromHex(0xEEE50C);
    EXPECT_TRUE(yellowNumber);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Another god chosen: the strip follows the next time it is shown.
    GameData::set_CurrentSelectedGod(GodType::GodOfWar);
    rig.Enable();
    EXPECT_EQ(rig.bar->titleText->text(), "God of War");
    EXPECT_EQ(rig.bar->globalWR->plainText(), "Global Win Rate: 68.5%");
}

TEST(GodBarInfoMainMenu, WarnsWithoutEntriesOrWithTooFewPicturesAndIsQuietWithoutTheGodsEntry) {
    struct Case {
        const char* what;
        int images;
        bool entries;
        GodType selected;
        const char* warning; // none: no warning at all
        const char* title;   // what the title shows afterwards
    };
    // The expected titles show how far the strip gets. Without entries, or without one for the
    // god, the title stays "old"; with two pictures it is already replaced, although the strip
    // then warns and sets no picture.
    const Case cases[] = {
        {"no godSprites", 3, false, GodType::GodOfWar, "GodBarInfoMainMenu: No godSprites assigned!", "old"},
        {"two pictures", 2, true, GodType::GodOfWar, "GodBarInfoMainMenu: Not enough infoImages assigned!",
         "God of War"},
        {"no entry for the god", 3, true, GodType::GodOfBlood, nullptr, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StripRig rig(c.images);
        if (c.entries) rig.bar->godSprites = {Entry(GodType::GodOfWar, "God of War", "war", "68.5")};
        // A marker written while the strip is still off, so an untouched title can be told from
        // one that was set.
        rig.bar->titleText->set_text("old");
        GameData::UnlockGod(c.selected);
        GameData::set_CurrentSelectedGod(c.selected);
        engine::LogCapture log;
        rig.Enable();
        EXPECT_EQ(rig.bar->titleText->text(), c.title);
        if (c.warning) {
            // The first count asks for the expected message, the second for no other warning
            // beside it.
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
            EXPECT_EQ(rig.bar->globalWR->text(), "");
        }
        // Runs over the pictures the rig really has, so in the two-picture case it checks that the
        // two existing ones were not filled halfway.
        for (size_t i = 0; i < rig.bar->infoImages.size(); ++i)
            EXPECT_EQ(rig.Picture(i), "none") << "pictures are set only when all three are there";
    }
}
