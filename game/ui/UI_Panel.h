#pragma once
#include "game/ui/UI_ElementBase.h"

// A full-screen element; one panel is open at a time.
class UI_Panel : public UI_ElementBase {
  public:
    // Closes every panel at once.
    void CloseOtherElements() override;
};
