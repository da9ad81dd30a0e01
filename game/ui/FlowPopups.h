#pragma once
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/SettingToggle.h"
#include "game/ui/UI_Popup.h"

#include <vector>

// Pauses the battle: resume, go home (no report, the level stays selected) or mute.
class PausePopup : public UI_Popup {
  public:
    // Follows the saved sound switch: true while sound effects are off.
    bool isMuted = false;
    // The question asked before the level is left ("Leave the level?"); without it the home
    // button leaves at once.
    engine::Ref<engine::GameObject> leaveQuestion;
    // The speaker: the same saved switch as the settings popup's sound switch.
    engine::Ref<SettingToggle> soundToggle;

    void OnEnable() override;
    void OnDisable() override;
    // Bound to the resume button.
    void Resume();
    // Bound to the home button: asks whether to leave the level.
    void GoHome();
    // Bound to the question's leave button: closes, then returns home.
    void ConfirmLeave();
    // Bound to the question's stay button: back to the pause popup.
    void StayInLevel();
    // Whether the leave question is showing.
    bool IsAskingToLeave() const;
    // Bound to the speaker: flips the saved sound switch (the settings popup shows the same).
    void MuteSound();
};

// The settings dialog: the sound and music switches.
class SettingsPopup : public UI_Popup {
  public:
    // Bound to the close button.
    void CloseSettings();
    // Bound to the statistics button: the statistics popup in place of this one.
    void OpenStats();
};

// A short banner that closes itself after `timer` seconds of real time.
class LevelStartPopup : public UI_Popup {
  public:
    float timer = 1;

    void OnEnable() override;

  private:
    static engine::Routine CloseAfter(engine::Ref<LevelStartPopup> self, float seconds);
};

// Announces a boss fight with the boss's picture and name.
class FightBossPopup : public UI_Popup {
  public:
    engine::Ref<engine::Image> bossImage;
    engine::Ref<engine::Image> bossBG;
    engine::Ref<engine::Text> bossName;
    // Designer-set, at least two each: entry 0 for the first level, entry 1 after it.
    std::vector<engine::SpritePtr> bossSprites;
    std::vector<engine::SpritePtr> bossBGSprites;

    void OnEnable() override;
    // Bound to the fight button.
    void FightBoss() { Close(); }
};
