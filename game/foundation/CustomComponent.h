#pragma once
#include "engine/core/Component.h"

// Base of components that the editor tooling validates; at run time nothing is a blueprint.
class CustomComponent : public engine::Component {
  public:
    bool IsBlueprint() const { return false; }
    // Editor hook when a designer changes a value; the running game never calls it.
    virtual void OnValueChanged() = 0;
};
