/*
 * Plays the pause popup by tapping named buttons on the built screens: the question asked before a
 * level is left, and the speaker that shares the sound switch with the settings popup. PausedLevel
 * opens the ingame panel and taps pause, so a test starts with the popup open and the battle
 * frozen. Results are read from texts and sprites found by path, the saved settings, the time
 * scale and the number of times the screens were built.
 */
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/IngameUI.h"
#include "game/ui/UIQueue.h"
#include "scenes/BuiltScreens.h"

#include <gtest/gtest.h>

using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;

namespace {

// The game's built screens in a level, the pause popup open, on a fresh save.
struct PausedLevel {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    BuiltScreens screens;
    // These three refer into screens, so screens must be declared before them.
    engine::Engine& e = screens.e;
    ScreenCanvas& s = screens.s;
    int& builds = screens.builds;

    PausedLevel() {
        CanvasController::Open(Panels::Ingame);
        e.RunSeconds(0.5f);
        // A constructor cannot use the ASSERT macros, because they return from the function. A
        // failed tap is therefore only recorded here, and the tests assert that the popup is open
        // or fail on its buttons.
        EXPECT_TRUE(Tap("PauseButton"));
        e.RunSeconds(0.5f);
    }

    bool Tap(const std::string& name) { return screens.Tap(name); }
    // Gives null both when the path does not exist and when the object or one of its parents is
    // inactive. A null result alone does not prove that the path is right, so a test should also
    // see it shown once.
    engine::GameObject* Shown(const std::string& path) {
        auto* t = s.pause->transform().Find(path);
        return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
    }
    std::string TextAt(engine::Transform& root, const std::string& path) {
        auto* t = root.Find(path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    std::string SpriteAt(engine::Transform& root, const std::string& path) {
        auto* t = root.Find(path);
        auto* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
        return image && image->sprite ? image->sprite->name : "<none>";
    }
};

} // namespace

TEST(PausePopup, HomeAsksBeforeTheLevelIsLeftAndStayKeepsItPaused) {
    PausedLevel p;
    ASSERT_TRUE(p.s.pause->gameObject().activeSelf());
    EXPECT_EQ(p.Shown("LeaveQuestion"), nullptr);

    ASSERT_TRUE(p.Tap("HomeButton"));
    ASSERT_NE(p.Shown("LeaveQuestion"), nullptr) << "HOME asks first";
    EXPECT_EQ(p.TextAt(p.s.pause->transform(), "LeaveQuestion/Frame/Heading"), "Leave the level?");
    EXPECT_EQ(p.TextAt(p.s.pause->transform(), "LeaveQuestion/Frame/Text"), "Progress in this level is lost");
    EXPECT_EQ(p.TextAt(p.s.pause->transform(), "LeaveQuestion/Frame/LeaveButton/Text"), "LEAVE");
    EXPECT_EQ(p.TextAt(p.s.pause->transform(), "LeaveQuestion/Frame/StayButton/Text"), "STAY");
    EXPECT_FALSE(p.Tap("ResumeButton")) << "the question covers the pause buttons";
    // Popups run on real time, so a second passes for them even with the time scale at 0. An
    // unasked reload would have had time to happen.
    p.e.RunSeconds(1);
    EXPECT_EQ(p.builds, 1) << "nothing is left before the answer";
    EXPECT_EQ(p.e.time().timeScale(), 0);

    ASSERT_TRUE(p.Tap("StayButton"));
    EXPECT_EQ(p.Shown("LeaveQuestion"), nullptr);
    EXPECT_TRUE(p.s.pause->gameObject().activeSelf());
    EXPECT_EQ(p.e.time().timeScale(), 0);
    EXPECT_TRUE(p.s.ingame->gameObject().activeSelf());

    // Asked again on the next pause, not left showing.
    ASSERT_TRUE(p.Tap("HomeButton"));
    ASSERT_TRUE(p.Tap("LeaveButton"));
    p.e.RunSeconds(0.5f);
    // The first build came from the rig and the second from loading the game scene again.
    EXPECT_EQ(p.builds, 2) << "LEAVE goes home";
    EXPECT_TRUE(p.analytics.reports.empty());
}

TEST(PausePopup, TheSpeakerIsTheSettingsSoundSwitchAndShowsIt) {
    PausedLevel p;
    auto& pause = p.s.pause->transform();
    EXPECT_EQ(p.SpriteAt(pause, "Frame/MuteButton/Icon"), "icon_sound_on");

    ASSERT_TRUE(p.Tap("MuteButton"));
    EXPECT_FALSE(PlayerData::Settings::SoundEnabled().value());
    // The fallback of -1 is neither on nor off, so reading 0 proves that the key was really
    // written.
    EXPECT_EQ(p.store.GetInt("PlayerData:soundEnabled", -1), 0) << "saved";
    EXPECT_EQ(p.SpriteAt(pause, "Frame/MuteButton/Icon"), "icon_sound_off");

    // The settings popup shows the same switch off, and turning it on there shows on the speaker.
    CanvasController::Open(Popups::Settings);
    p.e.RunSeconds(0.5f);
    auto& settings = p.s.settings->transform();
    EXPECT_EQ(p.TextAt(settings, "Frame/SoundToggle/Text"), "SOUND: OFF");
    ASSERT_TRUE(p.Tap("SoundToggle"));
    EXPECT_TRUE(PlayerData::Settings::SoundEnabled().value());
    // The switch was changed while the settings popup was in use, so the speaker is read after the
    // pause popup has been opened again.
    CanvasController::Open(Popups::Pause);
    p.e.RunSeconds(0.5f);
    EXPECT_EQ(p.SpriteAt(pause, "Frame/MuteButton/Icon"), "icon_sound_on");
    EXPECT_FALSE(p.s.pause->isMuted);
}
