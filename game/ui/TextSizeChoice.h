#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <array>

namespace engine {
class Engine;
}

// The text size button of the settings popup: each tap takes the next size (100 %, 125 %,
// 150 %, then 100 % again), saves it at once and shows it in its caption ("TEXT SIZE: 125%").
class TextSizeChoice : public engine::Component {
  public:
    static constexpr std::array<int, 3> kSizes{100, 125, 150};

    engine::Ref<engine::Text> label;

    void OnEnable() override { Refresh(); }
    // Bound to the button: the next size, saved and applied to every label.
    void Next();
    // Shows the saved size.
    void Refresh();

    // The saved size, one of kSizes (a saved value that is not one reads as 100).
    static int SavedPercent();
    // Draws every label of `engine` at the saved size.
    static void Apply(engine::Engine& engine);
};
