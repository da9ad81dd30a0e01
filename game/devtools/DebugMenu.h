#pragma once
#include "game/devtools/DebugMenuBase.h"

// The game's debug menu: whether it hides itself when collapsed, whether the whole interface
// hides with it, and one field per currency that edits the player's saved amount. The H key
// shows or hides the banners canvas.
class DebugMenu : public DebugMenuBase {
  public:
    engine::Ref<DebugButton> toggleHideMenu, toggleHideAllUI;
    bool allUIHidden = false;
    // The whole interface's opacity control (optional).
    engine::Ref<engine::CanvasGroup> allUIGroup;
    // Spare slots.
    engine::Ref<DebugButton> qualityLevel, superDmg;

    static constexpr const char* kBannersName = "QuorBannersCanvas";

    void Awake() override;
    void Update() override;
    void ClickedToggleActive() override;

  protected:
    void CreateAllInputs() override;

  private:
    void RefreshTitles();
};
