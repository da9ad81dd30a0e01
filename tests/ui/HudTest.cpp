/*
 * Builds the in-game panel and the combat status bar from bare game objects, then checks what they
 * show as engine time is stepped. HudRig wires an IngameUI by hand over an empty in-memory save
 * and opens it through CanvasController, so values the opening reads, such as the saved island or
 * speed, must be set before Open. Later calls on the panel change the save, the clock and the
 * widgets, and the tests look at all three. BarRig has an engine of its own and feeds
 * CombatStatusBar from a census that the test edits between runs.
 */
#include "ScreenRig.h"
#include "engine/render/ParticleEffect.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Slider.h"
#include "game/battle/GameManager.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/IngameUI.h"

using screentest::ElementSpec;
using screentest::Kind;
using screentest::ScreenRig;

namespace {

engine::SpritePtr SpriteNamed(const char* name) {
    return std::make_shared<engine::Sprite>(engine::Sprite{name});
}

// A marker template: a rectangle holding a 40 x 40 picture.
engine::Template Marker(const char* name) {
    // The lambda keeps the pointer, not the characters, so the name must outlive the template; the
    // callers pass string literals.
    return {name, [name](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                auto& go = e.CreateGameObjectWith<engine::RectTransform>(name, parent);
                auto& pic = e.CreateGameObjectWith<engine::RectTransform>("Image", &go.transform());
                static_cast<engine::RectTransform&>(pic.transform()).set_sizeDelta({40, 40});
                pic.AddComponent<engine::Image>();
                return go;
            }};
}

// The in-game panel with its track, slider, wave bar and god icon, on a fresh save, with a
// level controller of a chosen island count.
struct HudRig {
    // Declaration order matters: the store must exist before the scope opened on it, and both
    // before the rig, so that the screens are built with the fresh save in place. Destruction runs
    // the other way round.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ScreenRig rig{{ElementSpec::Of<IngameUI>(Kind::Panel, "Ingame"),
                   ElementSpec::Of<PausePopup>(Kind::Popup, "Pause")}};
    IngameUI& hud = rig.Get<IngameUI>("Ingame");
    GameManager* gm = nullptr;
    engine::GameObject* waveBar = nullptr;

    explicit HudRig(int islandSpawnCount = 6) {
        auto& e = rig.e;
        gm = &e.CreateGameObject("GameManager").AddComponent<GameManager>();
        // Has to be set before Open, which lays out the markers from this count.
        gm->islandSpawnCount = islandSpawnCount;
        auto& track = e.CreateGameObjectWith<engine::RectTransform>("Track", &hud.transform());
        auto& trackRect = static_cast<engine::RectTransform&>(track.transform());
        trackRect.set_sizeDelta({60, 1200});
        hud.islandTrackRect = &trackRect;
        hud.islandSlider = &track.AddComponent<engine::Slider>();
        hud.islandMarkerBlueprint = Marker("IslandMarker");
        hud.rewardMarkerBlueprint = Marker("RewardMarker");
        // The bar gets no CanvasGroup here. Tests that want one on the bar add it before Open, and
        // the opening test relies on there being none.
        waveBar = &e.CreateGameObjectWith<engine::RectTransform>("WaveBar", &hud.transform());
        auto& fill = e.CreateGameObjectWith<engine::RectTransform>("Fill", &waveBar->transform());
        hud.waveBarFill = &fill.AddComponent<engine::Image>();
        auto& icon = e.CreateGameObjectWith<engine::RectTransform>("GodIcon", &hud.transform());
        hud.playerGodIcon = &icon.AddComponent<engine::Image>();
    }
    void Open() { CanvasController::Open(CanvasController::Panels::Ingame); }
    // One flag per marker from the bottom of the track to the top, the reward included; true where
    // the picture has exactly the locked colour.
    std::vector<bool> Locked() const {
        std::vector<bool> out;
        for (auto& m : hud.islandMarkers())
            out.push_back(m.image->color == hud.lockedRewardColor);
        return out;
    }
};

} // namespace

