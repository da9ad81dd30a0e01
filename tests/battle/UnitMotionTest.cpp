/*
 * Checks that the animations of soldiers, gods and the island move only what is drawn, and that
 * sounds, effects and arrows come at their moment in the clip. The tests start an animation
 * through the unit's own calls or by name, advance the engine by frames or seconds, and compare
 * the "Motion" node with a rest value read beforehand. A frame lasts a thirtieth of a second,
 * which the frame counts rely on. The last test needs no battle: it loads an altered copy of the
 * content and checks which controller each class falls back to.
 */
#include "BattleFixture.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/Arrow.h"
#include "game/battle/UnitAnimations.h"
#include "game/feedback/SoundManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

using engine::Vector2;
using engine::Vector3;

namespace {

class UnitMotion : public BattleTest {
  protected:
    // The node must exist, because the result of Find is dereferenced at once. Use it only on
    // units that were given their motion.
    static engine::Transform& MotionNode(UnitBase& u) { return *u.Gfx->transform().Find("Motion"); }
    static std::string State(UnitBase& u) { return u._anim->GetCurrentStateInfo().name; }
    // Counts the arrows in the whole engine, so tests compare it with an earlier count instead of
    // expecting a fixed number.
    int ArrowCount() { return static_cast<int>(E().FindObjectsOfType<Arrow>().size()); }
};

} // namespace

TEST_F(UnitMotion, TheMotionNodeSitsBetweenTheGraphicAndItsSpritesWithoutMovingThem) {
    Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {2, 0});
    // A soldier and a god are different types, and a braced list needs one common type, hence the
    // casts to the base class.
    for (UnitBase* u : {static_cast<UnitBase*>(&tank), static_cast<UnitBase*>(&god)}) {
        engine::Transform& node = MotionNode(*u);
        EXPECT_EQ(node.parent(), &u->Gfx->transform());
        EXPECT_EQ(u->Gfx->transform().childCount(), 1) << "every sprite moved under the node";
        auto* motion = u->GetComponent<engine::AnimatorMotion>();
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_TRUE(motion);
        EXPECT_EQ(motion->target.get(), &node);
    }
    // Before any motion the node is where the graphic is, so every sprite keeps its place.
    for (auto& r : tank.spriteRenderers)
        EXPECT_EQ(r->transform().parent(), &MotionNode(tank));
    EXPECT_EQ(MotionNode(tank).localPosition(), Vector3(0, 0, 0));
    EXPECT_NEAR(MotionNode(tank).localEulerAngles().z, 0, 1e-4f);
    // Adding it again changes nothing.
    UnitAnimations::AddMotion(tank.gameObject(), *tank.Gfx);
    EXPECT_EQ(tank.Gfx->transform().childCount(), 1);
    EXPECT_EQ(tank.gameObject().GetComponents<engine::AnimatorMotion>().size(), 1u);
}

TEST_F(UnitMotion, AStrikeLungesTowardsTheTargetAndSettlesBackIntoTheIdle) {
    struct Case {
        float targetX;
        float forward; // +1 when the lunge must go right
    };
    for (Case c : {Case{3, 1}, Case{-3, -1}}) {
        SCOPED_TRACE(c.targetX);
        Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
        Unit& foe = Soldier(Class::Tank, Team::Enemy, {c.targetX, 0});
        // Enough health to outlive the strike, so the foe's death can't disturb the motion being
        // measured.
        foe.MaxHealth = foe._currentHealth = 1000;
        tank.PauseTime = 99; // its own rules stay out of the way
        // Turned the way the strike rules turn it: the pivot above the graphic flips.
        tank.Gfx->transform().parent()->set_localScale({c.forward, 1, 1});
        // One step lets the animator set its pose before the resting place is read.
        E().Step();
        float rest = MotionNode(tank).position().x;
        tank.Attack(&foe, 1);
        EXPECT_EQ(State(tank), "Attack");
        E().RunFrames(3); // the lunge's peak at a quarter of 0.4 s
        // Multiplying by the direction lets one bound serve both sides: a lunge to the left gives
        // a negative shift, and times -1 it is positive again.
        EXPECT_GT((MotionNode(tank).position().x - rest) * c.forward, 0.1f);
        // Together with the three frames this makes 0.6 s, past the end of the 0.4 s strike, so
        // the idle must have taken over.
        E().RunSeconds(0.5f);
        EXPECT_EQ(State(tank), "Idle");
        EXPECT_NEAR(MotionNode(tank).position().x, rest, 0.02f);
        // Both units go at once, so the next case, facing the other way, doesn't find them on the
        // island.
        E().DestroyImmediate(tank.gameObject());
        E().DestroyImmediate(foe.gameObject());
    }
}

