/*
 * Puts gods on the test island and checks what they do by themselves: the ability used at the
 * start of the fight, the healing stance, landing, wandering, the choice of a target and the walk
 * into range. A test sets the god's state or target by hand, or calls the method that leads there,
 * then reads the result at once or after some seconds of engine time. Soldiers that are only there
 * to be healed or shot at are disabled, so that they keep still.
 */
#include "BattleFixture.h"
#include "game/battle/FallingMeteorite.h"
#include "game/feedback/TextOverlayManager.h"

namespace {

class GodAbilities : public BattleTest {
  protected:
    // The rest of the card keeps its defaults, so the outcome hangs on the ability and the hero
    // skill alone.
    GodCardDataPtr CardWith(Enums::GodAbbilites ability) {
        auto c = std::make_shared<GodCardData>();
        c->myAbbility = ability;
        return c;
    }
};

TEST_F(GodAbilities, FightStartUsesTheCardsAbilityOnlyWithTheHeroSkill) {
    struct Case {
        Enums::GodAbbilites ability;
        bool skill;
        Enums::UnitState after;
        bool meteorite;
    } cases[] = {
        {Enums::GodAbbilites::HealUnits, true, Enums::UnitState::Buffing, false},
        {Enums::GodAbbilites::AOE, true, Enums::UnitState::Wander, true},
        {Enums::GodAbbilites::RootEnemyUnits, true, Enums::UnitState::Wait, false},
        {Enums::GodAbbilites::LightningAOE, true, Enums::UnitState::Wait, false},
        {Enums::GodAbbilites::HealUnits, false, Enums::UnitState::Wander, false},
        {Enums::GodAbbilites::AOE, false, Enums::UnitState::Wander, false},
    };
    for (auto c : cases) {
        God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -3});
        god.SetupCardData(CardWith(c.ability));
        // The flag sits on the game manager and outlives the god of each case, so it is set anew
        // before every start.
        gm().HeroSkillUnlocked = c.skill;
        god.ComabatStart();
        EXPECT_EQ(god._state, c.after) << static_cast<int>(c.ability) << " skill " << c.skill;
        god.set_enabled(false); // hold the state while the strike falls
        // The meteorite does not have to be there at once, so the search for it waits a little,
        // after the state has been read.
        E().RunSeconds(0.4f);
        bool fell = !E().FindObjectsOfType<FallingMeteorite>().empty();
        EXPECT_EQ(fell, c.meteorite) << static_cast<int>(c.ability) << " skill " << c.skill;
        // Removed at once, or a meteorite left over from this case would be counted in the next.
        for (auto* m : E().FindObjectsOfType<FallingMeteorite>())
            E().DestroyImmediate(m->gameObject());
        E().DestroyImmediate(god.gameObject());
    }
}

TEST_F(GodAbilities, TheHealingStanceHealsThePlayersSoldiersEveryTwoSeconds) {
    God& god = MakeGod(Enums::GodType::GodOfNature, Team::Player, {0, -3});
    Unit& a = Soldier(Class::Tank, Team::Player, {-1, 0});
    Unit& b = Soldier(Class::Archer, Team::Player, {1, 0});
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 3});
    for (Unit* u : {&a, &b, &enemy}) {
        u->set_enabled(false); // they stand still; only the stance acts
        // Low enough to leave room for two heals of 10: 1, then 11, then 21.
        u->_currentHealth = 1;
    }
    god._currentHealth = 1;
    god._state = Enums::UnitState::Buffing;
    // Called by hand to begin the stance right here; the times below count from this point.
    god.FixedUpdate();
    EXPECT_TRUE(god.isBuffingOthers);
    E().RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(a._currentHealth, 1) << "the heal lands 0.6 s after each call";
    // Now at 0.7 s, just past the first heal at 0.6 s.
    E().RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(a._currentHealth, 11);
    EXPECT_FLOAT_EQ(b._currentHealth, 11);
    EXPECT_FLOAT_EQ(enemy._currentHealth, 1);
    EXPECT_FLOAT_EQ(god._currentHealth, 1) << "gods are not healed by the stance";
    EXPECT_EQ(TextOverlayManager::Instance()->requests().items().back().message, "BUFF <sprite=17>");
    // Now at 2.7 s: the second call came at 2 s and its heal landed at 2.6 s.
    E().RunSeconds(2);
    EXPECT_FLOAT_EQ(a._currentHealth, 21);
    god._state = Enums::UnitState::Wander;
    god.set_enabled(false);
    // Runs on to 5.2 s, past the 4.6 s at which a third heal would have landed had the stance gone
    // on.
    E().RunSeconds(2.5f);
    EXPECT_FALSE(god.isBuffingOthers);
    EXPECT_FLOAT_EQ(a._currentHealth, 21) << "the stance ends with the state";
}

