#pragma once
#include "engine/core/Component.h"

#include <string>
#include <string_view>

// The combatant's animator as the battle drives it: play a state by name or cross-fade to it.
// It keeps the state it is in, so the procedural drawing and the tests can read it.
class CombatAnimator : public engine::Component {
  public:
    void Play(std::string_view state) {
        currentState = state;
        ++playCount;
    }
    void CrossFade(std::string_view state, float fade) {
        currentState = state;
        lastFade = fade;
        ++playCount;
    }
    std::string currentState;
    float lastFade = 0;
    int playCount = 0;
};
