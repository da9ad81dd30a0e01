#pragma once
#include "game/ui/CanvasControllerBase.h"

#include <string>

// The game's screen controller with its panels, popups and overlays.
class CanvasController;

// Screens that fill the display; one at a time.
enum class CanvasControllerPanels { Main = 0, Ingame = 1, TalentCards = 2, ArmoryMenu = 3, TrophyRoad = 4 };
// Dialogs over the panel; one at a time.
enum class CanvasControllerPopups {
    GameOver = 0,
    Settings = 1,
    Pause = 2,
    LevelStart = 3,
    Victory = 4,
    UnitSpawnPopup = 5,
    GodCardsPopup = 6,
    Stats = 7
};
// Bars over the panels; several may be open.
enum class CanvasControllerOverlays { BottomBar = 0, LootPack = 1 };

class CanvasController : public CanvasControllerBase<CanvasController, CanvasControllerPanels,
                                                     CanvasControllerPopups, CanvasControllerOverlays> {
  public:
    using Panels = CanvasControllerPanels;
    using Popups = CanvasControllerPopups;
    using Overlays = CanvasControllerOverlays;

    // The name an element object of that value carries.
    static std::string NameOf(Panels panel);
    static std::string NameOf(Popups popup);
    static std::string NameOf(Overlays overlay);
};
