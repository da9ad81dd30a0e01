/*
 * Checks how combatants look and how they enter play: drawing order, health bar, hit squash,
 * sprites by class, side and level, then spawning, landing and forming up, and last the rise of an
 * appearing island. Looks and Spawning add nothing to the shared battle fixture and only group the
 * tests. Simple looks are checked by changing a unit and calling LateUpdate directly, while
 * animations and movement need the engine to run. Sprites are compared by name, and sounds by how
 * often they were played.
 */
#include "BattleFixture.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/DrawOrder.h"
#include "engine/ui/CanvasGroup.h"
#include "feedback/CameraWatch.h"
#include "game/data/GameData.h"
#include "game/feedback/SoundManager.h"

namespace {

class Looks : public BattleTest {};

TEST_F(Looks, LowerCombatantsDrawInFront) {
    // The order works out as 500 minus 500 times y, rounded. A height of 0.2 gives 500 - 100 =
    // 400, and -0.2 gives 600, so the lower body covers the higher one.
    struct Case {
        float y;
        int first;
    } cases[] = {{0.2f, 400}, {-0.2f, 600}, {0, 500}, {0.001f, 500}};
    for (auto c : cases) {
        Unit& u = Soldier(Class::Tank, Team::Player, {0, c.y});
        // Called directly so that the order is refreshed without running a frame, in which the
        // unit could move away from the tested height.
        u.LateUpdate();
        // The parts of one body take consecutive orders from the first value, which keeps their
        // own stacking intact.
        for (size_t i = 0; i < u.spriteRenderers.size(); ++i)
            EXPECT_EQ(u.spriteRenderers[i]->sortingOrder, c.first + static_cast<int>(i)) << c.y;
    }
    God& g = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0.2f});
    g.LateUpdate();
    EXPECT_EQ(g.spriteRenderers[0]->sortingOrder, 400);
    EXPECT_EQ(engine::SortingOrderForHeight(0.001f), 500) << "0.5 rounds to the even 0";
    EXPECT_EQ(engine::SortingOrderForHeight(0.003f), 498) << "1.5 rounds to the even 2";
}

// The bar starts invisible, is clearly shown one second after the touch and has faded out again
// three seconds later. The fill is the share of health left, here one half.
TEST_F(Looks, TheHealthBarShowsAfterAHitAndFadesAgain) {
    Unit& u = Soldier(Class::Tank, Team::Player, {0, 0});
    auto* group = u.HpBarRoot->gameObject().GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    u._currentHealth = u.MaxHealth / 2;
    u.TouchHpBar();
    E().RunSeconds(1.0f);
    EXPECT_GT(group->alpha, 0.8f);
    EXPECT_FLOAT_EQ(u.HpBarFill->fillAmount, 0.5f);
    E().RunSeconds(3.0f);
    EXPECT_LT(group->alpha, 0.05f);
    // The bar never shows mirrored when the body faces left.
    u.Gfx->transform().parent()->set_localScale({-1, 1, 1});
    u.LateUpdate();
    // The mirrored parent has an x scale of -1, and a negative scale on the bar cancels it, since
    // the product is positive again.
    EXPECT_LT(u.HpBarRoot->localScale().x, 0);
}

// A second hit must first put the scale back. Otherwise the squashed size would be taken for the
// resting one, and the body would stay deformed a little more after each hit.
TEST_F(Looks, AHitDuringASquashRestartsFromTheRestScale) {
    Unit& u = Soldier(Class::Tank, Team::Player, {0, 0});
    engine::Vector3 rest = u.transform().localScale();
    u.PlayHitSquash();
    E().RunFrames(2);
    EXPECT_NE(u.transform().localScale(), rest);
    u.PlayHitSquash();
    EXPECT_EQ(u.transform().localScale(), rest);
    // Half a second is enough for the restarted squash to end, so the scale must be back where it
    // began.
    E().RunSeconds(0.5f);
    EXPECT_NEAR(u.transform().localScale().x, rest.x, 1e-5f);
    EXPECT_NEAR(u.transform().localScale().y, rest.y, 1e-5f);
}

