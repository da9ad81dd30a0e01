/*
 * Plays the menu's crown track frame by frame on a fresh in-memory save. Crowns are set or queued
 * in GameData, the menu is opened, and the track takes the queue, counts its number and bar up,
 * and unlocks gods at the milestones it passes. GameData and the store hold the new total while
 * the count is still being shown, so many checks compare the saved state with the drawn one. Setup
 * comes before OpenMenu wherever the opening itself should start the count.
 */
#include "ProgressionRig.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

using engine::LogCapture;
using engine::LogLevel;
using GodType = Enums::GodType;
using progression_test::MenuWithTrack;
using progression_test::Milestones;

namespace {

// The last threshold, 50, sets the end of the bar. The first milestone has a sprite and a display
// name, which the card test reads back.
const GodMilestones kThree = Milestones({{10, GodType::GodOfMagic, "", "god_2_magic", "Storm Caller"},
                                         {25, GodType::GodOfNature, "", "", ""},
                                         {50, GodType::GodOfShadows, "", "", ""}});

// The centre of a rectangle on the canvas.
float CentreX(engine::RectTransform& rt) {
    // rect() is in the rectangle's own space, so two centres can be compared only after
    // TransformPoint.
    const auto r = rt.rect();
    return rt.TransformPoint({r.center().x, r.center().y, 0}).x;
}

float ScaleOf(const ProgressionStep& step) {
    return step.markerRoot->localScale().x;
}

} // namespace

TEST(GodProgression, TheBarEndsAtTheLastMilestoneAndMarkersSitAtTheirShare) {
    MenuWithTrack rig(kThree);
    // Setting the total instead of queueing it leaves nothing pending, so the bar has to read 5
    // rather than be on its way there.
    GameData::set_CrownAmount(5);
    rig.OpenMenu();
    auto& track = rig.track();
    EXPECT_FLOAT_EQ(track.progressSlider->maxValue(), 50);
    EXPECT_FLOAT_EQ(track.progressSlider->value(), 5);
    // The second milestone sits at 25 of 50, hence the anchor at 0.5.
    auto& middle = *track.steps[1].markerRoot;
    EXPECT_FLOAT_EQ(middle.anchorMin().x, 0.5f);
    EXPECT_NEAR(CentreX(middle), CentreX(*track.trackRect), 0.01f) << "drawn at the middle of the track";
    // The last milestone has a share of 50 / 50 = 1, so its centre falls on the track's right
    // edge.
    EXPECT_NEAR(CentreX(*track.steps[2].markerRoot),
                track.trackRect->TransformPoint({track.trackRect->rect().xMax(), 0, 0}).x, 0.01f);
}

TEST(GodProgression, WithoutMilestonesTheBarEndsAtTheTotalOrTen) {
    struct Case {
        std::vector<GodMilestone> steps;
        int crowns;
        float max;
    };
    const std::vector<GodMilestone> none;
    const std::vector<GodMilestone> zero = {{0, GodType::Default, "", "", ""}};
    // The expected end is the larger of the total and 10: 37 crowns give 37, 4 give 10. A last
    // milestone at 0 counts as having none, so the bar doesn't get an empty range.
    for (const Case& c : {Case{none, 0, 10}, Case{none, 37, 37}, Case{zero, 4, 10}, Case{zero, 12, 12}}) {
        SCOPED_TRACE(c.crowns);
        GodMilestones m;
        m.steps = c.steps;
        MenuWithTrack rig(m);
        GameData::set_CrownAmount(c.crowns);
        rig.OpenMenu();
        EXPECT_FLOAT_EQ(rig.track().progressSlider->maxValue(), c.max);
        EXPECT_EQ(rig.track().crownAmountText->text(), std::to_string(c.crowns));
    }
}

