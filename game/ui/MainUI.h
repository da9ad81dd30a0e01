#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/MainLevelElement.h"
#include "game/ui/UI_Panel.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class God;

// The main menu: the strip of level cards (only the selected one can be started), the god on
// the start island as the menu's showpiece, and the god-unlock card.
class MainUI : public UI_Panel {
  public:
    static constexpr std::array<std::string_view, 5> kZoneNames = {
        "The Void", "Frozen Abyss", "Inferno Spire", "Crimson Ruins", "Storm Temple"};

    // The cards in strip order (at least ten), children of the strip's content.
    std::vector<engine::Ref<MainLevelElement>> levels;
    // How the tenth card is made: the strip grows by copies made from it.
    engine::Template levelCardBlueprint;
    engine::Ref<engine::Button> startLevelBtn;
    // Card backgrounds for the generated cards.
    std::vector<engine::SpritePtr> bgSprite;
    engine::Ref<God> currentGod;
    engine::Ref<engine::GameObject> pullCardObj;
    engine::Ref<engine::Image> godUnlockImg;
    engine::Ref<engine::Text> godUnlockName;
    engine::Ref<engine::Animator> pullCardAnimator;

    void OnEnable() override;

    // Bound to the start button.
    void ClickedStartLevel();
    // Bound to the talent cards button.
    void ClickedTalentCards();
    // Bound to the settings button.
    void OpenSettings();
    // Bound to the developer button: 100 coins.
    void AddGoldDebug();
    // The strip's nearest card changed: only the selected level can be started.
    void OnSnapChanged(int snapIdx);
    // Shows the god-unlock card for a while.
    void UnlockGod(engine::SpritePtr godSprite, std::string godName);
    // Shows every card for its position.
    void UpdateLevels();
    // Grows the strip to the selected level plus ten more (an odd count).
    void ExtendStrip();

  private:
    static engine::Routine HidePullCard(engine::Ref<MainUI> self, float seconds);
    static engine::Routine SnapNextFrame(engine::Ref<MainUI> self);
    static engine::Routine AssignGod(engine::Ref<MainUI> self);
    void PlaceMenuGod();

    engine::RoutineHandle _assignGodCo;
    engine::RoutineHandle hidePullCardCo;
};