TEST(IngameUI, TheTrackHasOneMarkerPerIslandPlusTheRewardOnTop) {
    struct Case {
        int islandSpawnCount;
        int markers;
    };
    // The track has at least one island, so a count of 0 gives the same two markers as a count of
    // 1: one island and the reward. Six islands give 6 + 1 = 7.
    for (const Case c : {Case{0, 2}, Case{1, 2}, Case{6, 7}}) {
        SCOPED_TRACE(c.islandSpawnCount);
        HudRig h(c.islandSpawnCount);
        h.Open();
        const auto& markers = h.hud.islandMarkers();
        ASSERT_EQ(static_cast<int>(markers.size()), c.markers);
        EXPECT_FLOAT_EQ(markers.front().root->anchorMin().y, 0);
        EXPECT_FLOAT_EQ(markers.back().root->anchorMax().y, 1);
        EXPECT_EQ(markers.back().root->gameObject().name(), "RewardMarker");
        EXPECT_EQ(markers.front().root->gameObject().name(), "IslandMarker");
        // The size comes from the picture inside the marker, since the template gives the root
        // none.
        EXPECT_FLOAT_EQ(markers.front().size.x, 40);
        // Slider values are marker indexes: seven markers run from 0 to 6, so an island index can
        // be used as the value directly.
        EXPECT_FLOAT_EQ(h.hud.islandSlider->maxValue(), static_cast<float>(c.markers - 1));
    }
}

