#pragma once
#include "game/ui/UI_ElementBase.h"

// A bar that stays over the panels (the bottom navigation bar); several may be open. Without a
// close name of its own it plays the default close state.
class UI_Overlay : public UI_ElementBase {
  public:
    // Whether its animations block touches while they run.
    bool useInteractionBlocker = true;

    // Closes every overlay at once.
    void CloseOtherElements() override;

  protected:
    bool UsesBlocker() const override { return useInteractionBlocker; }
    bool ClosesWithoutAnimation() const override;
    void PlayCloseState() override;
    bool RunsQueueCallbacks() const override { return false; }
};
