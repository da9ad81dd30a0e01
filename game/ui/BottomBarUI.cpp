/*
 * Keeps the bottom bar's buttons, badges and hint bubble in step with the unlock list and the open
 * screen. Enabling the bar sets the button looks from that list and subscribes to player data
 * changes, which refresh the badges. A tap that reaches a screen opens its panel first and then
 * moves the selection; a tap that cannot shows the bubble instead. Badges depend on a button's
 * current state, so they are refreshed after the looks change.
 */
#include "game/ui/BottomBarUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PlayerData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/ScreenLinks.h"

#include <algorithm>

namespace {
// Canvas units kept free between the bubble and the screen's edge.
constexpr float kHintMargin = 12;
// How long the bubble stays when its animator gives no length.
constexpr float kHintFallbackSeconds = 2;
} // namespace

// ---- one button ---------------------------------------------------------------------------

engine::Animator* BottomBarButton::anim() {
    // Looked up on first use and kept; while none is found, later calls look again.
    if (!_anim) _anim = GetComponent<engine::Animator>();
    return _anim.get();
}

// Clears requests still pending, so an older trigger cannot pull the button into a look that has
// since been replaced.
void BottomBarButton::ResetTriggers() {
    if (auto* a = anim())
        for (const char* t : {"Selected", "Normal", "Disabled"})
            a->ResetTrigger(t);
}

// The look string names both an animator state and a trigger, so the controller needs the two
// under the same name. With force the state is played directly, as OnEnable does; otherwise the
// trigger asks for a transition. btnState is set even without an animator, because badges and
// unlocking read it.
void BottomBarButton::Apply(ButtonState state, const char* look, bool force) {
    ResetTriggers();
    btnState = state;
    if (auto* a = anim()) {
        if (force)
            a->Play(look, 1.0f);
        else
            a->SetTrigger(look);
    }
}

void BottomBarButton::SetSelected(bool force) {
    Apply(ButtonState::Selected, "Selected", force);
    // Selecting hides the badge at once. The other two looks leave it alone, so callers that need
    // it updated follow with SetNotification.
    if (notification) notification->SetActive(false);
}

void BottomBarButton::SetUnselected(bool force) {
    Apply(ButtonState::Unselected, "Normal", force);
}

void BottomBarButton::SetLocked(bool force) {
    Apply(ButtonState::Locked, "Disabled", force);
}

// ---- the bar ------------------------------------------------------------------------------

IntListData& BottomBarUI::unlockedButtons() {
    // Built on the first call and shared from then on. By default Level, Skills and ArmoryMenu are
    // unlocked, while Upgrades and TrophyRoad are not. The entries are the enum's integer values,
    // so renumbering Buttons would change what an existing list means.
    static IntListData data{"BottomBar:UnlockedButtons",
                            {static_cast<int>(Buttons::Level), static_cast<int>(Buttons::Skills),
                             static_cast<int>(Buttons::ArmoryMenu)},
                            PlayerData::OnValueChangedGeneric<std::vector<int>>};
    return data;
}

const char* BottomBarUI::ButtonName(Buttons type) {
    switch (type) {
    case Buttons::Level:
        return "Level";
    case Buttons::ArmoryMenu:
        return "ArmoryMenu";
    case Buttons::Skills:
        return "Skills";
    case Buttons::Upgrades:
        return "Upgrades";
    case Buttons::TrophyRoad:
        return "TrophyRoad";
    }
    return "Level";
}

// Levels here count from 1. Level itself falls to the default 0, so it passes any check against a
// reached level.
int BottomBarUI::GetUnlockLevel(Buttons type) {
    switch (type) {
    case Buttons::ArmoryMenu:
        return 7;
    case Buttons::Skills:
        return 2;
    case Buttons::Upgrades:
        return 3;
    case Buttons::TrophyRoad:
        return 5;
    default:
        return 0;
    }
}

// Gives null for a button that is not wired up; callers test for it.
BottomBarButton* BottomBarUI::ButtonFor(Buttons type) const {
    switch (type) {
    case Buttons::Level:
        return levelBtn.get();
    case Buttons::ArmoryMenu:
        return armoryMenuBtn.get();
    case Buttons::Skills:
        return skillsBtn.get();
    case Buttons::Upgrades:
        return upgradesBtn.get();
    case Buttons::TrophyRoad:
        return trophyRoadBtn.get();
    }
    return nullptr;
}

