#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/CanvasController.h"

#include <string>

class BottomBarUI;
class CombatStatusBar;
class GameOverPopup;
class IngameUI;
class LevelStartPopup;
class MainUI;
class PausePopup;
class SettingsPopup;
class VictoryPopUp;

// The screen canvas of the game scene and the screens on it, as our scene file lays them out
// (portrait, 1080 x 1920 reference). Build it inside the scene's build scope; screens added
// later through AddElementObject are set up by the controller together with these.
struct ScreenCanvas {
    CanvasController* controller = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* root = nullptr;
    // The layer the panels sit on (under the overlays and popups).
    engine::RectTransform* panelLayer = nullptr;
    engine::RectTransform* overlayLayer = nullptr;
    engine::RectTransform* popupLayer = nullptr;
    MainUI* mainMenu = nullptr;
    IngameUI* ingame = nullptr;
    BottomBarUI* bottomBar = nullptr;
    CombatStatusBar* combatStatusBar = nullptr;
    VictoryPopUp* victory = nullptr;
    GameOverPopup* gameOver = nullptr;
    PausePopup* pause = nullptr;
    SettingsPopup* settings = nullptr;
    LevelStartPopup* levelStart = nullptr;
};

namespace screen_builders {

// Builds the canvas with the controller, its blocker and fade, the main menu, the in-game
// panel, the combat status bar, the bottom bar and the result and flow popups.
ScreenCanvas BuildScreenCanvas(engine::Engine& engine);

// Which list of the controller an element object joins.
enum class ElementKind { Panel, Popup, Overlay };
// A full-screen element object on the right layer, registered with the controller under its
// name and given the shared slide animations. Panels and popups start closed. The caller adds
// the element component.
engine::GameObject& AddElementObject(ScreenCanvas& screens, ElementKind kind, const std::string& name);

// The start-up loader scene's contents.
void BuildLoaderScene(engine::Engine& engine);

// The level card template the strip grows by.
engine::Template LevelCardTemplate();

} // namespace screen_builders