TEST_F(GodAbilities, LandingEntrancesEndInWanderingExceptInTheMenu) {
    God& ingame = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -3});
    God& menu = MakeGod(Enums::GodType::GodOfMagic, Team::Player, {2, -3});
    ingame.PlayIngameLand();
    menu.PlayMenuLand();
    gm().isPause = true; // the menu's god lands while the game is paused
    E().RunSeconds(1.4f);
    EXPECT_EQ(ingame._state, Enums::UnitState::Wander);
    // The landing animation is over, yet the menu's god keeps both the state and the flag; only
    // the in-game landing goes on to wandering.
    EXPECT_EQ(menu._state, Enums::UnitState::Landing);
    EXPECT_TRUE(menu.isLanding);
    EXPECT_EQ(menu._anim->GetCurrentStateInfo().name, "Idle");
}

TEST_F(GodAbilities, GodsWanderOnlyInTheUpperHalfOfTheirIsland) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 0});
    float cy = island().GetCenter().y;
    // The target is random, so one draw would prove little. A target right on the centre line
    // still counts as the upper half.
    for (int i = 0; i < 300; ++i) {
        god.PickNewTarget();
        ASSERT_GE(god._target.y, cy);
        ASSERT_TRUE(island().ContainsPoint(god._target));
    }
}

TEST_F(GodAbilities, AGodPicksAnEnemyOfItsOwnIslandAtRandom) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -3});
    Unit& a = Soldier(Class::Tank, Team::Enemy, {-2, 2});
    Unit& b = Soldier(Class::Tank, Team::Enemy, {2, 2});
    Unit& traveller = Soldier(Class::Tank, Team::Enemy, {0, 2});
    // On its way to an island, so not to be picked, although it is the nearest: 5 away from the
    // god, the other two about 5.4.
    traveller._state = Enums::UnitState::MovingToIsland;
    int picksA = 0, picksB = 0;
    for (int i = 0; i < 400; ++i) {
        // Each round starts without a target, so that every pick is a new one.
        god._attackTarget.reset();
        god.TryAttackNearbyEnemy();
        picksA += god._attackTarget.get() == &a;
        picksB += god._attackTarget.get() == &b;
        ASSERT_NE(god._attackTarget.get(), &traveller);
    }
    // Each call found one of the two, none came back empty.
    EXPECT_EQ(picksA + picksB, 400);
    // An even choice gives about 200 each with a spread of 10, so 150 is five spreads away and
    // chance alone hardly ever fails this.
    EXPECT_GT(picksA, 150);
    EXPECT_GT(picksB, 150);
    EXPECT_EQ(god._state, Enums::UnitState::Attacking);
}

// Out of reach, a god walks to a spot around its target and shoots once there.
TEST_F(GodAbilities, AGodClosesInOnAStandingTargetAndShoots) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -4.5f});
    Unit& target = Soldier(Class::Healer, Team::Enemy, {0, 4});
    target.set_enabled(false);
    // Enough health to outlast the shots, so the target is still there to measure the distance to.
    target._currentHealth = target.MaxHealth = 1e6f;
    god._attackTarget = &target;
    god._state = Enums::UnitState::Attacking;
    E().RunSeconds(8);
    // The two started 8.5 apart, so the god must have walked to get within its range.
    EXPECT_LE(engine::Vector2::Distance(god.position2(), target.position2()), god.AttackDistance);
    EXPECT_LT(target._currentHealth, 1e6f);
    engine::Vector2 off = god.position2() - island().GetCenter();
    EXPECT_LE(off.magnitude(), 0.9f * island().Radius.x + 1e-3f) << "kept on the island";
}

} // namespace
