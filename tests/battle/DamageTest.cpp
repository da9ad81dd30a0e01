/*
 * Deals hits, heals and strikes one call at a time and reads the outcome from health, state,
 * timers and the texts requested from the overlay. A hit may miss or be critical by chance, so
 * tests either count over many hits or rule out the dodge with a god card: Card makes it,
 * SetupCardData gives it to the god, and a soldier is affected through its myGod. Soldiers and
 * gods have a damage rule of their own, while PlainCombatant shows the default one. Flashes,
 * wind-ups and shakes need time, so those tests also run the engine.
 */
#include "BattleFixture.h"
#include "feedback/CameraWatch.h"
#include "game/battle/Arrow.h"
#include "game/battle/CombatText.h"
#include "game/data/GameData.h"
#include "game/feedback/SimpleFlash.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/feedback/VignetteFX.h"

#include <cmath>

using engine::Vector2;

namespace {

// A combatant that keeps the default damage rule.
class PlainCombatant : public UnitBase {};

class Damage : public BattleTest {
  protected:
    // The newest request is at the back, so a test reads it right after the hit that caused it.
    const std::vector<TextOverlayManager::Request>& Texts() {
        return TextOverlayManager::Instance()->requests().items();
    }
    // The defaults of 1 change nothing. A dodge of 0 means never and 2 means twice as often; hp of
    // 2 doubles the god's health.
    GodCardDataPtr Card(float dodge = 1, float attackSpeed = 1, float damage = 1, float hp = 1,
                        Enums::GodAbbilites ability = Enums::GodAbbilites::None) {
        auto c = std::make_shared<GodCardData>();
        c->BoostDodgeChance = dodge;
        c->BoostGodAttackSpeed = attackSpeed;
        c->BoostGodDamage = damage;
        c->BoostGodHP = hp;
        c->myAbbility = ability;
        return c;
    }
    // Share of `hits` hits on the combatant that missed.
    float MissRate(UnitBase& target, int hits) {
        int misses = 0;
        for (int i = 0; i < hits; ++i) {
            // Filled up before each hit, so that thousands of hits cannot kill the target and end
            // the sample early.
            target._currentHealth = 1e9f;
            target.TakeDamage(nullptr, 1);
            if (Texts().back().message == "MISS") ++misses;
            if (i % 25 == 24) E().RunFrames(5); // let the hit flashes end
        }
        // hits must be above zero.
        return static_cast<float>(misses) / static_cast<float>(hits);
    }
};

// Texts show whole numbers; the amounts taken keep their fractions.
TEST(CombatText, AmountsReadAsTheNearestWholeNumberAndNeverAsNothing) {
    // Halves go up (16.5 reads "17"), and an amount that is not zero never reads as "0": 0.1
    // becomes "1" and -0.2 becomes "-1". Very large amounts stop at a fixed ceiling, as 1e20
    // shows.
    struct Case {
        float amount;
        const char* text;
    } cases[] = {{9, "9"},
                 {19.800001f, "20"},
                 {18.975f, "19"},
                 {16.5f, "17"},
                 {2.4f, "2"},
                 {0.1f, "1"},
                 {0, "0"},
                 {120, "120"},
                 {-3.6f, "-4"},
                 {-0.2f, "-1"},
                 {1e20f, "1000000000000000"}};
    for (auto c : cases)
        EXPECT_EQ(combat_text::FormatAmount(c.amount), c.text) << c.amount;
}

TEST_F(Damage, JitteredCooldownStaysWithinItsBandAndFloor) {
    Unit& u = Soldier(Class::Tank, Team::Player, {0, 0});
    // The band is the base times 1 plus or minus the jitter: 1.5 * 0.92 = 1.38 and 1.5 * 1.08 =
    // 1.62. A jitter of 5 acts as 1, so the band runs from 0, lifted to the floor of 0.05, up to
    // 2. A base of 0.01 stays under the floor even at its top, so both ends are 0.05.
    struct Case {
        float jitter, base, lo, hi;
    } cases[] = {{0.08f, 1.5f, 1.38f, 1.62f}, {0, 2, 2, 2}, {5, 1, 0.05f, 2}, {0.5f, 0.01f, 0.05f, 0.05f}};
    for (auto c : cases) {
        u.CooldownJitterPercent = c.jitter;
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 2000; ++i) {
            float cd = u.JitteredCooldown(c.base);
            lo = std::min(lo, cd);
            hi = std::max(hi, cd);
        }
        EXPECT_GE(lo, c.lo - 1e-5f) << c.jitter;
        EXPECT_LE(hi, c.hi + 1e-5f) << c.jitter;
        // The lowest of 2000 draws must fall in the bottom tenth of the band, below about 1.404 in
        // the first case. This catches a jitter that stays in bounds but hardly varies.
        EXPECT_LT(lo, c.lo + (c.hi - c.lo) * 0.1f + 1e-5f) << "the band is used to its low end";
        EXPECT_GT(hi, c.hi - (c.hi - c.lo) * 0.1f - 1e-5f) << "the band is used to its high end";
    }
}

