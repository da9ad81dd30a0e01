/*
 * Covers the popups that end, pause or introduce a level, the loader's hand-over, and the rewarded
 * video button. FlowRig registers a loader and a game scene in one engine, so a popup that reloads
 * the scene really destroys and rebuilds its controller, and gameSceneBuilds counts that. The
 * tests open popups through CanvasController and read the save, the recorded reports and the time
 * scale. RvRig is separate and needs no save or scenes.
 */
#include "game/ui/ResultPopups.h"

#include "ScreenRig.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/Preloader.h"
#include "game/ui/RVButton.h"

using engine::LogCapture;
using engine::LogLevel;
using screentest::ElementSpec;
using screentest::Kind;
using Popups = CanvasController::Popups;
using Report = RecordingAnalytics::Report;

namespace {

// The start-up loader scene and a game scene holding the result and flow popups, on a fresh
// save and a recording analytics service.
struct FlowRig {
    // The store and the recorder come before the scopes that point at them, and the engine comes
    // last, so the scenes are torn down while both services are still in place.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::Engine e;
    int gameSceneBuilds = 0;

    FlowRig() {
        UIQueue::ClearQueue();
        // Scenes get their build index in the order they are added. The loader must stay at 0, as
        // it is the one loaded below, and the game scene at 1.
        e.AddScene("Loader", [](engine::Engine& en, engine::Scene&) {
            en.CreateGameObject("Preloader").AddComponent<Preloader>();
        });
        e.AddScene("Main", [this](engine::Engine& en, engine::Scene&) {
            // Runs on the first load and on each reload, so a value of 2 means that the level was
            // left or claimed once.
            ++gameSceneBuilds;
            screentest::BuildScreens(en, {
                                             {Kind::Panel, "Main"},
                                             {Kind::Overlay, "BottomBar"},
                                             ElementSpec::Of<VictoryPopUp>(Kind::Popup, "Victory", true),
                                             ElementSpec::Of<GameOverPopup>(Kind::Popup, "GameOver", true),
                                             ElementSpec::Of<PausePopup>(Kind::Popup, "Pause", true),
                                             ElementSpec::Of<LevelStartPopup>(Kind::Popup, "LevelStart"),
                                             ElementSpec::Of<FightBossPopup>(Kind::Popup, "FightBoss"),
                                         });
        });
        e.LoadSceneNow(0);
        // The loader hands over to the game scene within this frame, so tests can ask for popups
        // as soon as the rig exists.
        e.RunFrames(1);
    }
    ~FlowRig() { UIQueue::ClearQueue(); }

    // The popup belongs to the current game scene. Fetch it again after a reload, because the old
    // reference dies with its scene. It must also be one of those listed above, since the result
    // is dereferenced unchecked.
    template <class T> T& Popup() { return *CanvasController::GetPopup<T>(); }
    bool IsOpen(const std::string& name) {
        return CanvasController::Find(CanvasController::Instance()->popups, name)->activeSelf();
    }
    // Lets the open animation finish (on real time).
    void Settle() { e.RunSeconds(0.5f); }
};

} // namespace

TEST(Preloader, TheFirstSceneHandsOverToTheGameScene) {
    FlowRig rig;
    EXPECT_EQ(rig.e.activeScene().name(), "Main");
    EXPECT_EQ(rig.e.activeScene().buildIndex(), 1);
    EXPECT_EQ(rig.gameSceneBuilds, 1);
}

