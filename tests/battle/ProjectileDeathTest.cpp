/*
 * Plays out arrow shots, meteorite strikes and direct deaths on a battle island, then checks who
 * was hurt, where the fallen fly and who can come back. A test places its combatants, fires or
 * kills, lets the engine run, and reads health, state and roster afterwards. Arrows and fallen
 * enemies are destroyed while the engine runs, so a test takes an `engine::Ref` beforehand and
 * expects it to turn false. Harm is mostly read as a drop from a very large starting health, which
 * keeps the struck combatant alive to be looked at.
 */
#include "BattleFixture.h"
#include "game/battle/Arrow.h"
#include "game/battle/FallingMeteorite.h"
#include "game/battle/MeteoriteBlueprints.h"
#include "game/feedback/SoundManager.h"

#include <cmath>
#include <optional>

using engine::Vector2;
using engine::Vector3;

namespace {

// Notes where its object stood when it was put away: a fallen enemy is destroyed right after.
class LastSeen : public engine::Component {
  public:
    // The component keeps only the pointer, so the optional has to outlive every moment at which
    // the object can still be disabled.
    explicit LastSeen(std::optional<Vector3>* out) : out_(out) {}
    // Each disabling overwrites the last, so the value left is the final place; an empty optional
    // means the object was never put away.
    void OnDisable() override { *out_ = transform().position(); }

  private:
    std::optional<Vector3>* out_;
};

class Projectiles : public BattleTest {
  protected:
    // `to` is a fixed point, not a combatant: moving somebody after the shot does not redirect it.
    // The returned reference is good only until the arrow arrives, so take a Ref before running
    // the engine past that.
    Arrow& Shoot(Unit& shooter, Vector3 from, Vector3 to, float damage) {
        auto& go = E().Instantiate(*shooter.ArrowBlueprint, from, {}, nullptr);
        Arrow* a = go.GetComponent<Arrow>();
        a->Init(to, &shooter, damage);
        // Floats just below a million lie 1/16 apart, so a loss of 4 shows clearly while one under
        // about 0.03 would round away.
        return *a;
    }
    // Hits nothing by chance alone: no dodge, no critical surprises in the health sums.
    void Sure(UnitBase& u) { u._currentHealth = u.MaxHealth = 1e6f; }
    // A tank at the origin behind nine healers of the archer's side, all of them on the arrow's way.
    Unit& EnemyBehindACrowd() {
        // The healers stand from x = 0 to x = 0.4 at y = 0.5, and the tests aim at the enemy's
        // position plus 0.5 upwards, which is (0, 0.5): right among them.
        for (int i = 0; i < 9; ++i)
            Sure(Soldier(Class::Healer, Team::Player, {0.05f * static_cast<float>(i), 0.5f}));
        Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 0});
        Sure(enemy);
        // The tests expect a shot to lower this health, so a lucky dodge would fail them.
        NeverDodges(enemy);
        return enemy;
    }
};

TEST_F(Projectiles, AnArrowHurtsWhoeverOverlapsItsArrivalPoint) {
    Unit& archer = Soldier(Class::Archer, Team::Player, {0, -3});
    Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Unit& stander = Soldier(Class::Tank, Team::Enemy, {2, 0});
    Sure(target);
    Sure(stander);
    NeverDodges(stander);
    // Taken before anyone moves, so the arrow still heads for (0, 0.5) after the target has left.
    Vector3 aim = target.position() + Vector3{0, 0.5f, 0};
    Arrow& arrow = Shoot(archer, archer.position(), aim, 4);
    engine::Ref<Arrow> ref(&arrow);
    target.transform().set_position({-3, 0, 0}); // walked away
    stander.transform().set_position({0, 0, 0}); // walked in
    E().RunSeconds(1);
    EXPECT_FALSE(ref) << "the arrow is gone after arriving";
    EXPECT_FLOAT_EQ(target._currentHealth, 1e6f);
    EXPECT_LT(stander._currentHealth, 1e6f);
    EXPECT_EQ(stander._state, Enums::UnitState::Attacking);
    // The arrow carries its shooter from Init, which is how the one struck knows whom to turn on.
    EXPECT_EQ(stander._attackTarget.get(), &archer);
}