// After a strike, the next one waits the cooldown shortened by the god card's attack speed.
TEST_F(Damage, AttackCooldownFollowsTheCardBoostAndJitter) {
    // The factor is 2 minus the boost, so a boost of 1.5 halves the wait and 1.2 leaves 0.8 of it.
    struct Case {
        float boost;
        float factor;
    } cases[] = {{1, 1}, {1.5f, 0.5f}, {1.2f, 0.8f}};
    for (auto c : cases) {
        God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {-5, -3});
        god.SetupCardData(Card(1, c.boost));
        Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0.5f});
        // Enough health to outlive the strikes of this round.
        target._currentHealth = 1e9f;
        Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
        tank.myGod = &god;
        tank._attackTarget = &target;
        tank._state = Enums::UnitState::Attacking;
        tank._targetLockTimer = 10;
        // A timer at zero lets the strike happen in the very next update.
        tank._attackTimer = 0;
        // Called directly, so exactly one update runs and the new timer is read before any time is
        // taken off it.
        tank.FixedUpdate();
        float base = tank.AttackCooldown * c.factor;
        // The limits 0.92 and 1.08 are the jitter of 8 percent on either side of the shortened
        // cooldown.
        EXPECT_GE(tank._attackTimer, base * 0.92f - 1e-4f) << c.boost;
        EXPECT_LE(tank._attackTimer, base * 1.08f + 1e-4f) << c.boost;

        god._attackTarget = &target;
        god._state = Enums::UnitState::Attacking;
        // Brought from its far corner to within 1 unit of the target, so that it can strike at
        // once.
        god.transform().set_position({0, -0.5f, 0});
        god._attackTimer = 0;
        god.FixedUpdate();
        float godBase = god.AttackCooldown * c.factor;
        EXPECT_GE(god._attackTimer, godBase * 0.92f - 1e-4f) << c.boost;
        EXPECT_LE(god._attackTimer, godBase * 1.08f + 1e-4f) << c.boost;
        // All three go before the next round, so nobody from this one is left as a target or an
        // attacker.
        for (UnitBase* u : std::initializer_list<UnitBase*>{&god, &target, &tank})
            u->Die({0, 1});
    }
}

TEST_F(Damage, DodgeChancesOfSoldiersAndGodsWithAndWithoutACard) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 3});
    Unit& soldier = Soldier(Class::Tank, Team::Enemy, {0, 0});
    // The link that lets the god's card change the soldier's dodge; nothing is set on the soldier
    // itself later.
    soldier.myGod = &god;
    // With 4000 hits a share of 0.25 strays by about 0.007 as a rule, so a tolerance of 0.025
    // leaves ample room for chance and still tells the expected shares apart.
    const int hits = 4000;
    EXPECT_NEAR(MissRate(soldier, hits), 0.25f, 0.025f);
    EXPECT_NEAR(MissRate(god, hits), 0.10f, 0.02f);
    // A card value of 2 doubles the soldier's 0.25 to 0.50; the 3 further down makes 0.30 of the
    // god's 0.10.
    god.SetupCardData(Card(2));
    EXPECT_NEAR(MissRate(soldier, hits), 0.50f, 0.03f);
    god.SetupCardData(Card(3));
    EXPECT_NEAR(MissRate(god, hits), 0.30f, 0.03f);
}