// The squash changes the body's size, which arrows test against, so it runs on the fight's own
// step: a frozen battle holds it, and it plays out once the battle runs again.
TEST_F(Looks, TheSquashHoldsWhileTheGameIsFrozenAndPlaysOutAfter) {
    Unit& u = Soldier(Class::Tank, Team::Player, {0, 0});
    engine::Vector3 rest = u.transform().localScale();
    // At scale 0 the engine still runs frames but game time stands still. The three frames below
    // would show a squash that ran on any other clock.
    E().time().set_timeScale(0);
    u.PlayHitSquash();
    E().RunFrames(3);
    EXPECT_EQ(u.transform().localScale(), rest);
    E().time().set_timeScale(1);
    E().RunFrames(2);
    EXPECT_NE(u.transform().localScale(), rest);
    E().RunSeconds(1);
    EXPECT_NEAR(u.transform().localScale().x, rest.x, 1e-5f);
}

// Upgrades the same tank four times. Helmet and weapon have pictures for three levels, so level 4
// keeps those of level 3, while the cape depends only on class and god.
TEST_F(Looks, UpgradesPickSpritesByLevelAndKeepTheLastOne) {
    Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
    // A soldier that was not upgraded has its helmet hidden; the first upgrade switches it on.
    EXPECT_FALSE(tank.Helmet->enabled());
    struct Step {
        int level;
        const char* helmet;
        const char* weapon;
    } steps[] = {{1, "unit_helmet_L1_god2", "unit_weapon_tank_L1_god2"},
                 {2, "unit_helmet_L2_god2", "unit_weapon_tank_L2_god2"},
                 {3, "unit_helmet_L3_god2", "unit_weapon_tank_L3_god2"},
                 {4, "unit_helmet_L3_god2", "unit_weapon_tank_L3_god2"}};
    for (auto s : steps) {
        tank.Upgrade(Enums::GodType::GodOfMagic);
        EXPECT_EQ(tank.myLevel, s.level);
        EXPECT_TRUE(tank.Helmet->enabled());
        EXPECT_EQ(tank.Helmet->sprite->name, s.helmet);
        EXPECT_EQ(tank.Weapon->sprite->name, s.weapon);
        EXPECT_EQ(tank.Cape->sprite->name, "unit_cape_tank_god2");
    }
    // One sound for each of the four upgrades, including the last one, which changes no picture.
    EXPECT_EQ(SoundManager::Instance()->CountOf("LevelUp"), 4);
}

TEST_F(Looks, BodiesFollowTheSideAndTheClass) {
    // Each soldier wears its own class's body of its side, and before any upgrade the plain
    // weapon of its class.
    struct Case {
        Class cls;
        Team team;
        const char* body;
        const char* weapon;
    } cases[] = {
        {Class::Tank, Team::Player, "unit_player_tank_body", "unit_weapon_tank_L1_god0"},
        {Class::Archer, Team::Player, "unit_player_archer_body", "unit_weapon_archer_L1_god0"},
        {Class::Healer, Team::Player, "unit_player_healer_body", "unit_weapon_healer_L1_god0"},
        {Class::Tank, Team::Enemy, "unit_enemy_tank_body", "unit_weapon_tank_L1_god0"},
        {Class::Archer, Team::Enemy, "unit_enemy_archer_body", "unit_weapon_archer_L1_god0"},
        {Class::Healer, Team::Enemy, "unit_enemy_healer_body", "unit_weapon_healer_L1_god0"},
    };
    float x = 0;
    for (const Case& c : cases) {
        Unit& u = Soldier(c.cls, c.team, {x, 0});
        // Moves the next soldier aside so that the six do not stand on one spot.
        x += 0.5f;
        // The numeric value of the class is also the index of its body part, so reordering the
        // enum would break this lookup.
        size_t slot = static_cast<size_t>(c.cls);
        // Stops the test before the indexing below could go out of range.
        ASSERT_LT(slot, u.myBodyParts.size());
        auto* r = u.myBodyParts[slot].get();
        ASSERT_TRUE(r && r->sprite) << c.body;
        EXPECT_EQ(r->sprite->name, c.body);
        ASSERT_TRUE(u.Weapon && u.Weapon->sprite);
        EXPECT_EQ(u.Weapon->sprite->name, c.weapon);
    }
}