TEST(GodProgression, ACountUpTakesItsDurationInGameFrames) {
    struct Case {
        int queued;
        float seconds;
    };
    // The times for 1 and 30 crowns fit 0.45 s plus 0.01 s a crown; 200 would need 2.45 s by that
    // rule but is held to 1.25 s.
    for (const Case c : {Case{30, 0.75f}, Case{200, 1.25f}, Case{1, 0.46f}}) {
        SCOPED_TRACE(c.queued);
        MenuWithTrack rig(kThree);
        GameData::QueueCrowns(c.queued);
        // No settling time, so the loop below sees the count begin and no part of it has run
        // unmeasured.
        rig.OpenMenu(0);
        int began = 0;
        // The limit of 10 frames turns a count that never starts into a failed assertion instead
        // of an endless loop.
        while (!rig.track().IsCounting() && began < 10) {
            rig.e.Step();
            ++began;
        }
        ASSERT_TRUE(rig.track().IsCounting());
        // The queue is emptied when the count starts, not when it ends.
        EXPECT_EQ(GameData::PendingCrownsToGrant(), 0);
        // The count moves from the frame after it began; one frame either way for the last step.
        const float counted = static_cast<float>(rig.FramesUntilCounted() - 1) / 30.0f;
        // 0.75 s is 22.5 frames at 30 a second, which whole frames can't hit; 22 and 23 both pass.
        EXPECT_NEAR(counted, c.seconds, 1.0f / 30.0f);
        EXPECT_EQ(GameData::CrownAmount(), c.queued);
        EXPECT_EQ(rig.track().crownAmountText->text(), std::to_string(c.queued));
    }
}

TEST(GodProgression, CountingPastAMilestoneBouncesUnlocksAndShowsTheCardOnce) {
    MenuWithTrack rig(kThree);
    GameData::set_CrownAmount(8);
    GameData::QueueCrowns(4);
    // Declared before the listener, so the handler that writes to it is removed before the counter
    // goes out of scope.
    int raised = 0;
    // Removed again however the test ends: the event outlives it.
    struct Listening {
        Event<GodType>::Id id;
        ~Listening() { GameData::OnGodUnlockedChanged().Remove(id); }
    } listening{GameData::OnGodUnlockedChanged().Add([&](GodType) { ++raised; })};
    // Short enough that the marker of milestone 10 is still at rest when its scale is read, with
    // the count from 8 to 12 already running.
    rig.OpenMenu(0.1f);
    auto& track = rig.track();
    ASSERT_TRUE(track.IsCounting());
    const float rest = ScaleOf(track.steps[0]);
    float biggest = rest;
    bool unlockedWhileCounting = false;
    // -1 stands for "not seen yet", so the loop records the first frame of each event and later
    // frames leave it alone.
    float unlockedAt = -1, cardAt = -1;
    for (int frame = 0; frame < 60; ++frame) {
        rig.e.Step();
        const float t = static_cast<float>(frame + 1) / 30.0f;
        biggest = std::max(biggest, ScaleOf(track.steps[0]));
        if (unlockedAt < 0 && GameData::IsGodUnlocked(GodType::GodOfMagic)) {
            unlockedAt = t;
            unlockedWhileCounting = track.IsCounting();
        }
        if (cardAt < 0 && rig.menu().pullCardObj->activeSelf()) cardAt = t;
    }
    EXPECT_GT(biggest, rest * 1.1f) << "the marker bounced";
    EXPECT_FLOAT_EQ(ScaleOf(track.steps[0]), rest) << "and came back";
    EXPECT_TRUE(unlockedWhileCounting);
    ASSERT_GE(cardAt, 0);
    // Both times are read at whole frames, so their difference may be off by a little more than
    // one frame.
    EXPECT_NEAR(cardAt - unlockedAt, 0.5f, 1.5f / 30.0f);
    EXPECT_EQ(rig.menu().godUnlockName->text(), "Storm Caller");
    ASSERT_NE(rig.menu().godUnlockImg->sprite, nullptr);
    EXPECT_EQ(rig.menu().godUnlockImg->sprite->name, "god_2_magic");
    EXPECT_FALSE(GameData::IsGodUnlocked(GodType::GodOfNature));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(GameData::CrownAmount(), 12);

    // Shown again: the reached milestone is not celebrated a second time.
    rig.e.RunSeconds(3);
    // The first card must have gone by itself. Otherwise its absence after reopening would not
    // show that no second one came.
    ASSERT_FALSE(rig.menu().pullCardObj->activeSelf());
    CanvasController::ClosePanel(CanvasController::Panels::Main);
    rig.e.RunSeconds(1);
    rig.OpenMenu(2);
    EXPECT_FALSE(rig.menu().pullCardObj->activeSelf());
    EXPECT_FLOAT_EQ(ScaleOf(track.steps[0]), rest);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(track.steps[0].gemImage->sprite->name, "icon_gem_unlocked");
    EXPECT_EQ(track.steps[1].gemImage->sprite->name, "icon_gem_locked");
}

