/*
 * Turns panel, popup and overlay values into the names by which the base controller finds their
 * element objects. The lookup ignores letter case but nothing else, so a string changed here must
 * be changed on the scene object too, or opening that element only logs an error.
 */
#include "game/ui/CanvasController.h"

std::string CanvasController::NameOf(Panels panel) {
    switch (panel) {
    case Panels::Main:
        return "Main";
    case Panels::Ingame:
        return "Ingame";
    case Panels::TalentCards:
        return "TalentCards";
    case Panels::ArmoryMenu:
        return "ArmoryMenu";
    case Panels::TrophyRoad:
        return "TrophyRoad";
    }
    // A value outside the enumeration yields its number: 9 gives "9", which then appears in the
    // controller's error message.
    return std::to_string(static_cast<int>(panel));
}

std::string CanvasController::NameOf(Popups popup) {
    switch (popup) {
    case Popups::GameOver:
        return "GameOver";
    case Popups::Settings:
        return "Settings";
    case Popups::Pause:
        return "Pause";
    case Popups::LevelStart:
        return "LevelStart";
    case Popups::Victory:
        return "Victory";
    case Popups::UnitSpawnPopup:
        return "UnitSpawnPopup";
    case Popups::GodCardsPopup:
        return "GodCardsPopup";
    case Popups::Stats:
        return "Stats";
    }
    return std::to_string(static_cast<int>(popup));
}

std::string CanvasController::NameOf(Overlays overlay) {
    switch (overlay) {
    case Overlays::BottomBar:
        return "BottomBar";
    case Overlays::LootPack:
        return "LootPack";
    }
    return std::to_string(static_cast<int>(overlay));
}
