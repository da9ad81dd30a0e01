#pragma once
#include "game/data/PlayerData.h"

// A save that has started the game before, so the scene opens the main menu rather than going
// straight into the first level. Put it right after the fixture's save scope.
struct ReturningPlayer {
    ReturningPlayer() { PlayerData::Levels::IsFirstTimeStarting().set_value(false); }
};

// A player who has been through the tutorial (or skipped it): no step dims the screens.
struct TutorialDone {
    TutorialDone() {
        using T = PlayerData::Tutorials;
        for (BoolData* flag : {&T::ShouldSelectIntroCard(), &T::ShouldSelectEnemy(), &T::ShouldArmoryOpen(),
                               &T::ShouldSelectNewGod(), &T::ShouldCardsOpen()})
            flag->set_value(false);
    }
};
