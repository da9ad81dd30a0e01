#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// One level card of the main menu strip. Its object also holds the children "Enemies" and
// "EnemiesAll"; its `unlocked` look holds the background image "bg".
class MainLevelElement : public engine::Component {
  public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> progress;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> unlocked;
    // A short bubble on a locked card saying what unlocks it, and its text.
    engine::Ref<engine::GameObject> lockedHint;
    engine::Ref<engine::Text> lockedHintText;
    // Zero-based position in the strip.
    int myIndex = 0;
    // Seconds the bubble stays up.
    static constexpr float kHintSeconds = 1.8f;

    // Shows the card as completed, selected or locked for its position `i`.
    void Setup(int i);
    // Bound to the card's tap: a locked card says which level to win first.
    void Tapped();

  private:
    engine::RoutineHandle hideHint_;
};