TEST(IngameUI, TheSliderStartsAtTheSavedIslandClampedToTheTrack) {
    struct Case {
        int saved;
        float slider;
        std::vector<bool> locked;
    };
    // Two islands and the reward make indexes 0 to 2. Markers up to the slider's value are
    // unlocked, those above it locked: a saved 1 frees the first two, and a saved 9 is clamped to
    // 2 and frees them all.
    const Case cases[] = {
        {0, 0, {false, true, true}},
        {1, 1, {false, false, true}},
        {9, 2, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        HudRig h(2);
        GameData::set_CurrentIslandIndex(c.saved);
        h.Open();
        EXPECT_FLOAT_EQ(h.hud.islandSlider->value(), c.slider);
        EXPECT_EQ(h.Locked(), c.locked);
    }
}

TEST(IngameUI, ReopeningRebuildsTheMarkers) {
    HudRig h(2);
    h.Open();
    h.Open();
    // Gives the removals made by the second opening a frame to take effect before the children are
    // counted.
    h.rig.e.RunFrames(1);
    EXPECT_EQ(h.hud.islandMarkers().size(), 3u);
    // Counts the objects under the track, not just the panel's list: markers left over from the
    // first opening would make it 6.
    EXPECT_EQ(h.hud.islandTrackRect->childCount(), 3);
}

TEST(IngameUI, AdvancingSavesTheIslandAndSlidesThePlayerUp) {
    HudRig h(6);
    GameData::set_CurrentIslandIndex(0);
    h.Open();
    h.hud.IncreaseIslandLevel();
    // The save and the panel's index change at once, with no frame run; only the slider takes time
    // to follow.
    EXPECT_EQ(GameData::CurrentIslandIndex(), 1);
    EXPECT_EQ(h.hud.currentIslandIdx(), 1);
    h.rig.e.RunSeconds(0.3f);
    // Caught 0.3 s into the glide, so a slider that jumped straight to 1 would fail here. By 0.8 s
    // it has to have arrived.
    const float midway = h.hud.islandSlider->value();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    h.rig.e.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(h.hud.islandSlider->value(), 1);
    EXPECT_FALSE(h.Locked()[1]);
    EXPECT_TRUE(h.Locked()[2]);
}

TEST(IngameUI, TheWaveBarPromptsForAChoiceAndNamesTheDestinationOnceTheArmySetsOff) {
    HudRig h(6);
    auto& text = h.waveBar->AddComponent<engine::Text>();
    // Wired before Open, like the other parts; HudRig itself leaves the bar without a text.
    h.hud.waveBarText = &text;
    GameData::set_CurrentIslandIndex(0);
    h.Open();
    h.hud.ShowWaveBar();
    EXPECT_EQ(text.text(), "CHOOSE YOUR NEXT ISLAND");
    h.hud.IncreaseIslandLevel();
    // The number is the index after the step, 0 + 1, and the total is the controller's island
    // count, not the marker count of 7.
    EXPECT_EQ(text.text(), "ISLAND 1 OF 6: TO BATTLE!");
    h.hud.ShowWaveBar();
    h.hud.IncreaseIslandLevel();
    EXPECT_EQ(text.text(), "ISLAND 2 OF 6: TO BATTLE!");
}

TEST(IngameUI, OpeningResetsTheTimeScaleAndHidesTheWaveBar) {
    HudRig h;
    // Stands for a level left while paused, with a fixed step that is not the normal one. Opening
    // has to put both back, or the new level would start frozen.
    h.rig.e.time().set_timeScale(0);
    h.rig.e.time().set_fixedDeltaTime(0.04f);
    h.Open();
    EXPECT_FLOAT_EQ(h.rig.e.time().timeScale(), 1);
    EXPECT_FLOAT_EQ(h.rig.e.time().fixedDeltaTime(), 0.02f);
    ASSERT_TRUE(h.hud.waveBarCanvas);
    EXPECT_EQ(&h.hud.waveBarCanvas->gameObject(), &h.hud.waveBarFill->gameObject())
        << "without a group above the fill, one is added to it";
    EXPECT_FLOAT_EQ(h.hud.waveBarCanvas->alpha, 0);
}

// The speed button's label, as the player reads it.
struct SpeedRig : HudRig {
    engine::Text* label = nullptr;
    // Runs after HudRig's constructor, so the panel is already there to hang the label on, and
    // before Open, which writes the label.
    SpeedRig() {
        auto& go = rig.e.CreateGameObjectWith<engine::RectTransform>("SpeedButton", &hud.transform());
        label = &go.AddComponent<engine::Text>();
        hud.speedText = label;
    }
};

TEST(IngameUI, TheSpeedButtonCyclesOneTwoFourAndKeepsTheChoice) {
    SpeedRig h;
    h.Open();
    EXPECT_EQ(h.label->text(), "1\u00d7");
    // Speed is the number of engine frames run for each one shown, not a time scale. That is why
    // the time scale and the fixed step below stay the same at every speed.
    EXPECT_EQ(h.rig.e.framesPerShownFrame(), 1);
    // Paused by a popup: the speed changes, the frozen time stays frozen.
    h.rig.e.time().set_timeScale(0);
    // Starting from 1, the third press wraps from 4 back to 1, and the fourth shows that the cycle
    // goes on from there.
    const std::pair<int, const char*> steps[] = {
        {2, "2\u00d7"}, {4, "4\u00d7"}, {1, "1\u00d7"}, {2, "2\u00d7"}};
    for (auto [speed, label] : steps) {
        h.hud.CycleSpeed();
        EXPECT_EQ(h.label->text(), label);
        EXPECT_EQ(h.rig.e.framesPerShownFrame(), speed);
        // The default of 0 is not a speed in the list, so a value that was never written fails the
        // check.
        EXPECT_EQ(h.store.GetInt("PlayerData:gameSpeed", 0), speed) << "saved at once";
        EXPECT_FLOAT_EQ(h.rig.e.time().timeScale(), 0);
        EXPECT_FLOAT_EQ(h.rig.e.time().fixedDeltaTime(), 0.02f);
    }
}

TEST(IngameUI, ALevelStartsAtTheSavedSpeedAndTheMenusAtOne) {
    struct Case {
        int saved;
        int applied;
    };
    // A damaged saved speed plays at 1x.
    for (const Case c : {Case{4, 4}, Case{2, 2}, Case{3, 1}, Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.saved);
        SpeedRig h;
        // Written straight into the store, because SetSpeed would refuse the damaged values. Open
        // then plays 3, 0 and -4 at 1 but leaves the stored number alone.
        h.store.SetInt("PlayerData:gameSpeed", c.saved);
        h.Open();
        EXPECT_EQ(h.rig.e.framesPerShownFrame(), c.applied);
        EXPECT_EQ(h.label->text(), std::to_string(c.applied) + "\u00d7");
        h.hud.HideForResult();
        EXPECT_EQ(h.rig.e.framesPerShownFrame(), 1) << "the result popup plays at the normal speed";
        // Has to be checked before the SetSpeed below, which saves the speed it is given.
        EXPECT_EQ(h.store.GetInt("PlayerData:gameSpeed", 0), c.saved) << "and the choice stays saved";
        // Brings the level's speed back after HideForResult dropped it to 1, so that switching the
        // panel off has something to reset.
        h.hud.SetSpeed(c.applied);
        h.hud.gameObject().SetActive(false);
        EXPECT_EQ(h.rig.e.framesPerShownFrame(), 1) << "the menus run at the normal speed";
    }
}

TEST(IngameUI, ASpeedOtherThanOneTwoOrFourIsLoggedAndIgnored) {
    SpeedRig h;
    h.Open();
    // Starts from 4 so that a refused value falling back to 1 would be noticed, not only one that
    // was accepted.
    h.hud.SetSpeed(4);
    for (int bad : {0, 3, 8, -1}) {
        SCOPED_TRACE(bad);
        // A new capture for each value, so every bad speed has to log its own warning.
        engine::LogCapture log;
        h.hud.SetSpeed(bad);
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning, "Speed " + std::to_string(bad) + " is not one of"));
        EXPECT_EQ(h.rig.e.framesPerShownFrame(), 4);
        EXPECT_EQ(h.store.GetInt("PlayerData:gameSpeed", 0), 4);
    }
}

