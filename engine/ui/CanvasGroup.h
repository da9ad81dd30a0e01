#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Fades and gates a whole branch of the interface: its alpha multiplies into every graphic
// below it; with `interactable` off the controls below ignore taps; with `blocksRaycasts` off
// taps pass through the branch to whatever lies beneath.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above this one from having a say.
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups on the object and above it, 0..1.
    static float GroupAlpha(const GameObject& go);
    // Whether every enabled group on the object and above it lets taps hit.
    static bool AllowsRaycasts(const GameObject& go);
    // Whether every enabled group on the object and above it lets controls react.
    static bool AllowsInteraction(const GameObject& go);
};

} // namespace engine