// Asks the list, not the button's btnState, so it works without a bar in the scene.
bool BottomBarUI::IsUnlocked(Buttons type) {
    const auto& list = unlockedButtons().value();
    return std::ranges::find(list, static_cast<int>(type)) != list.end();
}

bool BottomBarUI::HasReachedUnlockLevel(Buttons type) {
    // The stored index counts from 0: for the trophy road's level 5, index 4 gives 5 >= 5 and
    // passes, while index 3 gives 4 and fails.
    return PlayerData::Levels::SelectedLevelIdx().value() + 1 >= GetUnlockLevel(type);
}

// Does nothing once the trophy road is in the list, so repeated calls add no duplicate.
void BottomBarUI::UnlockReachedButtons() {
    // The trophy road has a screen: it unlocks at the level its bubble names.
    if (IsUnlocked(Buttons::TrophyRoad) || !HasReachedUnlockLevel(Buttons::TrophyRoad)) return;
    engine::Log::Info(std::string("Unlocking ") + ButtonName(Buttons::TrophyRoad));
    // A copy is edited and handed to set_value, so the change goes through the setter instead of
    // altering the list in place.
    auto list = unlockedButtons().value();
    list.push_back(static_cast<int>(Buttons::TrophyRoad));
    unlockedButtons().set_value(list);
}

// Returns true only when the panel was found and asked to open. Callers stop on false, which
// leaves the selection on the screen that is still showing.
bool BottomBarUI::OpenPanelOrSay(CanvasController::Panels panel, BottomBarButton* btn) {
    const std::string name = CanvasController::NameOf(panel);
    auto* c = CanvasController::HasInstance() ? CanvasController::Instance() : nullptr;
    if (c && CanvasController::Find(c->panels, name)) {
        CanvasController::Open(panel);
        return true;
    }
    // Better a bubble that says so than a menu closed onto the empty sea.
    engine::Log::Warning("No panel with name: " + name + "; the button says it is not available");
    if (btn) ShowUnlocksAtLevel(btn->transform().position().x, kNoScreenText);
    return false;
}

void BottomBarUI::OnEnable() {
    UI_Overlay::OnEnable();
    // Must come before the loop below, which reads the list: a trophy road unlocked just now then
    // shows as unselected instead of locked.
    UnlockReachedButtons();
    if (levelBtn) levelBtn->SetSelected(true);
    for (Buttons b : {Buttons::ArmoryMenu, Buttons::Skills, Buttons::Upgrades, Buttons::TrophyRoad}) {
        BottomBarButton* btn = ButtonFor(b);
        if (!btn) continue;
        if (IsUnlocked(b))
            btn->SetUnselected(true);
        else
            btn->SetLocked(true);
    }
    // Runs after the looks are set, because SetNotification reads btnState.
    for (Buttons b :
         {Buttons::Level, Buttons::ArmoryMenu, Buttons::Skills, Buttons::Upgrades, Buttons::TrophyRoad})
        SetNotification(ButtonFor(b), b);
    // The handle guards against subscribing twice. The callback holds a Ref and tests it, so a bar
    // that is gone is not touched.
    if (!_valueChanged) {
        engine::Ref<BottomBarUI> self(this);
        _valueChanged = PlayerData::OnValueChanged().Add([self] {
            if (self) self->UpdateBadges();
        });
    }
}

void BottomBarUI::OnDisable() {
    UI_Overlay::OnDisable();
    if (_valueChanged) PlayerData::OnValueChanged().Remove(*_valueChanged);
    // Clearing the handle lets the next OnEnable subscribe again.
    _valueChanged.reset();
}

void BottomBarUI::UpdateBadges() {
    for (Buttons b : {Buttons::Upgrades, Buttons::Skills, Buttons::ArmoryMenu, Buttons::TrophyRoad})
        SetNotification(ButtonFor(b), b);
}

void BottomBarUI::SetNotification(BottomBarButton* btn, Buttons type) {
    if (!btn || !btn->notification) return;
    // Only Skills can show a badge, and only while unselected, so neither a locked button nor the
    // open screen carries one. The callback is optional; without it the badge stays hidden. For
    // the other buttons this call just hides the badge.
    const bool show = type == Buttons::Skills && btn->btnState == BottomBarButton::ButtonState::Unselected &&
                      talentCardCanBeUpgraded && talentCardCanBeUpgraded();
    btn->notification->SetActive(show);
}

