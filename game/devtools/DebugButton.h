#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

// One titled button of a debug menu.
class DebugButton : public engine::Component {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Button> button;

    // Sets the title; `onClick` becomes the button's only listener.
    void Setup(const std::string& titleText, std::function<void()> onClick);
};