TEST(IngameUI, TheWaveBarFadesItsParticlesInAndStopsThemWhenHidden) {
    HudRig h;
    auto& groupGo = *h.waveBar;
    h.hud.waveBarCanvas = &groupGo.AddComponent<engine::CanvasGroup>();
    auto& fxGo = h.rig.e.CreateGameObject("Sparkles", &groupGo.transform());
    auto& fx = fxGo.AddComponent<engine::ParticleEffect>();
    // A looping effect does not run out by itself, so the empty count at the end must come from
    // hiding the bar.
    fx.loop = true;
    fx.rateOverTime = 10;
    // Starts switched off, so that ShowWaveBar has to activate it.
    fxGo.SetActive(false);
    h.Open();
    h.rig.e.RunSeconds(0.5f);

    h.hud.ShowWaveBar();
    EXPECT_TRUE(fxGo.activeSelf());
    EXPECT_TRUE(fx.isPlaying());
    h.rig.e.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(h.hud.waveBarCanvas->alpha, 1);
    EXPECT_FLOAT_EQ(h.hud.ParticleFadeOf(groupGo), 1);

    h.hud.HideWaveBar();
    h.rig.e.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(h.hud.waveBarCanvas->alpha, 0);
    EXPECT_FLOAT_EQ(h.hud.ParticleFadeOf(groupGo), 0);
    // Once the fade is over the effect's object is switched off as well, with no particles left
    // behind.
    EXPECT_FALSE(fxGo.activeSelf());
    EXPECT_EQ(fx.particleCount(), 0);
}

TEST(IngameUI, AHideRightAfterAShowEndsHidden) {
    HudRig h;
    h.hud.waveBarCanvas = &h.waveBar->AddComponent<engine::CanvasGroup>();
    h.Open();
    h.hud.ShowWaveBar();
    // Two frames in, the show's fade has barely begun when the hide arrives. If that fade kept
    // running it would bring the bar back to full alpha within the 0.6 s that follow.
    h.rig.e.RunFrames(2);
    h.hud.HideWaveBar();
    h.rig.e.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(h.hud.waveBarCanvas->alpha, 0);
}