// Every critical of a 7-point hit reads "9!" and takes 9; the others read "7" and take 7.
TEST_F(Damage, CriticalsRoundDownAndShowTheirAmount) {
    Unit& soldier = Soldier(Class::Tank, Team::Enemy, {0, 0});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 3});
    god.SetupCardData(Card(0)); // never dodges
    for (UnitBase* target : std::initializer_list<UnitBase*>{&soldier, &god}) {
        int crits = 0, plain = 0;
        for (int i = 0; i < 400; ++i) {
            target->_currentHealth = 1000;
            size_t before = Texts().size();
            target->TakeDamage(nullptr, 7);
            // Each hit asks for exactly one text. This is an ASSERT because otherwise the line
            // below would read the text of an earlier hit.
            ASSERT_EQ(Texts().size(), before + 1);
            const auto& t = Texts().back();
            // A miss takes no health and says nothing about amounts, so it counts for neither
            // side.
            if (t.message == "MISS") continue;
            if (t.isCrit) {
                ++crits;
                EXPECT_EQ(t.message, "9!");
                // The rounding reaches the health as well as the text: 1000 - 9 = 991, where the
                // default rule would take 9.1.
                EXPECT_FLOAT_EQ(target->_currentHealth, 991);
                EXPECT_EQ(t.color, combat_text::kCritColor);
            } else {
                ++plain;
                EXPECT_EQ(t.message, "7");
                EXPECT_FLOAT_EQ(target->_currentHealth, 993);
            }
        }
        // These floors only make sure that both kinds came up often enough to be checked; they do
        // not measure the rate.
        EXPECT_GT(crits, 40);
        EXPECT_GT(plain, 200);
    }
}

// The default rule keeps the critical amount whole and truncates only its text.
TEST_F(Damage, DefaultRuleMissesCritsAndKills) {
    auto& go = E().CreateGameObject("plain", &island().transform());
    auto& gfx = E().CreateGameObject("gfx", &go.transform());
    // Put together by hand and not by the unit manager, so the test has to supply the body, the
    // health, the island and the place in the roster itself.
    auto& c = go.AddComponent<PlainCombatant>();
    c.Gfx = &gfx;
    c.MaxHealth = 100;
    c._island = &island();
    island().AddToRoster(&c);
    int miss = 0, crit = 0;
    for (int i = 0; i < 600; ++i) {
        // Back to 100 before each hit, so the expected health does not depend on the hits before
        // it.
        c._currentHealth = 100;
        c.TakeDamage(nullptr, 7);
        const auto& t = Texts().back();
        if (t.message == "MISS") {
            ++miss;
            EXPECT_FLOAT_EQ(c._currentHealth, 100);
        } else if (t.isCrit) {
            ++crit;
            EXPECT_EQ(t.message, "9!");
            // 7 * 1.3 = 9.1, so 90.9 is left although the text says "9!".
            EXPECT_FLOAT_EQ(c._currentHealth, 100 - 7 * 1.3f);
            EXPECT_FLOAT_EQ(t.duration, 1.25f);
        } else {
            EXPECT_EQ(t.message, "7");
        }
    }
    // Both shares are taken of all 600 hits, the misses included.
    EXPECT_NEAR(miss / 600.0f, 0.25f, 0.05f);
    EXPECT_NEAR(crit / 600.0f, 0.15f, 0.05f);
    c._currentHealth = 0.5f;
    // A hit may miss, so it takes a loop; with half a point left, the first one that lands kills.
    while (!c.IsDead())
        c.TakeDamage(nullptr, 7);
    // Death takes the combatant out of the island's roster.
    EXPECT_FALSE(island().RosterContains(&c));
}