// Each side stands on its own mark, a round ring or a spiked diamond, drawn on the ground
// under every body: the shadow carries it, so a crowd draws no extra picture.
TEST_F(Looks, EachSideStandsOnItsOwnMarkUnderItsBody) {
    struct Case {
        bool god;
        Team team;
        const char* mark;
    } cases[] = {{false, Team::Player, "unit_mark_player"},
                 {false, Team::Enemy, "unit_mark_enemy"},
                 {true, Team::Player, "unit_mark_player"},
                 {true, Team::Enemy, "unit_mark_enemy"}};
    float x = 0;
    for (const Case& c : cases) {
        // Both branches are cast to the common base, because a conditional expression cannot join
        // a God and a Unit reference by itself.
        UnitBase& u = c.god ? static_cast<UnitBase&>(MakeGod(Enums::GodType::GodOfWar, c.team, {x, 0}))
                            : static_cast<UnitBase&>(Soldier(Class::Tank, c.team, {x, 0}));
        x += 1;
        // The mark is the sprite of the child named Shadow, so renaming that child would lose it.
        engine::Transform* shadow = u.transform().Find("Shadow");
        ASSERT_NE(shadow, nullptr);
        auto* mark = shadow->gameObject().GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(mark && mark->sprite);
        EXPECT_EQ(mark->sprite->name, c.mark);
        // The ground layer draws after the island and before every combatant's own layer.
        EXPECT_EQ(mark->sortingLayer, kGroundLayer);
        for (auto* r : u.gameObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
            // The search through the children also returns the mark itself, the one renderer
            // allowed on the ground layer.
            if (r == mark) continue;
            EXPECT_NE(r->sortingLayer, kGroundLayer) << r->gameObject().name();
        }
    }
}

class Spawning : public BattleTest {};

// A spawn level of 2 means one upgrade, so the archers report myLevel 1 and wear the first set of
// the selected god.
TEST_F(Spawning, ThreeLevelTwoArchersWearTheSelectedGodsFirstUpgrade) {
    GameData::UnlockGod(Enums::GodType::GodOfShadows);
    GameData::set_CurrentSelectedGod(Enums::GodType::GodOfShadows);
    // Sounds may have been played before, so the test checks the increase: one for each of the
    // three archers.
    int before = SoundManager::Instance()->CountOf("SpawnCharacter");
    um().SpawnUnits(3, um().ArcherBlueprint, nullptr, &island(), Team::Player, {}, 2);
    ASSERT_EQ(island().UnitsOnIsland.size(), 3u);
    for (auto& r : island().UnitsOnIsland) {
        Unit* u = r->AsUnit();
        EXPECT_EQ(u->myLevel, 1);
        EXPECT_EQ(u->Helmet->sprite->name, "unit_helmet_L1_god3");
        EXPECT_EQ(u->Weapon->sprite->name, "unit_weapon_archer_L1_god3");
        EXPECT_EQ(u->_state, Enums::UnitState::Wait);
        EXPECT_TRUE(island().ContainsPoint(u->position2()));
    }
    EXPECT_EQ(SoundManager::Instance()->CountOf("SpawnCharacter"), before + 3);
    // New soldiers stand in Wait at first and must have left it after 0.6 s.
    E().RunSeconds(0.6f);
    for (auto& r : island().UnitsOnIsland)
        EXPECT_NE(r->_state, Enums::UnitState::Wait) << "wandering after the spawn";
    // The selection is made through static calls and not on this fixture, so it is put back to
    // keep it from reaching other tests.
    GameData::set_CurrentSelectedGod(Enums::GodType::GodOfWar);
}