TEST(GodProgression, ADefaultMilestoneChangesItsLookButUnlocksNothing) {
    MenuWithTrack rig(Milestones({{10, GodType::Default, "", "", ""}}));
    auto& road = rig.road();
    // Compared with its value before the count, so the test doesn't depend on which gods a fresh
    // save starts with.
    const int mask = GameData::UnlockedGodsMask();
    GameData::QueueCrowns(15);
    CanvasController::Open(CanvasController::Overlays::BottomBar);
    CanvasController::Open(CanvasController::Panels::Main);
    rig.e.RunSeconds(2);
    EXPECT_EQ(GameData::UnlockedGodsMask(), mask);
    EXPECT_EQ(rig.menu().godUnlockName->text(), "Default") << "the card still comes, with the enum's name";
    // The trophy road shows it reached: unlocked gem, full colour.
    CanvasController::Open(CanvasController::Panels::TrophyRoad);
    rig.e.RunSeconds(0.5f);
    EXPECT_EQ(road.steps[0].gemImage->sprite->name, "icon_gem_unlocked");
    EXPECT_EQ(road.steps[0].rewardIcon->color, road.unlockedRewardColor);
}

TEST(GodProgression, CrownsAreTakenOnceAndSavedWhicheverTrackShowsThem) {
    MenuWithTrack rig(kThree, 4);
    GameData::QueueCrowns(30);
    rig.OpenMenu(2);
    CanvasController::Open(CanvasController::Panels::TrophyRoad);
    rig.e.RunSeconds(2);
    ASSERT_TRUE(rig.IsOpen("TrophyRoad"));
    // The fallback -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(rig.store.GetInt(GameData::CrownAmountKey, -1), 30);
    EXPECT_EQ(rig.store.GetInt(GameData::PendingCrownsKey, -1), 0);
    const int mask = rig.store.GetInt(GameData::UnlockedMaskKey, -1);
    for (GodType god : {GodType::GodOfMagic, GodType::GodOfNature})
        EXPECT_TRUE(mask & (1 << static_cast<int>(god)));
    // 30 crowns pass 10 and 25 but not 50. The fallback -1 has every bit set, so a missing mask
    // fails here.
    EXPECT_FALSE(mask & (1 << static_cast<int>(GodType::GodOfShadows)));
    // The road opens after the menu's track has taken the queue; adding the crowns again would
    // show 60.
    EXPECT_EQ(rig.road().crownAmountText->text(), "30");
    EXPECT_FLOAT_EQ(rig.road().progressSlider->value(), 30);
}

TEST(GodProgression, LeavingTheMenuMidCountKeepsEveryCrown) {
    MenuWithTrack rig(kThree);
    GameData::QueueCrowns(200);
    rig.OpenMenu(0.6f); // the menu has slid in; the count has more than half a second to go
    ASSERT_TRUE(rig.track().IsCounting());
    ASSERT_TRUE(engine::EventSystem::Of(rig.e).TapButton(*rig.menu().startLevelBtn));
    rig.e.RunSeconds(1);
    ASSERT_FALSE(rig.menu().gameObject().activeSelf());
    EXPECT_EQ(GameData::CrownAmount(), 200);
    // 200 is beyond the last threshold, so milestones the shown number had not reached when the
    // menu was left must be unlocked too.
    EXPECT_TRUE(GameData::IsGodUnlocked(GodType::GodOfShadows));
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 0);
}

