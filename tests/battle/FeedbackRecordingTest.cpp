/*
 * Drives the shake, flash and sound helpers in a bare engine, without a battle, and reads back
 * what each one recorded or changed: haptic counts, the renderer's material, the list of sound
 * requests. Each test builds its own engine before it touches them.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "feedback/CameraWatch.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SimpleFlash.h"
#include "game/feedback/SoundManager.h"

#include <gtest/gtest.h>

namespace {

// Records what it is asked to play instead of vibrating.
class CountingHaptics : public HapticsService {
  public:
    // The count stays with the caller, since the service itself is handed over to Haptics.
    explicit CountingHaptics(int& count) : count_(count) {}
    void Play(HapticPreset) override { ++count_; }

  private:
    int& count_;
};

TEST(FeedbackRecording, TheExplicitShakePlaysALightHapticFirstTheDefaultOneNone) {
    engine::Engine e;
    int played = 0;
    Haptics::Instance()->SetService(std::make_unique<CountingHaptics>(played));
    engine::LogCapture log;
    // No camera yet: the explicit shake still plays its haptic, then gives up with the error.
    FeedbackManager::CameraShake2D(0.25f, 0.2f, 3);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(Haptics::Instance()->CountOf(HapticPreset::LightImpact), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "No main camera in scene, please specify the camera you would like to shake"),
              1);
    EXPECT_EQ(e.Find("CameraShakeParent"), nullptr);
    // With a camera the default shake does build its parent object, while the haptic count stays
    // at 1.
    AddMainCamera(e);
    FeedbackManager::CameraShake2D();
    EXPECT_EQ(played, 1);
    EXPECT_NE(e.Find("CameraShakeParent"), nullptr);
}

TEST(FeedbackRecording, AFlashWearsTheFlashMaterialForItsDuration) {
    engine::Engine e;
    auto& go = e.CreateGameObject("body");
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    auto& flash = go.AddComponent<SimpleFlash>();
    flash.flashMaterial = std::make_shared<engine::Material>(engine::Material{"Flash", {}, {}});
    // Two separate materials, so that comparing pointers tells which one is worn.
    flash.originalMaterial = std::make_shared<engine::Material>();
    flash.Flash(0.125f, &r);
    EXPECT_EQ(r.material, flash.flashMaterial);
    // 0.1 s is still short of the 0.125 s asked for; the second run reaches 0.2 s and is past it.
    e.RunSeconds(0.1f);
    EXPECT_EQ(r.material, flash.flashMaterial);
    e.RunSeconds(0.1f);
    EXPECT_EQ(r.material, flash.originalMaterial);
}

TEST(FeedbackRecording, SoundsAreCountedByName) {
    engine::Engine e;
    SoundManager::PlaySound("UnitDie");
    SoundManager::PlaySound("UnitDie");
    SoundManager::PlayMusic("InGameBG");
    EXPECT_EQ(SoundManager::Instance()->CountOf("UnitDie"), 2);
    // Music goes into the same list as the effects, newest last, told apart by its flag.
    EXPECT_TRUE(SoundManager::Instance()->requests().items().back().music);
}

} // namespace
