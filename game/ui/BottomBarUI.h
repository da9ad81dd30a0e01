#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/Event.h"
#include "game/data/PersistentData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/UI_Overlay.h"

#include <functional>
#include <optional>
#include <string>

// One button of the bottom bar, with its badge and its three looks.
class BottomBarButton : public engine::Component {
  public:
    enum class ButtonState { Locked = 0, Selected = 1, Unselected = 2 };

    engine::Ref<engine::GameObject> notification;
    ButtonState btnState = ButtonState::Unselected;

    // The button's animator, looked up on first use.
    engine::Animator* anim();
    // With `force` the look is set at once, otherwise through its transition.
    void SetSelected(bool force = false);
    void SetUnselected(bool force = false);
    void SetLocked(bool force = false);
    void ResetTriggers();

  private:
    void Apply(ButtonState state, const char* look, bool force);
    engine::Ref<engine::Animator> _anim;
};

// The navigation bar over the menus: switches between the main menu, the armory and the
// talent cards; keeps the set of unlocked buttons in the save; hints when the others unlock.
class BottomBarUI : public UI_Overlay {
  public:
    enum class Buttons { Level = 0, ArmoryMenu = 1, Skills = 2, Upgrades = 3, TrophyRoad = 4 };
    // The coins of a first talent card pull, which the talent cards step waits for.
    static constexpr int kFirstPullCoins = 300;

    engine::Ref<BottomBarButton> levelBtn;
    engine::Ref<BottomBarButton> armoryMenuBtn;
    engine::Ref<BottomBarButton> skillsBtn;
    engine::Ref<BottomBarButton> upgradesBtn;
    engine::Ref<BottomBarButton> trophyRoadBtn;
    bool firstEnable = true;
    // The hint with its "Show" state.
    engine::Ref<engine::Animator> unlockAtLevelNotification;
    engine::Ref<engine::Text> unlockAtLevelNotificationText;
    // Whether a talent card can be drawn now: the talent cards screen answers, set by the scene.
    std::function<bool()> talentCardCanBeUpgraded;

    // The saved unlocked buttons (by value).
    static IntListData& unlockedButtons();

    void OnEnable() override;
    void OnDisable() override;

    // Bound to the five buttons.
    void ClickedLevel();
    void ClickedArmoryMenu();
    void ClickedSkills();
    void ClickedUpgrades();
    void ClickedTrophyRoad();
    void ClickDailyMissions() {}

    // Selects one of the three main buttons and unselects the other two.
    void SetSelectedButton(Buttons btn);
    // Leaves the three main buttons unselected (the tutorial's pointer does the rest).
    void SetOnlyButtonActive(Buttons btn);
    void LevelledUp();
    void TryUnlockButton(BottomBarButton* btn, Buttons type);
    bool CanLevelUp() const;
    bool CanUnlockButton(const BottomBarButton* btn, Buttons type) const;
    // Upgrades has no screen in the game; the trophy road opens from its unlock level on.
    static bool IsButtonLocked(Buttons type) {
        return type == Buttons::Upgrades || (type == Buttons::TrophyRoad && !HasReachedUnlockLevel(type));
    }
    // Whether the player has reached the level a button unlocks at.
    static bool HasReachedUnlockLevel(Buttons type);
    static int GetUnlockLevel(Buttons type);
    void ShowUnlocksAtLevel(float x, Buttons type);
    void ShowUnlocksAtLevel(float x, const std::string& text);
    // What the bubble says for a button without a screen.
    static constexpr const char* kNoScreenText = "Not available";
    void GiveRewards(const std::function<void()>& onDone) {
        if (onDone) onDone();
    }
    void SetAllButtonsActive(bool) {}
    void DisableInteract(BottomBarButton*, bool) {}

    static const char* ButtonName(Buttons type);
    BottomBarButton* ButtonFor(Buttons type) const;

  private:
    static bool IsUnlocked(Buttons type);
    // Opens a panel when the game has it; otherwise the bubble over the button says so.
    bool OpenPanelOrSay(CanvasController::Panels panel, BottomBarButton* btn);
    // Saves the buttons whose unlock level the player has reached.
    void UnlockReachedButtons();
    static engine::Routine HideHint(engine::Ref<BottomBarUI> self, float seconds);
    engine::RoutineHandle hideHintCo;
    void SetNotification(BottomBarButton* btn, Buttons type);
    void UpdateBadges();
    std::optional<Event<>::Id> _valueChanged;
};
