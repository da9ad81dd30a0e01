/*
 * Plays pooled effects in an engine whose frames the tests run by hand, and judges the result by
 * objects counted by name, lines logged and copies made. The fixture registers two templates,
 * hands the manager its effect list and runs one frame, so its tests start with a filled pool. Two
 * tests stand outside the fixture to reach a manager that has run no frame and the pool class by
 * itself. The last one plays a whole battle and compares totals from before and after it.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "game/battle/BattleWorld.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/ObjectPool.h"
#include "game/feedback/PooledPS.h"

#include <gtest/gtest.h>

namespace {

using engine::LogLevel;

// A manager with one pooled "Spark" (two copies, 1.5 s) and one unpooled "Smoke", started.
class PooledEffects : public ::testing::Test {
  protected:
    PooledEffects() {
        e.resources().AddTemplate("Fx/Spark",
                                  [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                                      auto& go = en.CreateGameObject("Spark", parent);
                                      go.AddComponent<engine::ParticleEffect>().burstCount = 3;
                                      return go;
                                  });
        e.resources().AddTemplate("Fx/Smoke",
                                  [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                                      return en.CreateGameObject("Smoke", parent);
                                  });
        auto& go = e.CreateGameObject("EffectManager");
        manager = &go.AddComponent<EffectManager>();
        // Both templates have to be registered above before FindTemplate can look them up by path
        // here.
        manager->effects = {{"Spark", e.resources().FindTemplate("Fx/Spark"), 1.5f, true, 2},
                            {"Smoke", e.resources().FindTemplate("Fx/Smoke"), 0, false, 0}};
        // This frame lets the manager start and fill its pool. Without it the plays in the tests
        // would meet an empty pool, the case PooledEffectsStart checks.
        e.RunFrames(1);
    }

    // Counts only what is out on show: copies waiting in the pool are left out, so the result is 0
    // while the pool still holds two Sparks.
    int Playing(const std::string& name) {
        int n = 0;
        for (auto* go : e.AllObjects(false))
            if (go->name() == name) ++n;
        return n;
    }

    engine::Engine e;
    EffectManager* manager = nullptr;
    // As a member it is built before the constructor body runs, so it also records what the
    // manager logs while it starts.
    engine::LogCapture log;
};

TEST_F(PooledEffects, AnExhaustedPoolPlaysWhatItHasAndSaysSoOnce) {
    const int made = manager->copiesMade();
    // Three plays meet two copies: the first two take them, the third finds none and logs the
    // single error.
    for (int i = 0; i < 3; ++i)
        EffectManager::PlayEffect("Spark", {static_cast<float>(i), 0, 0});
    EXPECT_EQ(Playing("Spark"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "Effect pool is empty, add more of:Spark"), 1);
    EXPECT_EQ(manager->copiesMade(), made) << "no copy is made on the spot";
    for (auto* ps : e.FindObjectsOfType<engine::ParticleEffect>())
        EXPECT_TRUE(ps->isPlaying());
}

TEST_F(PooledEffects, APlayedCopyComesBackAfterItsLifetimeOfGameTimeAndNotWhilePaused) {
    EffectManager::PlayEffect("Spark", {0, 0, 0});
    e.time().set_timeScale(0);
    // Twice the 1.5 s lifetime passes here in real time, but no game time does.
    e.RunSeconds(3);
    EXPECT_EQ(Playing("Spark"), 1) << "paused, it stays out";
    e.time().set_timeScale(1);
    // 1.4 s falls just short of the 1.5 s lifetime. The 0.2 s that follow bring it to 1.6 s and
    // end it.
    e.RunSeconds(1.4f);
    EXPECT_EQ(Playing("Spark"), 1);
    e.RunSeconds(0.2f);
    EXPECT_EQ(Playing("Spark"), 0);
    EXPECT_EQ(manager->fxPool.size(), 2u);
    // Coming back also means being parented under the EffectsPool object again, beside the copy
    // that was never played.
    EXPECT_EQ(e.Find("EffectsPool")->transform().children().size(), 2u);
}

TEST_F(PooledEffects, ACopyPlayedAgainBurstsAgainInEveryParticleEffectItStillHas) {
    // Each copy gets a second particle effect on a child, which the second round loses.
    for (auto& ref : manager->fxPool) {
        auto& child = e.CreateGameObject("Glow", &ref->transform());
        auto& glow = child.AddComponent<engine::ParticleEffect>();
        glow.burstCount = 2;
        // With this off, the child bursts only if playing the copy reaches it, which is what the
        // counts below rely on.
        glow.playOnAwake = false;
    }
    auto bursts = [&] {
        int total = 0;
        // The argument takes in switched-off objects too. The copies are back in the pool when a
        // round reads its starting total, and leaving them out would make the difference too
        // large.
        for (auto* ps : e.FindObjectsOfType<engine::ParticleEffect>(true))
            total += ps->totalEmitted();
        return total;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // In the last round the children are gone although both copies have already played with
        // them, so playing must cope with a particle effect that has vanished since.
        if (round == 2)
            for (auto* ps : e.FindObjectsOfType<engine::ParticleEffect>(true))
                if (ps->gameObject().name() == "Glow") e.DestroyImmediate(ps->gameObject());
        const int before = bursts();
        EffectManager::PlayEffect("Spark", {0, 0, 0});
        EffectManager::PlayEffect("Spark", {1, 0, 0});
        EXPECT_EQ(Playing("Spark"), 2);
        // Two copies emit 3 + 2 particles each, 10 in all, in rounds 0 and 1. Without the children
        // it is 2 * 3 = 6.
        EXPECT_EQ(bursts() - before, round == 2 ? 2 * 3 : 2 * (3 + 2));
        // 1.6 s outlasts the 1.5 s lifetime, so both copies are back before the next round asks
        // for two again.
        e.RunSeconds(1.6f);
        EXPECT_EQ(Playing("Spark"), 0);
    }
}

TEST_F(PooledEffects, AnUnpooledEntryCanBeSpawnedButNotPlayedAndAnUnknownOneIsAnError) {
    engine::GameObject* smoke = EffectManager::SpawnEffect("Smoke");
    ASSERT_NE(smoke, nullptr);
    EffectManager::PlayEffect("Smoke", {0, 0, 0});
    // Smoke is a known name without pooled copies, so the error speaks of an empty pool and not of
    // a missing effect.
    EXPECT_EQ(log.Count(LogLevel::Error, "Effect pool is empty, add more of:Smoke"), 1);
    EXPECT_EQ(Playing("Smoke"), 1) << "only the spawned one";
    // Only the first letter differs from Spark, which shows that effect names are matched by exact
    // case.
    EffectManager::PlayEffect("spark", {0, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "Could not find effect by name : 'spark' ,in the pool or pool"), 1);
    EXPECT_EQ(EffectManager::SpawnEffect("Fog"), nullptr);
    EXPECT_EQ(
        log.Count(LogLevel::Error,
                  "No effect named:Fog. Doublecheck spelling and references in the EffectManager blueprint"),
        1);
}

TEST(PooledEffectsStart, AManagerThatHasNotStartedHasAnEmptyPool) {
    engine::Engine e;
    engine::LogCapture log;
    e.resources().AddTemplate("EffectManager",
                              [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                                  auto& go = en.CreateGameObject("EffectManager", parent);
                                  go.AddComponent<EffectManager>().effects = {{"Spark", nullptr, 1, true, 2}};
                                  return go;
                              });
    // The engine holds no manager yet, so this call has to get one from the template registered
    // above. No frame runs before the check, so its pool has not been filled.
    EffectManager::PlayEffect("Spark", {0, 0, 0});
    EXPECT_EQ(log.Count(LogLevel::Error, "Effect pool is empty, add more of:Spark"), 1);
}

TEST(ObjectPoolTest, AnObjectReturnedTwiceWaitsOnceAndAStrangerIsAdopted) {
    engine::Engine e;
    engine::LogCapture log;
    e.resources().AddTemplate("Fx/Pooled",
                              [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                                  auto& go = en.CreateGameObject("Pooled", parent);
                                  go.AddComponent<PooledPS>();
                                  go.AddComponent<engine::ParticleEffect>();
                                  return go;
                              });
    auto& pivot = e.CreateGameObject("Pivot");
    ObjectPool<PooledPS> pool(*e.resources().FindTemplate("Fx/Pooled"), 2, &pivot.transform(), true);
    EXPECT_EQ(pool.unusedObjects().size(), 2u);
    PooledPS* a = pool.GetObject();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), nullptr) << "handed out away from the pivot";
    EXPECT_TRUE(a->ps()->emissionEnabled);
    pool.ReturnObject(a);
    // If the second return were accepted, the same object would wait twice and could be handed to
    // two users at once. The list therefore stays at 2 and an error is logged.
    pool.ReturnObject(a);
    EXPECT_EQ(log.Count(LogLevel::Error, "Returned object already in unused?"), 1);
    EXPECT_EQ(pool.unusedObjects().size(), 2u);
    EXPECT_FALSE(a->gameObject().activeSelf());

    // Made straight from the template and not by the pool, so the pool has no record of it. It is
    // reported but still kept, which makes 2 + 1 = 3 waiting.
    auto& stranger = e.Instantiate(*e.resources().FindTemplate("Fx/Pooled"));
    pool.ReturnObject(stranger.GetComponent<PooledPS>());
    EXPECT_EQ(log.Count(LogLevel::Error, "Returned object does not belong to this pool?"), 1);
    EXPECT_EQ(pool.unusedObjects().size(), 3u);
    // The pool began with 2 and now holds 3, so one object goes, as the logged count of 1 says.
    pool.ResetToStartCount();
    e.RunFrames(1);
    EXPECT_EQ(pool.unusedObjects().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Delete Pooled: 1"));
}

// Hits, deaths and heals of a long fight come from the pool: once it is filled, the fight
// makes no effect objects at all.
TEST(PooledEffectsFight, ALongFightMakesNoEffectObjectsAfterThePoolIsFilled) {
    const BattleContent content = LoadBattleContent(DefaultContentDir());
    FightLab lab(content, {8, 8, 4, Enums::GodType::GodOfWar}, {8, 8, 4, Enums::GodType::GodOfMagic}, 5);
    ASSERT_TRUE(lab.Prepare());
    EffectManager* m = EffectManager::Instance();
    ASSERT_NE(m, nullptr);
    // Read after Prepare, so it is the size of the filled pool. Any copy made during the fight
    // would raise it.
    const int filled = m->copiesMade();
    EXPECT_GT(filled, 100);
    // Emission totals only grow, so the difference across the fight shows that effects played. An
    // unchanged copy count alone would also pass if nothing had played.
    int particlesBefore = 0;
    for (auto* ps : lab.engine().FindObjectsOfType<engine::ParticleEffect>(true))
        particlesBefore += ps->totalEmitted();
    const FightResult r = lab.Run(120);
    EXPECT_NE(r.winner, FightResult::Winner::Timeout);
    EXPECT_EQ(m->copiesMade(), filled);
    int particlesAfter = 0;
    for (auto* ps : lab.engine().FindObjectsOfType<engine::ParticleEffect>(true))
        particlesAfter += ps->totalEmitted();
    EXPECT_GT(particlesAfter, particlesBefore + 50) << "the pooled copies really played";
}

} // namespace