TEST(IngameUI, TheGodIconShowsTheSelectedGodOrTheFallback) {
    HudRig h;
    h.hud.godIconTable = {{Enums::GodType::GodOfWar, SpriteNamed("war")},
                          {Enums::GodType::GodOfMagic, SpriteNamed("magic")}};
    GameData::UnlockGod(Enums::GodType::GodOfMagic);
    GameData::set_CurrentSelectedGod(Enums::GodType::GodOfMagic);
    h.hud.RefreshPlayerGodIcon();
    EXPECT_EQ(h.hud.playerGodIcon->sprite->name, "magic");
    EXPECT_TRUE(h.hud.playerGodIcon->enabled());
    GameData::UnlockGod(Enums::GodType::GodOfBlood);
    GameData::set_CurrentSelectedGod(Enums::GodType::GodOfBlood);
    // This god has no entry and the fallback is still unset, so the icon is switched off instead
    // of keeping the previous god's picture.
    h.hud.RefreshPlayerGodIcon();
    EXPECT_FALSE(h.hud.playerGodIcon->enabled()) << "no entry and no fallback";
    h.hud.fallbackGodIcon = SpriteNamed("unknown");
    h.hud.RefreshPlayerGodIcon();
    EXPECT_EQ(h.hud.playerGodIcon->sprite->name, "unknown");
}

TEST(IngameUI, ThePauseButtonOpensThePausePopup) {
    HudRig h;
    h.Open();
    h.hud.PauseGame();
    EXPECT_TRUE(h.rig.IsOpen("Pause"));
    EXPECT_FLOAT_EQ(h.rig.e.time().timeScale(), 0);
}

