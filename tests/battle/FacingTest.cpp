#include "BattleFixture.h"

#include <cmath>

using engine::Vector2;

namespace {

class Facing : public BattleTest {
  protected:
    // A tank set on `target`, kept on it for the whole test.
    Unit& Attacker(Unit& target, Vector2 at) {
        Unit& u = Soldier(Class::Tank, Team::Player, at);
        u._attackTarget = &target;
        u._state = Enums::UnitState::Attacking;
        u._targetLockTimer = 99;
        return u;
    }
    static float PivotX(const Unit& u) { return u.Gfx->transform().parent()->localScale().x; }
};

// A soldier turns its picture towards its target, whether it walks up to it, stands by it
// waiting for its next blow, or strikes; the pivot keeps its own size.
TEST_F(Facing, ASoldierTurnsTowardsItsTargetWhateverItDoes) {
    struct Case {
        const char* what;
        float targetX;
        float cooldown; // left before the next blow
        float sign;
    };
    const Case cases[] = {
        {"walking up, target on the left", -3, 99, -1},     {"walking up, target on the right", 3, 99, 1},
        {"standing by, target on the left", -0.3f, 99, -1}, {"striking, target on the left", -0.3f, 0, -1},
        {"striking, target on the right", 0.3f, 0, 1},
    };
    for (const Case& c : cases) {
        Unit& target = Soldier(Class::Tank, Team::Enemy, {c.targetX, 0});
        target.MaxHealth = target._currentHealth = 1e9f;
        Unit& u = Attacker(target, {0, 0});
        u._attackTimer = c.cooldown;
        engine::Transform& pivot = *u.Gfx->transform().parent();
        pivot.set_localScale({-1.25f * c.sign, 1, 1});
        E().RunSeconds(0.1f);
        EXPECT_EQ(PivotX(u), 1.25f * c.sign) << c.what;
        u.gameObject().SetActive(false);
        target.gameObject().SetActive(false);
    }
}

// A target put on the other side by something other than its own walk is faced there.
TEST_F(Facing, ATargetMovedAcrossIsFacedOnItsNewSide) {
    Unit& target = Soldier(Class::Tank, Team::Enemy, {3, 0});
    Unit& u = Attacker(target, {0, 0});
    E().RunSeconds(0.1f);
    ASSERT_GT(PivotX(u), 0);
    target.transform().set_position({-3, 0, 0});
    E().RunSeconds(0.1f);
    EXPECT_LT(PivotX(u), 0);
}

// The picture can be replaced while a soldier fights: the new one turns, the old one is left
// as it was; with no picture at all the soldier fights on unturned.
TEST_F(Facing, AReplacedPictureIsTheOneThatTurns) {
    Unit& target = Soldier(Class::Tank, Team::Enemy, {3, 0});
    Unit& u = Attacker(target, {0, 0});
    E().RunSeconds(0.1f);
    engine::Transform& oldPivot = *u.Gfx->transform().parent();
    ASSERT_GT(oldPivot.localScale().x, 0);

    auto& pivot = E().CreateGameObject("NewPivot", &u.transform());
    auto& gfx = E().CreateGameObject("NewGfx", &pivot.transform());
    u.Gfx = &gfx;
    target.transform().set_position({-3, 0, 0});
    E().RunSeconds(0.1f);
    EXPECT_LT(pivot.transform().localScale().x, 0) << "the new picture faces the target";
    EXPECT_GT(oldPivot.localScale().x, 0) << "the old one is left alone";

    // The new picture destroyed and another made where it lay: the third one turns.
    E().Destroy(gfx);
    E().RunFrames(1);
    auto& third = E().CreateGameObject("ThirdGfx", &oldPivot);
    u.Gfx = &third;
    E().RunSeconds(0.1f);
    EXPECT_LT(oldPivot.localScale().x, 0);

    E().Destroy(third);
    E().RunSeconds(0.1f);
    target.transform().set_position({3, 0, 0});
    E().RunSeconds(0.1f);
    EXPECT_FALSE(u.Gfx);
    EXPECT_LT(oldPivot.localScale().x, 0) << "nothing turns without a picture";
}

} // namespace