// A hit flashes every part of the body at once, for a moment; then each part wears the body's
// plain look, one whose renderer went meanwhile aside.
TEST_F(Damage, AHitFlashesTheWholeBodyForAMoment) {
    Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0});
    // The test needs a flash and several parts: with a single part, "the whole body" would mean
    // nothing, and one part is destroyed below.
    ASSERT_TRUE(target.flash && target.spriteRenderers.size() > 2);
    const SimpleFlash& flash = *target.flash;
    // Counts the parts that wear a material. A part whose renderer is gone is skipped, so it
    // counts for no material.
    auto wearing = [&](const engine::MaterialPtr& m) {
        int n = 0;
        for (auto& r : target.spriteRenderers)
            n += r && r->material == m;
        return n;
    };
    const int parts = static_cast<int>(target.spriteRenderers.size());
    ASSERT_EQ(wearing(flash.flashMaterial), 0);
    target.TakeDamage(nullptr, 1);
    EXPECT_EQ(wearing(flash.flashMaterial), parts);
    // One renderer is destroyed while the flash is still on, so the end of the flash has to step
    // over a part that no longer exists.
    E().DestroyImmediate(*target.spriteRenderers.front());
    E().RunSeconds(0.2f);
    // One part fewer than before, because the destroyed one can wear nothing.
    EXPECT_EQ(wearing(flash.originalMaterial), parts - 1);
    EXPECT_EQ(wearing(flash.flashMaterial), 0);
}

TEST_F(Damage, AMissStillFlashesButNeitherShowsTheBarNorTurns) {
    Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Unit& attacker = Soldier(Class::Tank, Team::Player, {0, 0.5f});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 3});
    target.myGod = &god;
    god.SetupCardData(Card(100)); // always dodges
    // Taken before the hit, since the counter keeps running; it goes up by one for each part of
    // the body.
    int flashes = target.flash->flashCount();
    target.TakeDamage(&attacker, 5);
    EXPECT_EQ(Texts().back().message, "MISS");
    EXPECT_EQ(target.flash->flashCount(), flashes + static_cast<int>(target.spriteRenderers.size()));
    // -999 is still the starting value, which means that no hit has shown the bar yet.
    EXPECT_FLOAT_EQ(target._hpBarLastHitTime, -999);
    EXPECT_FALSE(target._attackTarget);
    EXPECT_EQ(target._state, Enums::UnitState::Wait);

    god.SetupCardData(Card(0)); // never dodges
    target.TakeDamage(&attacker, 5);
    // The same blow, once it lands, turns the waiting soldier on its attacker. This shows that the
    // miss, and not the setup, held it back before.
    EXPECT_EQ(target._attackTarget.get(), &attacker);
    EXPECT_EQ(target._state, Enums::UnitState::Attacking);
    EXPECT_GT(target._hpBarLastHitTime, -999);
}

TEST_F(Damage, AMeteoriteHitDropsAFarTargetAndTheSoldierWandersOn) {
    Unit& tank = Soldier(Class::Tank, Team::Enemy, {0, 0});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 3});
    god.SetupCardData(Card(0));
    tank.myGod = &god;
    // Four units away, too far for the soldier to keep as its target after the hit.
    Unit& far = Soldier(Class::Tank, Team::Player, {0, -4});
    tank._attackTarget = &far;
    tank._state = Enums::UnitState::Attacking;
    tank._currentHealth = 1000;
    // No attacker is passed, so there is nobody to turn on and the far target is simply dropped.
    tank.TakeDamage(nullptr, 1);
    EXPECT_FALSE(tank._attackTarget);
    // The state changes one step later than the target: the soldier is still Attacking with nobody
    // to attack until its next update sends it wandering. Code that reads the state in between
    // must expect an empty target.
    EXPECT_EQ(tank._state, Enums::UnitState::Attacking);
    tank.FixedUpdate();
    EXPECT_EQ(tank._state, Enums::UnitState::Wander);
}

