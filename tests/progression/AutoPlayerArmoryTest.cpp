/*
 * Lets the built-in player run whole levels and checks when it visits the armory on its own.
 * PlayerRun prepares an in-memory save and steps the engine and the player together, noting which
 * god stands on the player's side at each start. ArmoryTaps cuts the log down to armory and start
 * taps, so a test can compare the exact sequence. The log capture has to exist before the run
 * whose lines it should hold.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/UnitManager.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

namespace {

using GodType = Enums::GodType;

// The built-in player on the game scene, on an in-memory save with the given gods unlocked.
struct PlayerRun {
    // Each member relies on those above it: the scope on the store, the player on the engine.
    // Destruction in reverse takes the player down before its engine and the engine before the
    // save.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    TutorialDone tutorialDone;
    engine::Engine engine{nullptr, 2};
    AutoPlayer player{engine};
    // The player's god's type each time a level started.
    std::vector<GodType> godsAtStart;

    // Loads the first scene but steps no frame, so a test can still change the save between
    // construction and Play.
    explicit PlayerRun(int unlockedMask) {
        GameData::set_UnlockedGodsMask(unlockedMask);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kLoaderSceneIndex);
    }
    bool Play(int levels) {
        std::string last;
        // The cap of 30 * 60 * 30 = 54,000 frames keeps a stuck run from going on forever.
        // Reaching it or a softlock makes Play return false.
        for (int frame = 0; frame < 30 * 60 * 30 && static_cast<int>(player.levels().size()) < levels;
             ++frame) {
            engine.Step();
            player.Tick();
            if (player.softlocked()) return false;
            // lastTap() keeps its value until the next tap, so a start is counted only on the
            // frame where it changes to "start". Without the comparison with last, the god would
            // be added again on each following frame.
            if (player.lastTap() == "start" && last != "start") {
                auto* um = UnitManager::Instance();
                auto gods = um ? um->GetTeamUnits(UnitBase::Team::Player) : std::vector<UnitBase*>{};
                for (UnitBase* u : gods)
                    if (auto* g = u->GetComponent<God>()) godsAtStart.push_back(g->myType);
            }
            last = player.lastTap();
        }
        return static_cast<int>(player.levels().size()) == levels;
    }
};

// "Autoplay: " is 10 characters long, so the cut starts there and ends before " at frame".
// "Autoplay: armory back at frame 90" becomes "armory back", with the frame number gone because it
// would make the comparison fragile.
std::vector<std::string> ArmoryTaps(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& entry : log.entries())
        if (entry.message.starts_with("Autoplay: armory") || entry.message.starts_with("Autoplay: start"))
            out.push_back(entry.message.substr(10, entry.message.find(" at frame") - 10));
    return out;
}

} // namespace

TEST(AutoPlayerArmory, PicksANewlyUnlockedGodOnceAndPlaysTheLevelWithIt) {
    engine::LogCapture log;
    PlayerRun run((1 << 1) | (1 << 2));
    ASSERT_TRUE(run.Play(2));
    const std::vector<std::string> expected = {"armory", "armory god GodOfMagic", "armory back", "start",
                                               "start"};
    EXPECT_EQ(ArmoryTaps(log), expected) << "once, then never again";
    EXPECT_EQ(GameData::CurrentSelectedGod(), GodType::GodOfMagic);
    ASSERT_EQ(run.player.levels().size(), 2u);
    EXPECT_EQ(run.player.levels()[0].selectedGod, static_cast<int>(GodType::GodOfMagic));
    EXPECT_EQ(run.godsAtStart, (std::vector<GodType>{GodType::GodOfMagic, GodType::GodOfMagic}))
        << "the chosen god is the one that fights";
}

TEST(AutoPlayerArmory, LeavesTheArmoryAloneWithoutANewerGod) {
    struct Case {
        const char* what;
        int mask;
        GodType selected;
    };
    // Both rows must end the same way for different reasons: in the first there is no other god to
    // pick, in the second the pick has already been made.
    const Case cases[] = {
        {"only the God of War", GameData::DefaultUnlockedMask, GodType::GodOfWar},
        {"the newest god already chosen", (1 << 1) | (1 << 2), GodType::GodOfMagic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        PlayerRun run(c.mask);
        // Done before the first Step, so the player finds this selection in place when it reaches
        // the menu.
        GameData::UnlockGod(c.selected);
        GameData::set_CurrentSelectedGod(c.selected);
        ASSERT_TRUE(run.Play(1));
        EXPECT_EQ(ArmoryTaps(log), std::vector<std::string>{"start"});
        EXPECT_EQ(GameData::CurrentSelectedGod(), c.selected);
    }
}
