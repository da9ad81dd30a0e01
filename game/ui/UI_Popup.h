#pragma once
#include "game/ui/UI_ElementBase.h"

// A dialog over the panel; one popup is open at a time.
class UI_Popup : public UI_ElementBase {
  public:
    // Closes every popup at once.
    void CloseOtherElements() override;
};