// Both gods stand on the same island, so a soldier has to find its own by team and not simply take
// the first one there.
TEST_F(Spawning, SoldiersKnowTheirSidesGod) {
    God& enemyGod = MakeGod(Enums::GodType::GodOfBlood, Team::Enemy, {0, 3});
    God& playerGod = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -3});
    Unit& e = Soldier(Class::Tank, Team::Enemy, {0, 1});
    Unit& p = Soldier(Class::Tank, Team::Player, {0, -1});
    EXPECT_EQ(e.myGod.get(), &enemyGod);
    EXPECT_EQ(p.myGod.get(), &playerGod);
    EXPECT_EQ(um().GetPlayerGod(), &playerGod);
    EXPECT_EQ(um().GetEnemyGod(&island()), &enemyGod);
}

// The two queries differ on gods. PlayerHasUnit accepts the god's class, while GetAmountOfUnits
// counts soldiers only and gives 0 for the same island.
TEST_F(Spawning, ClassQueriesLookAtTheCurrentIslandOnly) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0}); // its class is the tank's
    EXPECT_TRUE(um().PlayerHasUnit(Class::Tank));
    EXPECT_EQ(um().GetAmountOfUnits(Class::Tank), 0);
    Island& elsewhere = BuildIsland(E(), content_.island, {0, 30, 0});
    um().SpawnUnits(2, um().HealerBlueprint, nullptr, &elsewhere, Team::Player, {}, 1,
                    Enums::GodType::Default, false);
    Soldier(Class::Healer, Team::Player, {1, 0});
    // Three healers exist, but two of them stand on the other island, so the count is 1.
    EXPECT_EQ(um().GetAmountOfUnits(Class::Healer), 1);
    (void)god;
}

// A god still in flight does not hold up the arrival, but a soldier does. A soldier that is still
// forming likewise keeps the formation open.
TEST_F(Spawning, ArrivalIgnoresGodsInTheAirAndFormationWaitsForEveryone) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    Unit& s = Soldier(Class::Tank, Team::Player, {1, 0});
    god._state = Enums::UnitState::MovingToIsland;
    EXPECT_TRUE(um().AllUnitsArrived(&island(), Team::Player));
    s._state = Enums::UnitState::MovingToIsland;
    EXPECT_FALSE(um().AllUnitsArrived(&island(), Team::Player));
    s._state = Enums::UnitState::Forming;
    EXPECT_FALSE(um().AllUnitsFormation(&island(), Team::Player));
    // A side with nobody on the island counts as formed, so waiting for it cannot block the flow.
    EXPECT_TRUE(um().AllUnitsFormation(&island(), Team::Enemy));
}