// Moves the selection without opening anything; the click handlers open the panel themselves.
// Upgrades keeps its look, and only its badge is refreshed.
void BottomBarUI::SetSelectedButton(Buttons btn) {
    for (Buttons b : {Buttons::Level, Buttons::ArmoryMenu, Buttons::Skills}) {
        BottomBarButton* button = ButtonFor(b);
        if (!button) continue;
        if (b == btn)
            button->SetSelected();
        else
            button->SetUnselected();
        SetNotification(button, b);
    }
    // The trophy road, once unlocked, is a screen like the other three.
    if (trophyRoadBtn && trophyRoadBtn->btnState != BottomBarButton::ButtonState::Locked) {
        if (btn == Buttons::TrophyRoad)
            trophyRoadBtn->SetSelected();
        else
            trophyRoadBtn->SetUnselected();
    }
    SetNotification(upgradesBtn.get(), Buttons::Upgrades);
    SetNotification(trophyRoadBtn.get(), Buttons::TrophyRoad);
}

void BottomBarUI::SetOnlyButtonActive(Buttons) {
    for (Buttons b : {Buttons::Level, Buttons::ArmoryMenu, Buttons::Skills}) {
        BottomBarButton* button = ButtonFor(b);
        if (!button) continue;
        button->SetUnselected();
        SetNotification(button, b);
    }
    SetNotification(upgradesBtn.get(), Buttons::Upgrades);
    SetNotification(trophyRoadBtn.get(), Buttons::TrophyRoad);
}

// BackKey calls this too, so Escape from a menu gives the same sound, selection and haptic as a
// tap.
void BottomBarUI::ClickedLevel() {
    screen_links::PlaySound("ButtonClick_pop");
    CanvasController::Open(CanvasController::Panels::Main);
    SetSelectedButton(Buttons::Level);
    screen_links::PlayHaptic(screen_links::Haptic::LightImpact);
}

void BottomBarUI::ClickedArmoryMenu() {
    screen_links::PlaySound("ButtonClick_pop");
    auto& shouldOpen = PlayerData::Tutorials::ShouldArmoryOpen();
    // The order of the tests matters: the tutorial step is hidden only when both flags hold, and
    // ShouldArmoryOpen is cleared only if the hiding reports success. Otherwise the flag stays set
    // for a later tap.
    if (shouldOpen.value() && PlayerData::Tutorials::IsFirstWin().value() &&
        screen_links::HideTutorialStep("OpenArmory"))
        shouldOpen.set_value(false);
    if (!OpenPanelOrSay(CanvasController::Panels::ArmoryMenu, armoryMenuBtn.get())) return;
    SetSelectedButton(Buttons::ArmoryMenu);
    screen_links::PlayHaptic(screen_links::Haptic::LightImpact);
}

void BottomBarUI::ClickedSkills() {
    screen_links::PlaySound("ButtonClick_pop");
    // The panel comes before the tutorial check here, so a failed opening leaves the tutorial step
    // and its flag untouched.
    if (!OpenPanelOrSay(CanvasController::Panels::TalentCards, skillsBtn.get())) return;
    SetSelectedButton(Buttons::Skills);
    auto& shouldOpen = PlayerData::Tutorials::ShouldCardsOpen();
    // With fewer than kFirstPullCoins coins the flag stays set and HideTutorialStep is not called.
    if (shouldOpen.value() &&
        PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) >= kFirstPullCoins &&
        screen_links::HideTutorialStep("OpenTalentCards"))
        shouldOpen.set_value(false);
    screen_links::PlayHaptic(screen_links::Haptic::LightImpact);
}

void BottomBarUI::ClickedUpgrades() {
    screen_links::PlaySound("ButtonClick_pop");
    // No level unlocks a screen the game does not have: the bubble says so.
    if (upgradesBtn) ShowUnlocksAtLevel(upgradesBtn->transform().position().x, kNoScreenText);
}

void BottomBarUI::ClickedTrophyRoad() {
    screen_links::PlaySound("ButtonClick_pop");
    // A locked road names its level in the bubble, "Unlocks lvl 5", and leaves the current panel
    // and selection as they are.
    if (IsButtonLocked(Buttons::TrophyRoad)) {
        if (trophyRoadBtn) ShowUnlocksAtLevel(trophyRoadBtn->transform().position().x, Buttons::TrophyRoad);
        return;
    }
    if (!OpenPanelOrSay(CanvasController::Panels::TrophyRoad, trophyRoadBtn.get())) return;
    SetSelectedButton(Buttons::TrophyRoad);
    screen_links::PlayHaptic(screen_links::Haptic::LightImpact);
}