TEST(VictoryPopUp, AWinIsReportedSavedAndMovesTheLevelOn) {
    FlowRig rig;
    PlayerData::Levels::SelectedLevelIdx().set_value(2);
    GameData::set_EnemyHealthBoostPerWin(1); // as after a defeat
    GameData::set_PendingCrownsToGrant(5);
    auto& star = rig.e.CreateGameObject("Star", &rig.Popup<VictoryPopUp>().transform());
    // The star is registered before the popup opens, because opening is what shrinks it to 0.1 for
    // the pop-in.
    rig.Popup<VictoryPopUp>().objectsToAnim.emplace_back(star);

    CanvasController::Open(Popups::Victory);
    EXPECT_EQ(rig.e.time().timeScale(), 0);
    // The report carries level 2, the one just played, although the saved index is already 3
    // afterwards. It has to be made before the index moves on. The second value tells a win from a
    // defeat.
    EXPECT_EQ(rig.analytics.reports, (std::vector<Report>{{true, true, 0, 2}}));
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 3);
    // The 5 crowns already waiting are kept and the win adds 10, giving 15.
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 15);
    EXPECT_NEAR(GameData::EnemyHealthBoostPerWin(), 1.22f, 1e-5f);
    EXPECT_NEAR(star.transform().localScale().x, 0.1f, 1e-5f);

    // The pop-in runs on real time while the battle is frozen.
    rig.e.RunSeconds(0.7f);
    EXPECT_NEAR(star.transform().localScale().x, 1, 1e-4f);
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
}

TEST(VictoryPopUp, TheFirstWinIsRememberedAndLaterWinsKeepIt) {
    FlowRig rig;
    // The flag is false until a win has happened and true from then on, so true means that the
    // first win is past.
    ASSERT_FALSE(PlayerData::Tutorials::IsFirstWin().value());
    CanvasController::Open(Popups::Victory);
    EXPECT_TRUE(PlayerData::Tutorials::IsFirstWin().value());
    CanvasController::Instance()->CloseAllPopups();
    CanvasController::Open(Popups::Victory);
    EXPECT_TRUE(PlayerData::Tutorials::IsFirstWin().value());
    // Each opening counts as a win, so two of them move the index from 0 to 2. Opening the popup
    // is not free of side effects.
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 2);
}

TEST(GameOverPopup, ADefeatIsReportedWithTheSameLevelAndResetsTheBoost) {
    FlowRig rig;
    PlayerData::Levels::SelectedLevelIdx().set_value(4);
    GameData::set_EnemyHealthBoostPerWin(1.44f);
    CanvasController::Open(Popups::GameOver);
    EXPECT_EQ(rig.e.time().timeScale(), 0);
    // Unlike a win, the report and the saved index both stay at 4, so the player meets the same
    // level again.
    EXPECT_EQ(rig.analytics.reports, (std::vector<Report>{{true, false, 0, 4}}));
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 4);
    EXPECT_FLOAT_EQ(GameData::EnemyHealthBoostPerWin(), 1);
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 0);
}

TEST(ResultPopups, ClaimingClearsTheQueueAndReloadsTheGameScene) {
    FlowRig rig;
    CanvasController::Open(Popups::Victory);
    rig.Settle();
    auto* oldController = CanvasController::Instance();
    // The reference notices when its object is destroyed. The plain pointer would dangle after the
    // reload and must not be used then.
    engine::Ref<CanvasController> old(oldController);
    // Two entries are queued so that the check shows the whole queue being emptied, not just its
    // first entry.
    UIQueue::AddToQueue(rig.Popup<PausePopup>(), [] {});
    UIQueue::AddToQueue(rig.Popup<PausePopup>(), [] {});

    rig.Popup<VictoryPopUp>().ClickedClaim();
    EXPECT_FALSE(UIQueue::HasQueue());
    // The claim only asks for the reload, which happens while these frames run. Until then the old
    // scene is still there.
    rig.e.RunFrames(2);
    EXPECT_EQ(rig.gameSceneBuilds, 2);
    EXPECT_FALSE(old) << "the old controller went with its scene";
    EXPECT_TRUE(CanvasController::HasInstance());
    EXPECT_EQ(rig.e.time().timeScale(), 1);
    EXPECT_EQ(rig.analytics.reports.size(), 1u) << "reported once, on opening";
    // The win moved the index from 0 to 1 on opening, and claiming must not move it a second time.
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 1);
}

