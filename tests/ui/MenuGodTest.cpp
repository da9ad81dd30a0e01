/*
 * Checks that the main menu puts the selected god on the battle's start island as a showpiece,
 * swaps it when another god is chosen, and releases it when the level starts. MenuGodRig joins a
 * battle world, the god templates and the screen canvas in one engine, so that opening the main
 * panel can act on the island. GodsOnStartIsland is the view the test takes after each change.
 */
#include "data/ReturningPlayer.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/SceneLevelScreens.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/MainUI.h"
#include "game/ui/UIQueue.h"

#include <gtest/gtest.h>

namespace {

// The fight's managers and start island, the god templates, and the screens.
struct MenuGodRig {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    engine::Engine e;
    BattleContent content = LoadBattleContent(DefaultContentDir());
    BattleWorld world;
    ScreenCanvas s;

    MenuGodRig() {
        UIQueue::ClearQueue();
        e.MakeCurrent();
        world = BuildBattleWorld(e, content);
        auto& data = e.CreateGameObject("GameData").AddComponent<GameData>();
        for (auto god : {Enums::GodType::GodOfWar, Enums::GodType::GodOfMagic})
            data.AllGods.push_back({UnitTemplates::God(e, god), god});
        s = screen_builders::BuildScreenCanvas(e);
        // As the game scene does: the flow reaches the screens through them.
        world.gameManager->screens = std::make_shared<SceneLevelScreens>();
    }
    ~MenuGodRig() { UIQueue::ClearQueue(); }

    std::vector<God*> GodsOnStartIsland() {
        std::vector<God*> out;
        // Entries may be empty references, so each is tested before use. Only units of the
        // player's team that carry a God component count, which leaves out enemies and ordinary
        // units.
        for (auto& u : world.island->UnitsOnIsland)
            if (u && u->team == UnitBase::Team::Player)
                if (auto* g = u->GetComponent<God>()) out.push_back(g);
        return out;
    }
};

} // namespace

TEST(MainUI, TheSelectedGodStandsOnTheStartIslandAsTheMenuShowpiece) {
    MenuGodRig rig;
    ASSERT_NE(UnitTemplates::God(rig.e, Enums::GodType::GodOfMagic), nullptr);
    GameData::set_CurrentSelectedGod(Enums::GodType::GodOfWar);
    rig.e.RunFrames(2); // the scene's start opens the menu
    auto gods = rig.GodsOnStartIsland();
    ASSERT_EQ(gods.size(), 1u);
    EXPECT_EQ(gods[0]->myType, Enums::GodType::GodOfWar);
    // The menu must hold the very unit that stands on the island, not the template or another
    // copy.
    EXPECT_EQ(rig.s.mainMenu->currentGod.get(), gods[0]);
    EXPECT_TRUE(gods[0]->IsMainMenuGod);

    // Choosing another god and coming back to the menu swaps the showpiece.
    GameData::UnlockGod(Enums::GodType::GodOfMagic);
    GameData::set_CurrentSelectedGod(Enums::GodType::GodOfMagic);
    CanvasController::Open(CanvasController::Panels::Main);
    rig.e.RunFrames(2);
    gods = rig.GodsOnStartIsland();
    ASSERT_EQ(gods.size(), 1u);
    EXPECT_EQ(gods[0]->myType, Enums::GodType::GodOfMagic);
    // The count of one shows that the first god also left the unit manager's team list and not
    // just the island.
    EXPECT_EQ(rig.world.unitManager->GetTeamUnits(UnitBase::Team::Player).size(), 1u);

    rig.s.mainMenu->ClickedStartLevel();
    // The same unit goes on into the fight: starting the level clears its flag, and the pointer
    // taken before the click is still read here.
    EXPECT_FALSE(gods[0]->IsMainMenuGod);
}