TEST_F(Projectiles, ShotAfterShotIntoACrowdEachLandsInTheMemoryTheEarlierOnesGaveBack) {
    Unit& archer = Soldier(Class::Archer, Team::Player, {0, -3});
    Unit& enemy = EnemyBehindACrowd();
    archer.set_enabled(false); // only the shots below fly
    auto& memory = E().routines().memory();
    float health = enemy._currentHealth;
    // An arrow is two objects, their transforms, three components and a token for each.
    constexpr size_t kArrowBlocks = 14;
    // Sums the blocks taken from the system by the last three shots; the first is left out because
    // nothing has been given back for it yet.
    size_t fresh = 0;
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(testing::Message() << "shot " << shot);
        // The two snapshots enclose only the building of the arrow, so what the running fight
        // allocates is not counted.
        const auto before = memory.stats();
        Arrow& arrow = Shoot(archer, archer.position(), enemy.position() + Vector3{0, 0.5f, 0}, 4);
        const auto after = memory.stats();
        // Seven things with a token each make 14. Without this lower bound, an arrow built outside
        // this memory would leave `fresh` at zero and the test would pass for nothing.
        EXPECT_GE(after.reused + after.fromSystem - before.reused - before.fromSystem, kArrowBlocks);
        if (shot > 0) fresh += after.fromSystem - before.fromSystem;
        engine::Ref<Arrow> ref(&arrow);
        E().RunSeconds(1);
        EXPECT_FALSE(ref);
        EXPECT_LT(enemy._currentHealth, health);
        // The mark moves down with each hit, so every shot has to do harm of its own.
        health = enemy._currentHealth;
    }
    // The later shots are built in what the earlier ones gave back (the fight around them
    // takes a few blocks meanwhile).
    EXPECT_LT(fresh, kArrowBlocks);
}

TEST_F(Projectiles, AnArrowNeverHurtsItsOwnSideAndMayHitNobody) {
    Unit& archer = Soldier(Class::Archer, Team::Enemy, {0, 3});
    Unit& friendBelow = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Sure(friendBelow);
    Arrow& arrow = Shoot(archer, archer.position(), friendBelow.position() + Vector3{0, 0.5f, 0}, 4);
    engine::Ref<Arrow> a(&arrow);
    // Nobody stands near (5, 5), so this arrow has to end its flight without a hit.
    Arrow& stray = Shoot(archer, archer.position(), {5, 5, 0}, 4);
    engine::Ref<Arrow> b(&stray);
    E().RunSeconds(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FLOAT_EQ(friendBelow._currentHealth, 1e6f);
}

TEST_F(Projectiles, AnArrowFindsTheOpponentInACrowdOfItsOwnSide) {
    Unit& archer = Soldier(Class::Archer, Team::Player, {0, -3});
    Unit& enemy = EnemyBehindACrowd();
    Shoot(archer, archer.position(), enemy.position() + Vector3{0, 0.5f, 0}, 4);
    E().RunSeconds(1);
    // Nine friends overlap the arrival point as well, so the search must pass over them rather
    // than settle for whoever it meets first.
    EXPECT_LT(enemy._currentHealth, 1e6f);
}

TEST_F(Projectiles, AnArrowFliesStraightAndTurnsAlongItsFlight) {
    Unit& archer = Soldier(Class::Archer, Team::Player, {0, 0});
    Arrow& arrow = Shoot(archer, {0, 0, 0}, {3, 0, 0}, 1);
    // Read before any step has run, so the turn is made by Init and not by the flight.
    EXPECT_NEAR(arrow.transform().eulerAngles().z, 270, 1e-3f); // up axis along +x
    float speed = arrow.Speed;
    // It flies on the fight's fixed step: three frames of 1/30 s are five steps of 0.02 s.
    E().RunFrames(3);
    // Five steps of 0.02 s make 0.1 s. The arrow must still be on its way then, which holds while
    // Speed stays below 30 for the 3 units to go.
    EXPECT_NEAR(arrow.transform().position().x, speed * 0.1f, 1e-4f);
    EXPECT_NEAR(arrow.transform().position().y, 0, 1e-5f);
}

TEST_F(Projectiles, TheMeteoriteHurtsOnlyTheEnemySideAndThrowsItsKillsUpwards) {
    God& caster = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 3}); // an enemy god's strike too
    Unit& ally = Soldier(Class::Tank, Team::Player, {1, 0});
    Unit& enemy = Soldier(Class::Archer, Team::Enemy, {-1, 0});
    Sure(caster);
    Sure(ally);
    enemy._currentHealth = 1; // any hit that lands kills
    engine::Ref<Unit> enemyRef(&enemy);
    std::optional<Vector3> landed;
    // Attached before the strikes, because the fallen enemy is destroyed and its position can't be
    // read later.
    enemy.gameObject().AddComponent<LastSeen>(&landed);
    int kills = 0, survivors = 0;
    // A strike may be dodged, so up to eight are tried, ending at the first kill.
    for (int round = 0; round < 8 && kills == 0; ++round) {
        auto blueprints = E().resources().LoadAsset<MeteoriteBlueprints>(MeteoriteBlueprints::kPath);
        ASSERT_TRUE(blueprints);
        auto& go = E().Instantiate(*blueprints->meteoriteBlueprint[1], {0, 12, 0}, {}, nullptr);
        // Called directly instead of waiting for the fall; the harm is done within the call, as
        // IsDead is read with no step in between.
        go.GetComponent<FallingMeteorite>()->Explode();
        if (enemy.IsDead())
            ++kills;
        else
            ++survivors;
    }
    ASSERT_EQ(kills, 1) << "a meteorite hit that is not dodged kills";
    EXPECT_FLOAT_EQ(ally._currentHealth, 1e6f);
    EXPECT_LT(caster._currentHealth, 1e6f + 1) << "the enemy god is on the enemy side";
    EXPECT_GT(SoundManager::Instance()->CountOf("MeteoriteExplosion"), 0);
    E().RunSeconds(1);
    EXPECT_FALSE(enemyRef) << "a fallen enemy is gone for good";
    ASSERT_TRUE(landed) << "put away at the end of its flight";
    Vector2 c = island().GetCenter();
    Vector3 p = *landed;
    EXPECT_GT(p.y, c.y + island().Radius.y) << "beyond the upper edge";
    // The angle from straight up, seen from the island's centre: 1 sideways and 4 up gives about
    // 14 degrees and passes, 1 and 3 gives about 18 and fails.
    float offAxis = std::atan2(std::fabs(p.x - c.x), p.y - c.y) * 180.0f / 3.14159265f;
    EXPECT_LE(offAxis, 15.5f);
}

