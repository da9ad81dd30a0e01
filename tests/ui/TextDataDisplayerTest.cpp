/*
 * Checks how a text label follows player data: which value it shows, how a format wraps it and
 * when it refreshes. The rig makes a label with a text on a fresh save, and each test adds the
 * displayer itself, because its keys and format are given at that moment. The coin tests count
 * from the 750 coins of a fresh save. The last test covers the placeholder filling on its own,
 * without an engine.
 */
#include "game/ui/TextDataDisplayer.h"

#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/foundation/FormatText.h"

#include <gtest/gtest.h>

namespace {

using Values = TextDataDisplayer::Values;

// The store and the save scope come before the engine, so the save is in place when components are
// created and outlives them.
struct DisplayerRig {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    engine::GameObject& label = e.CreateGameObjectWith<engine::RectTransform>("Label");
    engine::Text& text = label.AddComponent<engine::Text>();

    TextDataDisplayer& Add(std::vector<Values> keys, std::string format = {}) {
        return label.AddComponent<TextDataDisplayer>(std::move(keys), std::move(format));
    }
};

} // namespace

TEST(TextDataDisplayer, ACoinLabelFollowsEveryCoinChange) {
    struct Case {
        std::string format;
        std::string expectedAtStart;
        std::string expectedAfter;
    };
    // An empty format shows the bare number. Adding 250 to 750 gives 1000 in both cases, with no
    // refresh called by the test.
    for (const Case& c : {Case{"", "750", "1000"}, Case{"{0} Coins", "750 Coins", "1000 Coins"}}) {
        DisplayerRig rig;
        rig.Add({Values::Coins}, c.format);
        EXPECT_EQ(rig.text.text(), c.expectedAtStart) << c.format;
        PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 250);
        EXPECT_EQ(rig.text.text(), c.expectedAfter) << c.format;
    }
}

TEST(TextDataDisplayer, AKeyWithoutDataShowsNothing) {
    DisplayerRig rig;
    // The old text shows that the label is actively cleared, not merely left empty.
    rig.text.set_text("old");
    rig.Add({Values::Gems});
    EXPECT_EQ(rig.text.text(), "");
}

TEST(TextDataDisplayer, WithoutKeysItNeverRefreshesUnlessForced) {
    DisplayerRig rig;
    rig.text.set_text("as built");
    auto& d = rig.Add({}, "Hello");
    EXPECT_EQ(rig.text.text(), "as built");
    EXPECT_FALSE(d.updateOnPlayerDataChanges);
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 5);
    EXPECT_EQ(rig.text.text(), "as built");
    // The forced refresh writes the format once and leaves the automatic updates off, as the last
    // check confirms.
    d.DataChangedForce();
    EXPECT_EQ(rig.text.text(), "Hello");
    EXPECT_FALSE(d.updateOnPlayerDataChanges);
}

TEST(TextDataDisplayer, AHiddenLabelStopsListeningAndCatchesUpWhenShown) {
    DisplayerRig rig;
    rig.Add({Values::Coins});
    rig.label.SetActive(false);
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 50);
    // Still the old amount while hidden; on showing, 750 + 50 gives 800 without another coin
    // change.
    EXPECT_EQ(rig.text.text(), "750");
    rig.label.SetActive(true);
    EXPECT_EQ(rig.text.text(), "800");
}

TEST(TextDataDisplayer, ALocalizerIdReplacesTheFormatByNothing) {
    DisplayerRig rig;
    auto& d = rig.label.AddComponent<TextDataDisplayer>();
    d.localizerId = "coins_label";
    d.formattingText = "{0} Coins";
    d.values = {Values::Coins};
    // The component was added without keys, so the keys, this switch and the refresh are all set
    // by hand here.
    d.updateOnPlayerDataChanges = true;
    d.DataChanged();
    EXPECT_EQ(rig.text.text(), "750");
    EXPECT_EQ(d.formattingText, "");
}

TEST(FormatText, FillsKnownPlaceholdersAndLeavesTheRest) {
    EXPECT_EQ(FormatText("{0} of {1}", {"a", "b"}), "a of b");
    // Two arguments fill {0} and {1}; {2} is out of range and stays as written.
    EXPECT_EQ(FormatText("{1}{0}{2}", {"a", "b"}), "ba{2}");
    // A name, an empty pair and an unclosed brace are not valid indices, so they pass through
    // unchanged.
    EXPECT_EQ(FormatText("{x} {} {", {"a"}), "{x} {} {");
}