TEST(CombatStatusBar, TheTargetIsThePlayersShareOfTheLiving) {
    struct Case {
        int player, enemy;
        float share;
    };
    // The share is player / (player + enemy): 3 / (3 + 1) = 0.75. With nobody alive the sum is 0,
    // and the answer is 0 instead of a division by zero.
    for (const Case c : {Case{3, 1, 0.75f}, Case{0, 0, 0}, Case{0, 4, 0}, Case{5, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.player << " v " << c.enemy);
        EXPECT_FLOAT_EQ(CombatStatusBar::TargetShare(c.player, c.enemy), c.share);
    }
}

namespace {

// A status bar with its parts wired by hand. The bar asks censusSource for the head count: it gets
// a copy of census while fighting is true and nothing otherwise, so a test steers it by changing
// those two fields.
struct BarRig {
    engine::Engine e;
    CombatStatusBar* bar = nullptr;
    screen_links::IslandCensus census;
    bool fighting = true;

    BarRig() {
        engine::Engine::BuildScope scope(e);
        auto& go = e.CreateGameObjectWith<engine::RectTransform>("CombatStatusBar");
        bar = &go.AddComponent<CombatStatusBar>();
        auto& fill = e.CreateGameObjectWith<engine::RectTransform>("Fill", &go.transform());
        // The expected positions rest on this width: with a share f, the edge of the green lies (f
        // - 0.5) * 800 units from the centre.
        static_cast<engine::RectTransform&>(fill.transform()).set_sizeDelta({800, 40});
        bar->greenFill = &fill.AddComponent<engine::Image>();
        bar->greenFill->fillAmount = 0.5f;
        auto text = [&](const char* name) {
            return &e.CreateGameObjectWith<engine::RectTransform>(name, &go.transform())
                        .AddComponent<engine::Text>();
        };
        bar->playerText = text("PlayerCount");
        bar->enemyText = text("EnemyCount");
        bar->iconRect = static_cast<engine::RectTransform*>(
            &e.CreateGameObjectWith<engine::RectTransform>("Icon", &go.transform()).transform());
        bar->playerGodImage = &e.CreateGameObjectWith<engine::RectTransform>("PlayerHead", &go.transform())
                                   .AddComponent<engine::Image>();
        bar->enemyGodImage = &e.CreateGameObjectWith<engine::RectTransform>("EnemyHead", &go.transform())
                                  .AddComponent<engine::Image>();
        bar->censusSource = [this]() -> std::optional<screen_links::IslandCensus> {
            if (!fighting) return std::nullopt;
            return census;
        };
    }
    // The cast holds only for objects created with a RectTransform, as those built in BarRig are.
    float X(engine::Component* c) {
        return static_cast<engine::RectTransform&>(c->transform()).anchoredPosition().x;
    }
};

} // namespace

TEST(CombatStatusBar, TheFillLeansTowardsTheStrongerSideAndTheTextsFollowItsEdge) {
    BarRig b;
    EXPECT_FLOAT_EQ(b.bar->transform().localScale().x, 0) << "starts hidden";
    b.census.player = 3;
    b.census.enemy = 1;
    b.e.RunSeconds(3);
    EXPECT_NEAR(b.bar->greenFill->fillAmount, 0.75f, 1e-3f);
    // (0.75 - 0.5) * 800 = 200 for the icon on the edge. The green runs from -400 to 200 and the
    // rest from 200 to 400, and each text stands in the middle of its side: -100 and 300.
    EXPECT_NEAR(b.X(b.bar->iconRect.get()), 200, 1);
    EXPECT_NEAR(b.X(b.bar->playerText.get()), -100, 1);
    EXPECT_NEAR(b.X(b.bar->enemyText.get()), 300, 1);
    EXPECT_EQ(b.bar->playerText->text(), "3");
    EXPECT_EQ(b.bar->enemyText->text(), "1");

    // Between fights the bar stands still.
    b.fighting = false;
    // Would pull the share down to 0 of 1 if the bar still read the census.
    b.census.player = 0;
    b.e.RunSeconds(1);
    EXPECT_NEAR(b.bar->greenFill->fillAmount, 0.75f, 1e-3f);
}

TEST(CombatStatusBar, ShowsAndHidesOnRealTime) {
    BarRig b;
    // With game time frozen, the bar can only move if its animation runs on unscaled time.
    b.e.time().set_timeScale(0);
    b.bar->Show();
    b.e.RunSeconds(0.5f);
    EXPECT_NEAR(b.bar->transform().localScale().x, 1, 1e-4f);
    EXPECT_FLOAT_EQ(b.bar->GetComponent<engine::CanvasGroup>()->alpha, 1);
    b.bar->Hide();
    b.e.RunSeconds(0.5f);
    EXPECT_NEAR(b.bar->transform().localScale().x, 0, 1e-4f);
    EXPECT_FLOAT_EQ(b.bar->GetComponent<engine::CanvasGroup>()->alpha, 0);
    // Hiding works through scale and alpha; the object itself stays active.
    EXPECT_TRUE(b.bar->gameObject().activeSelf());
}

TEST(CombatStatusBar, HeadsShowTheGodsOnTheIsland) {
    BarRig b;
    b.bar->godHeadTable = {{Enums::GodType::GodOfWar, SpriteNamed("war_head")}};
    b.bar->fallbackHead = SpriteNamed("unknown_head");
    b.census.playerGod = Enums::GodType::GodOfWar;
    b.census.enemyGod = Enums::GodType::GodOfShadows;
    // No frame is run before the checks, so Show itself has to set the heads.
    b.bar->Show();
    EXPECT_EQ(b.bar->playerGodImage->sprite->name, "war_head");
    EXPECT_EQ(b.bar->enemyGodImage->sprite->name, "unknown_head");
    EXPECT_TRUE(b.bar->enemyGodImage->enabled());
    // No god at all differs from a god missing in the table: the image is switched off although a
    // fallback is set.
    b.census.enemyGod.reset();
    b.bar->Show();
    EXPECT_FALSE(b.bar->enemyGodImage->enabled());
}