TEST_F(UnitMotion, TheSoldiersCallsPickTheirStates) {
    // A null settlesInto skips the second check, for states this test doesn't follow to their end.
    struct Case {
        const char* what;
        std::function<void(Unit&)> call;
        const char* state;
        const char* settlesInto; // after a second
    };
    const std::vector<Case> cases = {
        {"spawn", [this](Unit& u) { u.PrepareSpawn(&island()); }, "Spawn", "Idle"},
        {"wander", [this](Unit& u) { u.StartWandering(&island()); }, "Walk", nullptr},
        {"respawn",
         [](Unit& u) {
             u.Die({1, 0});
             u.Respawn();
         },
         "Spawn", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& u = Soldier(Class::Archer, Team::Player, {0, 0});
        c.call(u);
        // Read before the engine takes another step, so the call itself must have switched the
        // animator.
        EXPECT_EQ(State(u), c.state);
        if (c.settlesInto) {
            E().RunSeconds(0.6f);
            EXPECT_EQ(State(u), c.settlesInto);
        }
        E().DestroyImmediate(u.gameObject());
    }
}

TEST_F(UnitMotion, TheGodsShotEventPlaysItsEffectWhenTheArrowLeaves) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    Unit& foe = Soldier(Class::Tank, Team::Enemy, {1, 0});
    foe.MaxHealth = foe._currentHealth = 1000;
    auto* fx = god.AttackParticleEffect->GetComponent<engine::ParticleEffect>();
    ASSERT_TRUE(fx);
    // Anything already playing since the spawn would hide the start this test waits for.
    fx->Stop(true);
    E().Step();
    int arrowsBefore = ArrowCount();
    god.Attack(&foe, 1);
    EXPECT_EQ(State(god), "Attack");
    // The 11th frame ends at about 0.367 s and the 12th at 0.4 s. Checking on both sides of the
    // release pins the effect and the arrow to the same frame.
    E().RunFrames(11); // 0.37 s
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_EQ(ArrowCount(), arrowsBefore);
    E().RunFrames(1); // 0.4 s: the release
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(ArrowCount(), arrowsBefore + 1);
}

TEST_F(UnitMotion, TheGodLeapsOutOfSightAndDropsBackWithItsSoundsAtTheirEvents) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    god._state = Enums::UnitState::Forming; // its own rules stay out of the way
    auto* sounds = SoundManager::Instance();
    // The counts are running totals, so the checks below are made against these starting values.
    const int jumps = sounds->CountOf("GodJump"), lands = sounds->CountOf("Land");
    float ground = MotionNode(god).position().y;

    god.PlayAnim("Jump");
    E().RunFrames(5); // 0.17 s: still crouching
    EXPECT_EQ(sounds->CountOf("GodJump"), jumps);
    E().RunFrames(1); // 0.2 s: off the ground
    EXPECT_EQ(sounds->CountOf("GodJump"), jumps + 1);
    // About 1.05 s into the jump the god must be more than 10 above its starting height.
    E().RunSeconds(0.85f);
    EXPECT_GT(MotionNode(god).position().y - ground, 10) << "high above the island";

    god.PlayAnim("Land");
    E().RunFrames(11); // 0.37 s: still falling
    EXPECT_EQ(sounds->CountOf("Land"), lands);
    EXPECT_GT(MotionNode(god).position().y - ground, 0.1f);
    E().RunFrames(1); // 0.4 s: down
    EXPECT_EQ(sounds->CountOf("Land"), lands + 1);
    EXPECT_NEAR(MotionNode(god).position().y, ground, 0.05f);
    // Long enough for the landing to finish and hand over to the idle. A sound event firing again
    // on the way would show in the last count.
    E().RunSeconds(1.5f);
    EXPECT_EQ(State(god), "Idle");
    EXPECT_EQ(sounds->CountOf("Land"), lands + 1) << "once per landing";
}

