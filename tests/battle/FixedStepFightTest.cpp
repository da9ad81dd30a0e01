/*
 * Fights one and the same battle again and again, bending the clock or the frame length in another
 * way each time, and compares the outcomes. Fight builds the battle, meddles before each frame and
 * steps the engine, while DecisionWatch, a component living in that battle, notes the combat hash
 * and the time once a side is empty. The undisturbed run is the yardstick for the others.
 */
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/devtools/AutoPlayer.h"
#include "game/feedback/FeedbackManager.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Team = UnitBase::Team;
using God = Enums::GodType;

// Frames of any length, changed at will: a display other than the headless one.
class VariableFrames : public engine::Platform {
  public:
    double frameSeconds = engine::HeadlessPlatform::kFrameSeconds;
    // Read anew for each frame, so a length set between two steps counts from the next one.
    double BeginFrame(engine::Engine&) override { return frameSeconds; }
    bool IsHeadless() const override { return true; }
};

// Notes the battle in the first fixed step where one side has nobody left.
class DecisionWatch : public engine::Component {
  public:
    uint64_t hash = 0;
    // Negative means undecided; Fight loops for as long as it stays so.
    double at = -1;
    void FixedUpdate() override {
        GameManager* gm = GameManager::Instance();
        // Once a time is noted, later steps leave it and the hash alone, so the record is that of
        // the first deciding step.
        if (at >= 0 || !gm) return;
        if (gm->AnyAliveOnCurrentIsland(Team::Enemy) && gm->AnyAliveOnCurrentIsland(Team::Player)) return;
        hash = CombatStateHash(engine());
        at = engine().time().preciseTime();
    }
};

// What is done to the clock while the armies fight.
enum class Meddling {
    None,
    HitStops,
    SlowMotions,
    HitStopInSlowMotion,
    // These three go through FeedbackManager, where the ones above write the time scale directly.
    FeedbackHitStops,
    FeedbackSlowMotions,
    FeedbackHitStopInSlowMotion,
    // These two change the length of the frames and leave the time scale alone.
    FastFrames,
    SlowFrames,
    Frozen
};

// What a fight came to; a negative time stands for one that could not be prepared or was not
// decided within the frame limit.
struct Decision {
    uint64_t hash = 0;
    double at = -1;
};

Decision Fight(Meddling meddling) {
    auto platform = std::make_unique<VariableFrames>();
    // Taken before the platform is moved into the lab, as the loop still has to change the frame
    // length.
    VariableFrames* frames = platform.get();
    const BattleContent content = LoadBattleContent(DefaultContentDir());
    FightLab lab(content, {5, 5, 2, God::GodOfWar}, {5, 4, 3, God::GodOfMagic}, 11, {}, std::move(platform));
    if (!lab.Prepare()) return {};
    engine::Engine& e = lab.engine();
    auto& watch = e.CreateGameObject("DecisionWatch").AddComponent<DecisionWatch>();
    // The limit of 36000 frames keeps an undecided fight from running forever; at 144 frames a
    // second it is 250 s.
    for (int frame = 0; watch.at < 0 && frame < 60 * 600; ++frame) {
        switch (meddling) {
        case Meddling::None:
            break;
        case Meddling::HitStops:
            e.time().set_timeScale(frame % 20 < 3 ? 0.05f : 1.0f);
            break;
        case Meddling::SlowMotions:
            // Climbs by 0.04 a frame, from 0.2 on frame 0 to 0.96 on frame 19, then runs at full
            // speed up to frame 89.
            e.time().set_timeScale(frame % 90 < 20 ? 0.2f + 0.04f * static_cast<float>(frame % 90) : 1.0f);
            break;
        case Meddling::HitStopInSlowMotion:
            // Frames 0 to 19 run at 0.3, but 9, 10 and 11 drop to 0.05 in their midst.
            e.time().set_timeScale(frame % 90 < 20 ? (frame % 90 > 8 && frame % 90 < 12 ? 0.05f : 0.3f)
                                                   : 1.0f);
            break;
        case Meddling::FeedbackHitStops:
            if (frame % 20 == 0) FeedbackManager::HitStop();
            break;
        case Meddling::FeedbackSlowMotions:
            if (frame % 90 == 0) FeedbackManager::SlowMotion(0.2f, 0.6f, 0.3f, 0.2f);
            break;
        case Meddling::FeedbackHitStopInSlowMotion:
            if (frame % 90 == 0) FeedbackManager::SlowMotion(0.2f, 0.6f, 0.3f, 0.2f);
            if (frame % 90 == 25) FeedbackManager::HitStop(0.2f, 0);
            break;
        case Meddling::FastFrames:
            frames->frameSeconds = 1.0 / 144.0;
            break;
        case Meddling::SlowFrames:
            // Alternates, so that no two frames in a row have the same length.
            frames->frameSeconds = frame % 2 ? 1.0 / 24.0 : 1.0 / 17.0;
            break;
        case Meddling::Frozen:
            // A popup freezes the battle now and then.
            e.time().set_timeScale(frame % 50 < 10 ? 0.0f : 1.0f);
            break;
        }
        e.Step();
    }
    return {watch.hash, watch.at};
}

// The fight is decided on its fixed step alone: hit stops, slow motion, pauses and the length
// of the display's frames change how it looks, never how it ends.
TEST(FixedStepFight, HowTheClockIsBentNeverChangesHowTheFightEnds) {
    const Decision plain = Fight(Meddling::None);
    // Without this an undecided plain run would hold the default values, and other undecided runs
    // would match it.
    ASSERT_GE(plain.at, 0) << "the fight ends";
    const struct {
        Meddling meddling;
        const char* name;
    } cases[] = {{Meddling::HitStops, "hit stops"},
                 {Meddling::SlowMotions, "slow motion"},
                 {Meddling::HitStopInSlowMotion, "a hit stop inside slow motion"},
                 {Meddling::FeedbackHitStops, "the dispatcher's hit stops"},
                 {Meddling::FeedbackSlowMotions, "the dispatcher's slow motion"},
                 {Meddling::FeedbackHitStopInSlowMotion, "the dispatcher's hit stop inside its slow motion"},
                 {Meddling::FastFrames, "144 frames a second"},
                 {Meddling::SlowFrames, "uneven slow frames"},
                 {Meddling::Frozen, "frozen now and then"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decision d = Fight(c.meddling);
        EXPECT_EQ(d.hash, plain.hash);
        EXPECT_DOUBLE_EQ(d.at, plain.at);
    }
}

} // namespace