TEST(PausePopup, FreezesTheBattleAndResumes) {
    FlowRig rig;
    CanvasController::Open(Popups::Pause);
    EXPECT_EQ(rig.e.time().timeScale(), 0);
    // The popup's animations run on real time, so they finish although the battle stands still.
    rig.Settle();
    rig.Popup<PausePopup>().Resume();
    rig.Settle();
    EXPECT_FALSE(rig.IsOpen("Pause"));
    EXPECT_EQ(rig.e.time().timeScale(), 1);
}

TEST(PausePopup, GoingHomeReloadsWithoutAReportOrALevelChange) {
    FlowRig rig;
    PlayerData::Levels::SelectedLevelIdx().set_value(3);
    CanvasController::Open(Popups::Pause);
    rig.Settle();
    // Calls the confirmed answer directly, without the question that the HOME button asks first.
    rig.Popup<PausePopup>().ConfirmLeave();
    rig.e.RunSeconds(0.5f);
    EXPECT_EQ(rig.gameSceneBuilds, 2);
    EXPECT_TRUE(rig.analytics.reports.empty());
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 3);
}

// The speaker is the saved sound switch, not a volume of its own.
TEST(PausePopup, MuteFlipsTheSavedSoundSwitchEachTime) {
    FlowRig rig;
    auto& pause = rig.Popup<PausePopup>();
    auto& mixer = rig.e.GetSystem<engine::AudioSystem>().mixer();
    pause.MuteSound();
    EXPECT_TRUE(pause.isMuted);
    EXPECT_FALSE(PlayerData::Settings::SoundEnabled().value());
    // The fallback of -1 shows that 0 was stored and is not just a default.
    EXPECT_EQ(rig.store.GetInt("PlayerData:soundEnabled", -1), 0);
    pause.MuteSound();
    EXPECT_FALSE(pause.isMuted);
    EXPECT_TRUE(PlayerData::Settings::SoundEnabled().value());
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 1) << "music and the rest stay as they were";
}

TEST(LevelStartPopup, ClosesItselfAfterItsTimerOfRealTime) {
    FlowRig rig;
    rig.Popup<LevelStartPopup>().timer = 1;
    // With the time scale at 0 a timer on game time would never run out, so closing proves that
    // real time is used. The timer of 1 second is still running at 0.9 and over at 1.1.
    rig.e.time().set_timeScale(0);
    CanvasController::Open(Popups::LevelStart);
    rig.e.RunSeconds(0.9f);
    EXPECT_TRUE(rig.IsOpen("LevelStart"));
    rig.e.RunSeconds(0.2f);
    EXPECT_FALSE(rig.IsOpen("LevelStart"));
}

