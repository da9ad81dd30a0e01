// The settings popup's switches for the strong effects and its text size choice, as a player
// taps them on the built screens.
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "game/data/ContentFolder.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/feedback/FeedbackSettings.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/UIQueue.h"
#include "scenes/BuiltScreens.h"
#include "ui/LabelFit.h"

#include <gtest/gtest.h>

using Popups = CanvasController::Popups;

namespace {

// The game's built screens with the settings popup open, on the given save.
struct OpenSettings {
    // The scope comes before the screens because members are built in this order: the save has to
    // be in place when the screens are built. The two references come last, as they point into the
    // screens.
    SaveStore::Scope saveScope;
    BuiltScreens screens;
    engine::Engine& e = screens.e;
    ScreenCanvas& s = screens.s;

    // The store belongs to the test and must outlive this object. That lets a test open the
    // settings twice on one save. The 0.6 s give the popup time to finish opening before the first
    // tap.
    explicit OpenSettings(engine::MemoryStore& store) : saveScope(store) {
        CanvasController::Open(Popups::Settings);
        e.RunSeconds(0.6f);
    }

    bool Tap(const std::string& name) { return screens.Tap(name); }
    std::string Caption(const std::string& button) {
        auto* t = FindByName(s.settings->transform(), button);
        auto* text = t ? t->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text() : "<none>";
    }
    // Searches depth first with the root included and returns the first match, active or not, or
    // null when the name is nowhere below.
    static engine::Transform* FindByName(engine::Transform& root, const std::string& name) {
        if (root.gameObject().name() == name) return &root;
        for (int i = 0; i < root.childCount(); ++i)
            if (auto* found = FindByName(*root.GetChild(i), name)) return found;
        return nullptr;
    }
};

// One row for the test below: the button's name, the caption before its colon, the key in the
// save, and the state expected when nothing is saved. The member pointer lets one loop read a
// different setting for each row.
struct EffectSwitch {
    const char* button;
    const char* caption;
    const char* key;
    bool initially;
    bool FeedbackSettings::*field;
};

} // namespace

TEST(EffectSettings, EachSwitchIsSavedAtOnceReadByTheEffectsAndKeptForTheNextRun) {
    for (const EffectSwitch& sw :
         {EffectSwitch{"ShakeToggle", "SCREEN SHAKE", "PlayerData:shakeEnabled", true,
                       &FeedbackSettings::shakeOn},
          EffectSwitch{"FlashToggle", "FLASHES", "PlayerData:flashEnabled", true, &FeedbackSettings::flashOn},
          EffectSwitch{"MotionToggle", "REDUCE MOTION", "PlayerData:reduceMotion", false,
                       &FeedbackSettings::reduceMotion}}) {
        SCOPED_TRACE(sw.button);
        engine::MemoryStore store;
        {
            // The first rig lives in a block of its own, so its save scope is gone before the
            // second rig opens one on the same store.
            OpenSettings rig(store);
            const std::string on = std::string(sw.caption) + ": ON", off = std::string(sw.caption) + ": OFF";
            EXPECT_EQ(rig.Caption(sw.button), sw.initially ? on : off);
            EXPECT_EQ(FeedbackSettings::Current().*sw.field, sw.initially);
            ASSERT_TRUE(rig.Tap(sw.button));
            EXPECT_EQ(rig.Caption(sw.button), sw.initially ? off : on);
            // The default of -1 tells a key that was never written from a stored 0. Screen shake
            // starts on, so one tap must leave 0; reduce motion starts off and must leave 1.
            EXPECT_EQ(store.GetInt(sw.key, -1), sw.initially ? 0 : 1) << "written through at once";
            EXPECT_EQ(FeedbackSettings::Current().*sw.field, !sw.initially);
        }
        // The next run reads the save afresh.
        OpenSettings again(store);
        EXPECT_EQ(FeedbackSettings::Current().*sw.field, !sw.initially);
        // The caption is now the reverse of the starting state, as the tap of the earlier run
        // carries over.
        EXPECT_EQ(again.Caption(sw.button), std::string(sw.caption) + (sw.initially ? ": OFF" : ": ON"));
    }
}

TEST(EffectSettings, TextSizeStepsThroughItsThreeSizesAndEveryLabelFollows) {
    engine::MemoryStore store;
    OpenSettings rig(store);
    EXPECT_EQ(rig.Caption("TextSizeButton"), "TEXT SIZE: 100%");
    // From 100 the taps lead to 125 and 150 and then wrap round to 100. The save holds the
    // percentage, while the scale is a hundredth of it: 125 gives 1.25.
    for (int expected : {125, 150, 100}) {
        ASSERT_TRUE(rig.Tap("TextSizeButton"));
        EXPECT_EQ(rig.Caption("TextSizeButton"), "TEXT SIZE: " + std::to_string(expected) + "%");
        EXPECT_EQ(store.GetInt("PlayerData:textSizePercent", -1), expected);
        EXPECT_FLOAT_EQ(rig.e.GetSystem<engine::TextScale>().scale, static_cast<float>(expected) / 100);
    }
}

TEST(EffectSettings, ASavedTextSizeIsUsedFromTheStartAndAnUnknownOneReadsAsTheDesignedSize) {
    // A size outside the three steps is not rounded to the nearest one: 130 becomes 100, not 125,
    // and so does -5.
    for (auto [saved, shown] : {std::pair{150, 150}, std::pair{130, 100}, std::pair{-5, 100}}) {
        engine::MemoryStore store;
        store.SetInt("PlayerData:textSizePercent", saved);
        OpenSettings rig(store);
        EXPECT_EQ(rig.Caption("TextSizeButton"), "TEXT SIZE: " + std::to_string(shown) + "%") << saved;
        EXPECT_FLOAT_EQ(rig.e.GetSystem<engine::TextScale>().scale, static_cast<float>(shown) / 100) << saved;
    }
}

TEST(EffectSettings, EveryLabelOfTheSettingsPopupStaysInsideItsBoxAtTheLargestTextSize) {
    engine::MemoryStore store;
    store.SetInt("PlayerData:textSizePercent", 150);
    // Every switch off, so each caption is at its longest.
    for (const char* key : {"PlayerData:soundEnabled", "PlayerData:musicEnabled", "PlayerData:shakeEnabled",
                            "PlayerData:flashEnabled", "PlayerData:reduceMotion"})
        store.SetInt(key, 0);
    OpenSettings rig(store);
    labelfit::LabelMeasure measure(DefaultContentDir());
    // Without the font there is nothing to measure with, so the test is skipped and not failed.
    if (!measure) GTEST_SKIP() << "the DejaVu Sans font is not installed";
    const float scale = rig.e.GetSystem<engine::TextScale>().scale;
    ASSERT_FLOAT_EQ(scale, 1.5f);
    int measured = 0;
    for (auto* label : rig.s.settings->gameObject().GetComponentsInChildren<engine::Text>(true)) {
        // An empty label cannot leave its box and must not add to the count checked at the end.
        if (label->text().empty()) continue;
        ++measured;
        // ADD_FAILURE lets the loop go on, so one run names every label that does not fit.
        if (auto misfit = measure.Misfit(*label, 0, scale)) ADD_FAILURE() << *misfit;
    }
    // Guards against a pass that measured too little: 1 title + 5 switches + 1 text size = 7.
    EXPECT_GE(measured, 7) << "the title, five switches and the text size";
}