TEST_F(Damage, HealingNeverLeavesHealthAboveTheCap) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    god.SetupCardData(Card(1, 1, 1, 2));
    // The card doubles the current health but leaves MaxHealth alone, so the god starts above its
    // own cap.
    EXPECT_FLOAT_EQ(god._currentHealth, 2 * god.MaxHealth);
    // The bar is brought up to date here, so it has to run before fillAmount is read.
    god.LateUpdate();
    EXPECT_FLOAT_EQ(god.HpBarGO->fillAmount, 1) << "a boosted god shows a full bar";
    god.ReceiveHealing(1);
    // Even a heal of 1 brings the boosted health down to the cap, from twice MaxHealth to
    // MaxHealth.
    EXPECT_FLOAT_EQ(god._currentHealth, god.MaxHealth);

    Unit& s = Soldier(Class::Tank, Team::Player, {1, 0});
    // Two points are missing and five are given, so three of them are lost at the cap.
    s._currentHealth = s.MaxHealth - 2;
    s.ReceiveHealing(5);
    EXPECT_FLOAT_EQ(s._currentHealth, s.MaxHealth);
    s._state = Enums::UnitState::Dead;
    s._currentHealth = 1;
    s.ReceiveHealing(5);
    EXPECT_FLOAT_EQ(s._currentHealth, 1) << "the dead are not healed";
}

TEST_F(Damage, ABuffingGodKeepsItsStanceUntilBelowHalfHealth) {
    Unit& attacker = Soldier(Class::Tank, Team::Enemy, {0, 3});
    // Both cases start at 0.6 of full health: a hit of 0.05 leaves 0.55, above half, and one of
    // 0.15 leaves 0.45, below it. A critical, which makes 9 of a 7-point hit, would not lift the
    // small hit over that line.
    struct Case {
        float hitShare;
        bool keepsBuffing;
    } cases[] = {{0.05f, true}, {0.15f, false}};
    for (auto c : cases) {
        God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
        // The dodge of 0 matters here: a missed hit would leave the god buffing in the second case
        // as well.
        god.SetupCardData(Card(0, 1, 1, 1, Enums::GodAbbilites::HealUnits));
        god._state = Enums::UnitState::Buffing;
        god._currentHealth = 0.6f * god.MaxHealth;
        god.TakeDamage(&attacker, c.hitShare * god.MaxHealth);
        EXPECT_EQ(god._state == Enums::UnitState::Buffing, c.keepsBuffing) << c.hitShare;
        // The target changes together with the stance: while the god keeps buffing, it does not
        // take up its attacker.
        EXPECT_EQ(god._attackTarget.get() == &attacker, !c.keepsBuffing) << c.hitShare;
        god.Die({0, 1});
    }
}

TEST_F(Damage, AGodKilledDuringItsWindUpDoesNotShoot) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 2});
    // Counted before the attack and compared as a difference, so arrows that exist already do not
    // disturb the test.
    int arrowsBefore = static_cast<int>(E().FindObjectsOfType<Arrow>().size());
    god.Attack(&target, 1);
    // Stops partway through the wind-up, before the arrow leaves.
    E().RunSeconds(0.2f);
    god.Die({0, 1});
    // Long enough for the shot to have come if the death had not called it off.
    E().RunSeconds(0.5f);
    EXPECT_EQ(static_cast<int>(E().FindObjectsOfType<Arrow>().size()), arrowsBefore);
    EXPECT_FLOAT_EQ(target._currentHealth, target.MaxHealth);
    // The death also records which god was killed, for other code to read.
    EXPECT_EQ(GameData::CurrentKilledGod(), Enums::GodType::GodOfWar);
}