TEST_F(UnitMotion, ADeathFreezesThePoseAndABodyDestroyedMidAnimationEndsQuietly) {
    // Opened before anything spawns, so the checks at the end cover the whole run.
    engine::LogCapture log;
    Unit& foe = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Unit& tank = Soldier(Class::Tank, Team::Player, {1, 0});
    foe.PauseTime = tank.PauseTime = 99;
    // Zero damage on both strikes leaves Die below as the only cause of death.
    tank.Attack(&foe, 0);
    E().RunFrames(2);
    // The reference goes empty once the unit is destroyed, which makes it the one way to ask about
    // the body after that.
    engine::Ref<Unit> watch(&foe);
    foe.Attack(&tank, 0);
    E().RunFrames(2); // mid-lunge
    engine::Transform& node = MotionNode(foe);
    Vector3 at = node.localPosition(), scale = node.localScale();
    // Guards the test itself: with an untouched scale the later comparison would hold even if
    // nothing had been caught in mid-motion.
    ASSERT_NE(scale, Vector3(1, 1, 1));
    foe.Die({1, 0});
    E().RunFrames(5);
    ASSERT_TRUE(watch);
    EXPECT_EQ(node.localPosition(), at) << "the animator is off, the pose holds";
    EXPECT_EQ(node.localScale(), scale);
    E().RunSeconds(1.5f); // the flight ends and the enemy body is destroyed
    // From here on foe and node refer to destroyed objects and must not be used.
    EXPECT_FALSE(watch);
    // The tank's own strike goes on untroubled.
    E().RunSeconds(0.5f);
    EXPECT_EQ(State(tank), "Idle");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(UnitMotion, ARespawnStandsTheBodyBackUpFromItsDeathPose) {
    Unit& u = Soldier(Class::Tank, Team::Player, {0, 0});
    Vector3 rest = u.Gfx->transform().localPosition();
    u.Die({1, 0});
    // Dying lowers the graphic at once, without a step in between. Respawn has to undo exactly
    // this offset, or the body would stand a quarter too low.
    EXPECT_EQ(u.Gfx->transform().localPosition(), Vector3(0, -0.25f, 0));
    // The player's soldier is still there after a second and can be brought back, while the enemy
    // body in the test above is destroyed.
    E().RunSeconds(1);
    u.Respawn();
    EXPECT_EQ(u.Gfx->transform().localPosition(), rest);
    EXPECT_EQ(State(u), "Spawn");
}

TEST_F(UnitMotion, TheIslandIdleBobsOnlyTheGround) {
    Island& isle = island();
    Unit& u = Soldier(Class::Tank, Team::Player, {0, 0});
    E().Step();
    ASSERT_TRUE(isle.anim) << "the island's controller comes from the content";
    EXPECT_EQ(isle.anim->GetCurrentStateInfo().name, "Island_Rest") << "no menu: the island rests";
    engine::Transform& ground = isle.islandSpriteRenderer->transform();
    float groundRest = ground.position().y;
    // The island's centre and the unit's position are recorded before the bob. Only the sprite of
    // the ground may move: if these moved with it, the picture would change the positions the
    // battle works with.
    Vector2 centre = isle.GetCenter();
    Vector3 at = u.position();

    isle.anim->Play("Island_Idle");
    E().RunSeconds(2); // half a round: the top of the bob
    EXPECT_GT(ground.position().y - groundRest, 0.05f);
    // Compared exactly, without a tolerance, because the bob must not touch these values at all.
    EXPECT_EQ(isle.GetCenter(), centre);
    EXPECT_EQ(u.position(), at);
}

TEST_F(UnitMotion, AnArcherDrawsUntilItsArrowLeavesAndThenLooses) {
    Unit& archer = Soldier(Class::Archer, Team::Player, {0, 0});
    Unit& foe = Soldier(Class::Tank, Team::Enemy, {3, 0});
    foe.MaxHealth = foe._currentHealth = 1000;
    archer.PauseTime = 99; // its own rules stay out of the way
    E().Step();
    float rest = MotionNode(archer).position().x;
    const int arrows = ArrowCount();
    archer.Attack(&foe, 1);
    EXPECT_FLOAT_EQ(archer._anim->GetClipLength("Attack"), 0.6f) << "the archer's own strike";
    E().RunFrames(14); // 0.47 s: fully drawn, away from the target
    // The foe stands to the right, so drawing the bow moves the body to the left, below its
    // resting place. After the release the sign must turn.
    EXPECT_LT(MotionNode(archer).position().x - rest, -0.05f);
    EXPECT_EQ(ArrowCount(), arrows);
    E().RunFrames(2); // 0.53 s: loosed
    // The 14th frame ends at about 0.467 s and the 16th at 0.533 s, so the arrow leaves between
    // the two, before the 0.6 s clip is over.
    EXPECT_EQ(ArrowCount(), arrows + 1);
    EXPECT_GT(MotionNode(archer).position().x - rest, 0);

    // The tank keeps the soldiers' quick strike.
    Unit& tank = Soldier(Class::Tank, Team::Player, {0, 1});
    EXPECT_FLOAT_EQ(tank._anim->GetClipLength("Attack"), 0.4f);
    // Only the strike differs between the classes. Walk must be the same length for both, as the
    // archer's controller extends the soldiers' one.
    EXPECT_EQ(tank._anim->GetClipLength("Walk"), archer._anim->GetClipLength("Walk")) << "shared states";
}

TEST(UnitMotionContent, AClassControllerThatExtendsNothingIsReportedAndTheSoldiersOneUsed) {
    namespace fs = std::filesystem;
    // Starts from the real content and spoils a single field, so the warning and the fallback can
    // only come from that field.
    std::ifstream in(DefaultContentDir() + "/units.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["animators"]["Archer"]["extends"] = "Soldjer";
    // The process number keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("pantheon-motion-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is loaded.
    std::ofstream(dir / "units.json") << doc.dump();
    engine::LogCapture log;
    BattleContent content = LoadBattleContent(dir.string());
    // Removed before the checks, so a failing one doesn't leave the directory behind.
    fs::remove_all(dir);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "animators.Archer.extends"), 1);
    // The archer's own controller stays empty and the lookup answers with the soldiers' one. The
    // healer keeps its own, so one bad entry doesn't spread to the others.
    EXPECT_FALSE(content.archerAnimator);
    EXPECT_EQ(content.SoldierAnimatorFor(Enums::UnitClassType::Archer), content.soldierAnimator);
    ASSERT_TRUE(content.healerAnimator);
    EXPECT_EQ(content.SoldierAnimatorFor(Enums::UnitClassType::Healer), content.healerAnimator);
}