TEST(FightBossPopup, ShowsTheBossOfTheLevel) {
    struct Case {
        int level;
        const char* name;
        const char* sprite;
    };
    // Level 5 lies beyond the two sprites and still shows the second boss, as level 1 does.
    const Case cases[] = {{0, "Brutus", "boss0"}, {1, "Bone Snapper", "boss1"}, {5, "Bone Snapper", "boss1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // A new rig for each case keeps the sprites and the saved level of one case out of the
        // next.
        FlowRig rig;
        auto& boss = rig.Popup<FightBossPopup>();
        auto& go = rig.e.CreateGameObject("Boss", &boss.transform());
        boss.bossImage = &go.AddComponent<engine::Image>();
        boss.bossName = &go.AddComponent<engine::Text>();
        for (const char* n : {"boss0", "boss1"})
            boss.bossSprites.push_back(std::make_shared<engine::Sprite>(engine::Sprite{n}));
        // The image, name, sprites and level must all be set before the popup is activated,
        // because activating it is what fills them in.
        PlayerData::Levels::SelectedLevelIdx().set_value(c.level);
        boss.gameObject().SetActive(true);
        EXPECT_EQ(boss.bossName->text(), c.name);
        EXPECT_EQ(boss.bossImage->sprite->name, c.sprite);
        boss.FightBoss();
        EXPECT_FALSE(boss.gameObject().activeSelf());
    }
}

namespace {

struct RvRig {
    engine::Engine e;
    RVButton* rv = nullptr;
    engine::GameObject *ready = nullptr, *loading = nullptr, *complete = nullptr;
    RvRig() {
        // The scope covers the whole wiring, so the button and its three looks are assigned by the
        // time it closes. The tests find the Ready look in place without running a frame.
        engine::Engine::BuildScope scope(e);
        auto& go = e.CreateGameObject("RV");
        rv = &go.AddComponent<RVButton>();
        rv->btn = &go.AddComponent<engine::Button>();
        ready = &e.CreateGameObject("Ready", &go.transform());
        loading = &e.CreateGameObject("Loading", &go.transform());
        complete = &e.CreateGameObject("Complete", &go.transform());
        rv->btnReady = ready;
        rv->btnLoading = loading;
        rv->btnComplete = complete;
    }
    // Writes one letter for each active look, so a single letter also proves that the other two
    // are off. An overlap would read like "RL".
    std::string Shown() const {
        return std::string(ready->activeSelf() ? "R" : "") + (loading->activeSelf() ? "L" : "") +
               (complete->activeSelf() ? "C" : "");
    }
};

} // namespace

TEST(RVButton, ShowsReadyLoadingAndCompleteAndOnlyReadyTaps) {
    RvRig rig;
    EXPECT_EQ(rig.Shown(), "R");
    EXPECT_TRUE(rig.rv->btn->interactable);
    int asked = 0;
    // Counts the requests for a video. With no service connected nobody answers, so the button
    // stays in its loading state after the click.
    rig.rv->onRVLoading.AddListener([&] { ++asked; });
    LogCapture log;
    rig.rv->ClickedRV();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(rig.rv->IsTryingToShowRV());
    EXPECT_EQ(rig.Shown(), "L");
    EXPECT_FALSE(rig.rv->btn->interactable);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Set btn state: Loading"));

    rig.rv->SetClaimed();
    EXPECT_EQ(rig.Shown(), "C");
    // The claimed state must swallow this click: the count stays at 1 and the look stays C.
    rig.rv->ClickedRV();
    EXPECT_EQ(asked, 1) << "a watched video is not asked for again";
    EXPECT_EQ(rig.Shown(), "C");
}

TEST(RVButton, ACancelledVideoKeepsTheLoadingLookUntilTheStateIsSet) {
    RvRig rig;
    rig.rv->ClickedRV();
    // Cancelling only ends the attempt. The look is a separate state, so the caller has to set it
    // back with SetBtnState, as done below.
    rig.rv->CancelRV();
    EXPECT_FALSE(rig.rv->IsTryingToShowRV());
    EXPECT_EQ(rig.Shown(), "L");
    rig.rv->SetBtnState(RVButton::BtnState::Ready);
    EXPECT_EQ(rig.Shown(), "R");
}

TEST(RVButton, TheDesktopServiceAnswersNotAvailable) {
    RvRig rig;
    ConnectDesktopRewardedVideo(*rig.rv);
    LogCapture log;
    // The desktop service answers inside the click: the attempt is already cancelled when the call
    // returns, and no frame is run.
    rig.rv->ClickedRV();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CancelRV"));
    EXPECT_FALSE(rig.rv->IsTryingToShowRV());
    EXPECT_FALSE(rig.rv->rvWatched);
}

TEST(RVButton, EnablingAndDisablingClearTheFlags) {
    RvRig rig;
    rig.rv->ClickedRV();
    rig.rv->SetClaimed();
    // The capture starts after the click and the claim, so the messages found below come from
    // disabling and enabling.
    LogCapture log;
    rig.rv->gameObject().SetActive(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unsubscribe events"));
    EXPECT_FALSE(rig.rv->rvWatched);
    rig.rv->gameObject().SetActive(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Subscribe events"));
    // The button was claimed before, yet enabling it again starts over with the Ready look.
    EXPECT_EQ(rig.Shown(), "R");
}