void BottomBarUI::ShowUnlocksAtLevel(float x, Buttons type) {
    ShowUnlocksAtLevel(x, "Unlocks lvl " + std::to_string(GetUnlockLevel(type)));
}

// Takes x in world space, as the callers pass a button's position. That is written first and then
// corrected in anchored units, where the limits are known.
void BottomBarUI::ShowUnlocksAtLevel(float x, const std::string& text) {
    if (!unlockAtLevelNotification) return;
    auto& hint = unlockAtLevelNotification->gameObject();
    hint.SetActive(true);
    auto p = hint.transform().position();
    p.x = x;
    hint.transform().set_position(p);
    // Over the outer buttons the bubble slides in so that all of it stays on the screen.
    auto* rt = dynamic_cast<engine::RectTransform*>(&hint.transform());
    auto* barRt = dynamic_cast<engine::RectTransform*>(&transform());
    if (rt && barRt) {
        // The clamp is symmetric about anchored x = 0. A bar 1080 wide and a bubble 300 wide leave
        // (1080 - 300) / 2 - 12 = 378, so a bubble at 450 moves to 378. The floor of 0 keeps the
        // clamp's bounds in order when the bubble is wider than the bar, and the bubble then sits
        // at 0.
        const float room = std::max(0.0f, (barRt->rect().width - rt->rect().width) / 2 - kHintMargin);
        auto at = rt->anchoredPosition();
        at.x = std::clamp(at.x, -room, room);
        rt->set_anchoredPosition(at);
    }
    unlockAtLevelNotification->Play("Show", 0.0f);
    if (unlockAtLevelNotificationText) unlockAtLevelNotificationText->set_text(text);
    // It goes away when its state has played, so it never sits over PLAY for long.
    float seconds = unlockAtLevelNotification->GetClipLength("Show");
    if (seconds <= 0) seconds = kHintFallbackSeconds;
    // A second tap restarts the wait; the earlier routine would otherwise hide the new bubble too
    // soon.
    if (hideHintCo.IsRunning()) StopRoutine(hideHintCo);
    hideHintCo = StartRoutine(HideHint(engine::Ref<BottomBarUI>(this), seconds));
}

// Takes a Ref because the bar may be destroyed during the wait; it is tested again before use.
engine::Routine BottomBarUI::HideHint(engine::Ref<BottomBarUI> self, float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    if (!self || !self->unlockAtLevelNotification) co_return;
    self->unlockAtLevelNotification->gameObject().SetActive(false);
    self->hideHintCo = {};
}

void BottomBarUI::TryUnlockButton(BottomBarButton* btn, Buttons type) {
    // CanUnlockButton also rejects a null btn, which makes the uses below valid. The IsUnlocked
    // test keeps duplicates out of the list.
    if (!CanUnlockButton(btn, type) || IsUnlocked(type)) return;
    engine::Log::Error(std::string("Unlocking ") + ButtonName(type));
    // The state has to leave Locked before SetNotification below, which shows a badge only on an
    // unselected button.
    btn->SetUnselected();
    auto list = unlockedButtons().value();
    list.push_back(static_cast<int>(type));
    unlockedButtons().set_value(list);
    SetNotification(btn, type);
}

// Offers all five buttons, but CanUnlockButton turns down Upgrades and TrophyRoad; the road is
// unlocked by UnlockReachedButtons instead.
void BottomBarUI::LevelledUp() {
    for (Buttons b :
         {Buttons::Level, Buttons::ArmoryMenu, Buttons::Skills, Buttons::Upgrades, Buttons::TrophyRoad})
        TryUnlockButton(ButtonFor(b), b);
}

// True while at least one of the three main buttons looks locked; missing buttons are skipped.
bool BottomBarUI::CanLevelUp() const {
    for (Buttons b : {Buttons::Level, Buttons::ArmoryMenu, Buttons::Skills})
        if (auto* btn = ButtonFor(b); btn && btn->btnState == BottomBarButton::ButtonState::Locked)
            return true;
    return false;
}

// Looks at the button's state and kind only; the player's level is not compared here.
bool BottomBarUI::CanUnlockButton(const BottomBarButton* btn, Buttons type) const {
    const bool mainButton = type == Buttons::Level || type == Buttons::ArmoryMenu || type == Buttons::Skills;
    return btn && btn->btnState == BottomBarButton::ButtonState::Locked && mainButton;
}