TEST(GodProgression, TheSaveHoldsTheNewTotalWhileTheCountIsStillShown) {
    // The game may be closed (or killed) at any frame of the count.
    MenuWithTrack rig(kThree);
    GameData::QueueCrowns(30);
    rig.OpenMenu(0.2f);
    ASSERT_TRUE(rig.track().IsCounting());
    // The total and the emptied queue must be stored together: with only one of them saved, a
    // restart would lose the crowns or grant them twice.
    EXPECT_EQ(rig.store.GetInt(GameData::CrownAmountKey, -1), 30);
    EXPECT_EQ(rig.store.GetInt(GameData::PendingCrownsKey, -1), 0);
    EXPECT_NE(rig.track().crownAmountText->text(), "30") << "the number still counts up";
}

TEST(GodProgression, ASecondCountStoresTheFirstBeforeItStarts) {
    MenuWithTrack rig(kThree);
    rig.OpenMenu();
    rig.track().AddCrownsAnimated(10);
    rig.e.Step();
    // Starts while the first count of 10 is running. The result must be 15, so the second count
    // builds on the first one's full total and not on the number shown.
    rig.track().AddCrownsAnimated(5);
    rig.FramesUntilCounted();
    EXPECT_EQ(GameData::CrownAmount(), 15);
    // 15 - 40 would be -25.
    rig.track().AddCrownsAnimated(-40);
    rig.FramesUntilCounted();
    EXPECT_EQ(GameData::CrownAmount(), 0) << "never below 0";
    // Without animation the total and the text change in the call itself; no frame is run before
    // the checks.
    rig.track().AddCrowns(7);
    EXPECT_EQ(GameData::CrownAmount(), 7);
    EXPECT_EQ(rig.track().crownAmountText->text(), "7");
}

TEST(GodProgression, ATrackWithoutBarOrTextSaysSo) {
    // Destroyed in reverse order: the engine goes first, then the scope, and the store they use
    // last.
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    engine::Engine e;
    // Must exist before the component is added, as the warnings come with AddComponent and no
    // frame is run.
    LogCapture log;
    auto& go = e.CreateGameObjectWith<engine::RectTransform>("Track");
    go.AddComponent<GodProgression>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GodProgression] Progress slider not assigned."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[GodProgression] Crown amount text not assigned."));
    // Without a bar nothing takes the queue: the crowns wait for a track that can show them.
    GameData::QueueCrowns(10);
    e.RunSeconds(0.5f);
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 10);
}

TEST(GodProgression, AMenuClosedMidBounceShowsItsMarkerAtRestNextTime) {
    MenuWithTrack rig(kThree);
    GameData::set_CrownAmount(8);
    GameData::QueueCrowns(4);
    rig.OpenMenu(0.05f);
    auto& step = rig.track().steps[0];
    const float rest = ScaleOf(step);
    // Stops at the first frame where the marker is 5% larger than at rest, which puts the close
    // below in the middle of the bounce.
    for (int frame = 0; frame < 30 && ScaleOf(step) <= rest * 1.05f; ++frame)
        rig.e.Step();
    ASSERT_GT(ScaleOf(step), rest * 1.05f) << "the bounce should be under way";
    rig.s.controller->CloseAllPanels();
    EXPECT_EQ(GameData::CrownAmount(), 12);
    // With no settling time, no animation can bring the scale back; the marker has to be reset by
    // the closing or the opening.
    rig.OpenMenu(0);
    EXPECT_FLOAT_EQ(ScaleOf(step), rest);
    // If the enlarged scale were taken as the initial one, the marker would come to rest larger
    // than before.
    EXPECT_FLOAT_EQ(step.initialScale.x, rest) << "the next bounce starts from the marker's own size";
}