TEST_F(Damage, TheAttackedGodOfThePlayerPulsesTheScreenAndShakesTheCamera) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    engine::Camera& cam = AddMainCamera(E());
    // The drawn position is noted before the hit, because the shake moves the view and has to
    // bring it back exactly here.
    const engine::Vector3 home = cam.view().position;
    god.TakeDamage(nullptr, 1);
    // A short soft shake: it strays a little, never as far as its 0.05 amplitude, and it runs
    // on real time, so it ends while the battle is frozen too.
    E().time().set_timeScale(0.5f);
    const CameraPath shake = FollowCamera(E(), cam, 15);
    EXPECT_GT(shake.farthest, 0.001f);
    EXPECT_LT(shake.farthest, 0.05f);
    EXPECT_EQ(shake.end, home);
    E().time().set_timeScale(1);
    // The newest pulse is the one this hit caused.
    EXPECT_FLOAT_EQ(VignetteFX::Instance()->pulses().items().back(), 0.55f);
    EXPECT_GT(SoundManager::Instance()->CountOf("GodHit"), 0);
}

} // namespace

// A hit of 19.8 takes 19.8 and reads "20": only the text is whole.
TEST_F(Damage, AFractionalHitTakesItsWholeAmountAndShowsAWholeNumber) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 3});
    god.SetupCardData(Card(0)); // never dodges
    Unit& soldier = Soldier(Class::Tank, Team::Enemy, {0, 0});
    soldier.myGod = &god;
    for (UnitBase* target : std::initializer_list<UnitBase*>{&soldier, &god}) {
        bool sawPlain = false;
        // Tries up to 200 hits until an ordinary one turns up, since chance decides which are
        // critical.
        for (int i = 0; i < 200 && !sawPlain; ++i) {
            target->_currentHealth = 1000;
            target->TakeDamage(nullptr, 19.8f);
            const auto& t = Texts().back();
            // A critical takes another amount, so only a plain hit can be checked against 19.8.
            if (t.message == "MISS" || t.isCrit) continue;
            sawPlain = true;
            EXPECT_EQ(t.message, "20");
            EXPECT_FLOAT_EQ(target->_currentHealth, 1000 - 19.8f);
        }
        // Without this, a run of nothing but misses and criticals would pass with nothing checked.
        EXPECT_TRUE(sawPlain);
    }
}

namespace {

// A god's critical is the heavy blow of a fight: the battle stops for a blink and the drawn
// camera shakes and tilts, then all is as before. A soldier's critical does neither.
TEST_F(Damage, AGodsCriticalStopsTheBattleForABlinkAndShakesTheCamera) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, -2});
    Unit& soldier = Soldier(Class::Tank, Team::Player, {1, -2});
    Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0});
    // MaxHealth is raised along with the health, so the target outlives both blows and stays
    // within its cap.
    target._currentHealth = target.MaxHealth = 1e6f;
    NeverDodges(target);
    engine::Camera& cam = AddMainCamera(E());
    const engine::Vector3 home = cam.view().position;

    // The last argument makes the hit critical without leaving it to chance. The soldier goes
    // first, while the time scale and the camera are still untouched; after the god's blow, a
    // change could not be told from what that blow left.
    target.TakeDamage(&soldier, 1, true);
    E().RunFrames(3);
    EXPECT_FLOAT_EQ(E().time().timeScale(), 1);
    EXPECT_EQ(cam.view().position, home);

    target.TakeDamage(&god, 1, true);
    E().RunFrames(3);
    // The battle is not halted outright but runs at a twentieth of its speed.
    EXPECT_FLOAT_EQ(E().time().timeScale(), 0.05f);
    const CameraPath shake = FollowCamera(E(), cam, 40);
    EXPECT_GT(shake.largestTilt, 0.1f);
    // Within the 40 frames followed above, the time scale must be back at 1 by itself; nothing in
    // the test resets it.
    EXPECT_FLOAT_EQ(E().time().timeScale(), 1);
    EXPECT_EQ(shake.end, home);
}

} // namespace
