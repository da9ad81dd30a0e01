#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// One level card of the main menu strip. Its object also holds the children "Enemies" and
// "EnemiesAll"; its `unlocked` look holds the background image "bg".
class MainLevelElement : public engine::Component {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> progress;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> unlocked;
    // Zero-based position in the strip.
    int myIndex = 0;

    // Shows the card as completed, selected or locked for its position `i`.
    void Setup(int i);
};
