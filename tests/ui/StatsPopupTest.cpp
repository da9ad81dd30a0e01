/*
 * Opens the statistics popup through the real menu buttons and compares its text with a history
 * the test wrote itself. The rig puts an in-memory save and an in-memory history in place, then
 * builds the screens in a scene and opens the main panel. Tests append level records first and
 * open the popup afterwards, since the rows are expected to reflect the history at the time of
 * opening. The last test uses the same menu for the switch of the simulated odds.
 */
#include "game/ui/StatsPopup.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/OddsSetting.h"
#include "game/data/RunHistory.h"
#include "game/data/RunStats.h"
#include "game/data/SaveStore.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/UIQueue.h"

#include <algorithm>
#include <gtest/gtest.h>

using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;

namespace {

// The game's built screens on the main menu, on a fresh save with a history of its own.
struct MenuWithHistory {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    // Declared before historyScope, which holds its raw pointer; members are destroyed in reverse
    // order, so the scope ends before the history does.
    std::unique_ptr<RunHistory> history = RunHistory::InMemory();
    RunHistory::Scope historyScope{history.get()};
    engine::Engine e;
    ScreenCanvas s;

    MenuWithHistory() {
        UIQueue::ClearQueue();
        e.GetSystem<engine::Screen>().SetSize(540, 960);
        // The builder runs during LoadSceneNow below and fills s, so s is not usable before that
        // call.
        e.AddScene("Main", [this](engine::Engine& en, engine::Scene&) {
            s = screen_builders::BuildScreenCanvas(en);
        });
        e.LoadSceneNow(0);
        e.RunFrames(1);
        CanvasController::Open(Panels::Main);
        e.RunSeconds(0.5f);
    }
    ~MenuWithHistory() { UIQueue::ClearQueue(); }

    // Several buttons can share a name, so the search goes on until one of them accepts the tap.
    // The 0.6 seconds afterwards let the screens settle before the caller looks at them.
    bool Tap(const std::string& name) {
        for (auto* b : e.FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == name && engine::EventSystem::Of(e).TapButton(*b)) {
                e.RunSeconds(0.6f);
                return true;
            }
        return false;
    }
    // Returns null when the popup is missing or hidden, so callers assert on the result before
    // using it.
    StatsPopup* OpenStats() {
        EXPECT_TRUE(Tap("SettingsButton"));
        EXPECT_TRUE(Tap("StatsButton"));
        auto* popup = e.FindObjectOfType<StatsPopup>();
        return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
    }
    void Played(int level, bool won, std::vector<std::string> cards) {
        LevelRecord r;
        r.level = level;
        r.god = 1;
        r.result = won ? "victory" : "defeat";
        r.islandsWon = won ? 6 : 3;
        r.cards = std::move(cards);
        r.gameSeconds = 80;
        // The longest fight equals the level number, which makes the expected maximum easy to
        // tell: levels 1 and 2 give 2.0 s.
        r.longestFight = static_cast<float>(level);
        history->Append(r);
    }
};

TEST(StatsPopup, TheSettingsOpenTheStatisticsOfTheLevelsPlayed) {
    MenuWithHistory m;
    m.Played(1, true, {"Rage"});
    m.Played(2, false, {"Rage", "Bowmen"});
    StatsPopup* popup = m.OpenStats();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(m.s.settings->gameObject().activeSelf()) << "one popup at a time";
    const auto rows = popup->Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Level 2 was appended last and lost, so it is record #2 with the 3 islands that Played gives
    // a defeat.
    EXPECT_EQ(rows[0]->text(), "#2  Level 2  God of War  defeat  3 islands  80.0 s");
    EXPECT_EQ(rows[1]->text().rfind("#1  Level 1", 0), 0u);
    EXPECT_GT(rows[0]->transform().position().y, rows[1]->transform().position().y) << "newest on top";
    ASSERT_FALSE(popup->totalLines.empty());
    // One win out of two levels gives 50%.
    EXPECT_EQ(popup->totalLines[0]->text(), "Levels won 1, lost 1 (50%)");
    std::vector<std::string> shown;
    for (auto& line : popup->totalLines)
        shown.push_back(line->text());
    // Rage is in both records and Bowmen in one, hence 2 and 1. The line is searched for among all
    // totals, so its position is free to change.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Most picked: Rage 2, Bowmen 1"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Longest fight: 2.0 s"), shown.end());
    EXPECT_FALSE(popup->emptyText->gameObject().activeSelf());

    // Closed and opened again after another level: it reads the history afresh.
    ASSERT_TRUE(m.Tap("CloseButton"));
    EXPECT_FALSE(popup->gameObject().activeSelf());
    m.Played(3, true, {});
    popup = m.OpenStats();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Rows().size(), 3u);
}

TEST(StatsPopup, NothingPlayedSaysSo) {
    MenuWithHistory m;
    StatsPopup* popup = m.OpenStats();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_TRUE(popup->emptyText->gameObject().activeInHierarchy());
    // With no levels there is no share to work out, so a dash stands in place of the percentage.
    EXPECT_EQ(popup->totalLines[0]->text(), "Levels won 0, lost 0 (-)");
}

TEST(StatsPopup, TheOddsSwitchIsSavedAndShown) {
    MenuWithHistory m;
    ASSERT_TRUE(m.Tap("SettingsButton"));
    auto* label = m.s.settings->transform().Find("Frame/OddsToggle/Text");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text(), "SIMULATED ODDS: ON");
    ASSERT_TRUE(m.Tap("OddsToggle"));
    EXPECT_FALSE(SimulatedOddsSetting().value());
    EXPECT_EQ(m.store.GetInt("PlayerData:simulatedOdds", -1), 0);
    EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text(), "SIMULATED ODDS: OFF");
}

} // namespace
