#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/UnitBase.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The built-in player plays a fresh save up to the first island choice and stops there, with
// both go buttons on screen and tappable.
struct IslandChoice {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine engine;
    AutoPlayer player;

    explicit IslandChoice(uint64_t seed) : engine(nullptr, seed), player(engine) {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kLoaderSceneIndex);
    }

    std::vector<engine::Button*> GoButtons() {
        std::vector<engine::Button*> out;
        for (auto* b : engine.FindObjectsOfType<engine::Button>()) {
            const std::string& n = b->gameObject().name();
            if ((n == kGoLeftButtonName || n == kGoRightButtonName) && b->gameObject().activeInHierarchy() &&
                engine::EventSystem::Of(engine).CanTap(*b))
                out.push_back(b);
        }
        return out;
    }

    bool Reach() {
        for (int frame = 0; frame < 30 * 60; ++frame) {
            if (GoButtons().size() == 2) return true;
            engine.Step();
            player.Tick();
        }
        return false;
    }
};

} // namespace

// The go buttons leave the enemy armies of the two islands in sight: no enemy's feet or body
// is drawn under a button or its caption.
TEST(IslandChoiceView, TheGoButtonsLeaveTheEnemyArmiesInSight) {
    IslandChoice c(3);
    ASSERT_TRUE(c.Reach());
    ASSERT_TRUE(GameManager::HasInstance());
    GameManager& gm = *GameManager::Instance();
    ASSERT_NE(gm.currentIsland(), nullptr);
    engine::Camera* cam = engine::Camera::Main(c.engine);
    ASSERT_NE(cam, nullptr);
    std::vector<engine::UiDrawItem> covers;
    for (auto& item : engine::CollectUiDrawList(c.engine)) {
        const engine::Transform* t = &item.graphic->transform();
        for (; t; t = t->parent()) {
            const std::string& n = t->gameObject().name();
            if (n == kGoLeftButtonName || n == kGoRightButtonName) break;
        }
        if (t) covers.push_back(item);
    }
    ASSERT_GE(covers.size(), 4u) << "two buttons with their captions";
    // Enemies stand anywhere on their island's ground (its centre and radius) and reach about
    // a unit above their feet: none of that may lie under a button or its caption.
    int enemies = 0, covered = 0;
    for (auto& island : gm.currentIsland()->ConnectedIslands) {
        ASSERT_TRUE(island);
        for (auto& ref : island->UnitsOnIsland)
            if (UnitBase* u = ref.get(); u && u->team == UnitBase::Team::Enemy) ++enemies;
        const engine::Vector2 centre = island->GetCenter();
        constexpr int kSteps = 12;
        for (int i = -kSteps; i <= kSteps; ++i)
            for (int j = -kSteps; j <= kSteps; ++j) {
                const float x = static_cast<float>(i) / kSteps, y = static_cast<float>(j) / kSteps;
                if (x * x + y * y > 1) continue;
                for (float up : {0.0f, 1.0f}) {
                    const engine::Vector3 world{centre.x + x * island->Radius.x,
                                                centre.y + y * island->Radius.y + up, 0};
                    const engine::Vector3 s = cam->WorldToScreenPoint(world);
                    for (auto& cover : covers)
                        if (cover.Contains({s.x, s.y})) ++covered;
                }
            }
    }
    EXPECT_GT(enemies, 2);
    EXPECT_EQ(covered, 0) << "points of the enemy islands' ground under a go button";
}