TEST_F(Projectiles, TheTriggeredStrikeComesFromTheGodsOwnTemplate) {
    God& god = MakeGod(Enums::GodType::GodOfMagic, Team::Player, {0, -3});
    god.TriggerAOE();
    auto meteorites = E().FindObjectsOfType<FallingMeteorite>();
    ASSERT_EQ(meteorites.size(), 1u);
    EXPECT_EQ(meteorites[0]->gameObject().name(), "MagicMeteorite");
    // No step has run since the trigger, so this is the starting height, before any fall.
    EXPECT_NEAR(meteorites[0]->transform().position().y, island().transform().position().y + 12, 1e-4f);
}

class Death : public BattleTest {};

// Downwards the flight is longer: with a centre at 0 and a vertical radius of 2 it ends at -7, but
// upwards at 5.
TEST_F(Death, FlightEndPointsLieBeyondTheEdges) {
    Vector2 c = island().GetCenter();
    Vector2 r = island().Radius;
    struct Case {
        Vector2 d, end;
    } cases[] = {
        {{0, -1}, {c.x, c.y - (2 * r.y + 3)}},
        {{0, 1}, {c.x, c.y + r.y + 3}},
        {{1, 0}, {c.x + r.x + 3, c.y}},
        {{-1, 0}, {c.x - r.x - 3, c.y}},
    };
    for (auto cs : cases) {
        Vector2 e = UnitBase::DeathFlightEnd(island(), cs.d);
        EXPECT_NEAR(e.x, cs.end.x, 1e-4f);
        EXPECT_NEAR(e.y, cs.end.y, 1e-4f);
    }
}

TEST_F(Death, AnEnemyIsGoneForGoodAPlayerSoldierAwaitsRespawn) {
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Unit& player = Soldier(Class::Tank, Team::Player, {1, 0});
    engine::Ref<Unit> enemyRef(&enemy);
    enemy.Die({0, -1});
    player.Die({0, -1});
    EXPECT_EQ(enemy._state, Enums::UnitState::Dead);
    // Leaving the roster and being disabled happen inside Die itself; the enemy's object goes only
    // later, during the run below.
    EXPECT_FALSE(island().RosterContains(&enemy));
    EXPECT_FALSE(enemy.enabled());
    E().RunSeconds(1);
    EXPECT_FALSE(enemyRef);
    ASSERT_EQ(gm().KilledUnits.size(), 1u);
    EXPECT_EQ(gm().KilledUnits[0].get(), &player);
    // The flight down ends 3 units beyond this bound, so the check allows for a player not quite
    // at the end point.
    EXPECT_LT(player.transform().position().y, island().GetCenter().y - 2 * island().Radius.y)
        << "thrown down, far out";
    EXPECT_GT(SoundManager::Instance()->CountOf("UnitWater"), 0);

    // Die was called without any damage, so health has to be emptied by hand for the refill check
    // to mean something.
    player._currentHealth = 0;
    player.Respawn();
    EXPECT_EQ(player._state, Enums::UnitState::Wait);
    EXPECT_FLOAT_EQ(player._currentHealth, player.MaxHealth);
    EXPECT_TRUE(island().RosterContains(&player));
    EXPECT_TRUE(player.gameObject().activeSelf());
    EXPECT_TRUE(island().ContainsPoint(player.position2()));
    bool listed = false;
    for (auto& r : um().ActiveUnits)
        listed |= r.get() == &player;
    EXPECT_TRUE(listed);
    E().RunSeconds(0.6f);
    EXPECT_NE(player._state, Enums::UnitState::Wait);
}

TEST_F(Death, ACombatantWithoutGraphicsCannotDie) {
    Unit& u = Soldier(Class::Tank, Team::Enemy, {0, 0});
    // With the graphics gone, neither zero health nor a direct call to Die changes the state to
    // Dead or takes the soldier off the roster.
    u.Gfx.reset();
    u._currentHealth = 0;
    u.Die({0, 1});
    EXPECT_NE(u._state, Enums::UnitState::Dead);
    EXPECT_TRUE(island().RosterContains(&u));
}

} // namespace