// The army jumps to the next island, lands, forms up beside its god and reports it.
TEST_F(Spawning, ASideTravelsLandsAndForms) {
    Island& target = BuildIsland(E(), content_.island, {0, 16, 0});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -3});
    god._state = Enums::UnitState::Wander;
    std::vector<Unit*> army;
    for (int i = 0; i < 4; ++i) {
        // Tanks and archers alternate at x -1.2, -0.4, 0.4 and 1.2.
        army.push_back(&Soldier(i % 2 ? Class::Archer : Class::Tank, Team::Player, {i * 0.8f - 1.2f, -1}));
        army.back()->_state = Enums::UnitState::Wander;
    }
    bool arrived = false, formed = false;
    // The callbacks are chained: the formation is requested only after the landing, once the start
    // positions on the new island are set. They capture local variables by reference, so the
    // engine has to run them before this test returns.
    um().SendAllToIsland(&target, Team::Player, [&] {
        arrived = true;
        target.SetStartPositionPlayerUnits();
        um().SendAllToFormation(&target, Team::Player, [&] { formed = true; });
    });
    E().RunSeconds(12);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(formed);
    for (Unit* u : army) {
        EXPECT_TRUE(target.RosterContains(u));
        EXPECT_FALSE(island().RosterContains(u));
        // The soldier must also hang under the new island in the scene, besides changing rosters.
        EXPECT_EQ(&u->transform().parent()->gameObject(), &target.gameObject());
        EXPECT_EQ(u->_state, Enums::UnitState::Wait);
        EXPECT_TRUE(target.ContainsPoint(u->position2()));
    }
    EXPECT_TRUE(target.RosterContains(&god));
    EXPECT_FALSE(island().RosterContains(&god));
    // The god ends at the height of the target's g1 marker.
    EXPECT_NEAR(god.position().y, target.g1->transform().position().y, 1e-4f);
    EXPECT_EQ(army[0]->_anim->GetCurrentStateInfo().name, "Idle");
}

TEST_F(Spawning, ReleasingDKillsARandomCombatantAndIsHarmlessWithNobodyLeft) {
    um().developerKeys = true;
    auto& input = E().GetSystem<engine::Input>();
    // The first press comes while nobody stands on the island, so the random choice has to cope
    // with an empty list.
    input.PressKey("D");
    E().RunFrames(3); // nobody to kill
    Unit& a = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Unit& b = Soldier(Class::Tank, Team::Player, {1, 0});
    input.PressKey("D");
    E().RunFrames(3);
    // Two booleans differ only when one is true and the other false, so this fails both for no
    // kill and for two.
    EXPECT_NE(a.IsDead(), b.IsDead()) << "exactly one of them";
}

// The developerKeys flag is left untouched here, and by default the key must do nothing.
TEST_F(Spawning, DKillsNobodyOutsideDeveloperMode) {
    Unit& a = Soldier(Class::Tank, Team::Enemy, {0, 0});
    E().GetSystem<engine::Input>().PressKey("D");
    E().RunFrames(3);
    EXPECT_FALSE(a.IsDead());
}

} // namespace

TEST_F(Looks, AnAppearingIslandRisesOutOfTheSeaAndShakesTheCameraOnce) {
    Island& isl = island();
    // Hidden first, so that Appear has to bring the island up from nothing.
    isl.gameObject().SetActive(false);
    // The rise is played on this child, so its local position and scale are what the test compares
    // before and after.
    engine::Transform* ground = isl.transform().Find("Ground");
    ASSERT_NE(ground, nullptr);
    const engine::Vector3 rest = ground->localPosition();
    const float restScale = ground->localScale().x;
    engine::Camera& cam = AddMainCamera(E(), {0, 0, -10});
    // Taken from the camera's view, the position that is drawn, because the shake is judged there.
    const engine::Vector3 camHome = cam.view().position;

    isl.Appear();
    E().RunSeconds(0.1f);
    EXPECT_LT(ground->localPosition().y, rest.y) << "the ground starts below its place";
    EXPECT_LT(ground->localScale().x, restScale);
    const CameraPath shake = FollowCamera(E(), cam, 30);
    EXPECT_NEAR(ground->localPosition().y, rest.y, 1e-4f);
    EXPECT_NEAR(ground->localScale().x, restScale, 1e-4f);
    // Following starts 0.1 s after the island appears, when the camera may already be off its
    // place. Adding that first offset to the farthest move counts a shake that had begun by then.
    EXPECT_GT(engine::Vector3::Distance(shake.start, camHome) + shake.farthest, 0.02f)
        << "the landing shakes the drawn camera";
    // Compared without a tolerance: a small remainder would add up with each island that appears.
    EXPECT_EQ(shake.end, camHome) << "and it settles exactly where it stood";
}
