#pragma once
#include "engine/core/Component.h"

#include <string_view>

// The keyboard's way back: Escape opens and closes the pause popup in a level, answers the
// pause popup's leave question with "stay", closes the settings popup and takes the armory,
// the talent cards and the trophy road back to the level panel. It does nothing while a
// screen animates or a popup waits for a choice (card offers, results), as a tap would not.
class BackKey : public engine::Component {
  public:
    // The key it listens to, as the keyboard layer names it.
    static constexpr std::string_view kKey = "Escape";

    void Update() override;
    // What Escape does now; false when it does nothing.
    bool GoBack();
};
