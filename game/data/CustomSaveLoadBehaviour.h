#pragma once
#include "engine/core/Component.h"

#include <string>

// Base of components saved under a name of their own: the scene object takes that name.
class CustomSaveLoadBehaviour : public engine::Component {
  public:
    // Designer-set group and name the component is saved under.
    std::string groupName;
    std::string saveName;

    bool IsBlueprint() const { return false; }
    // Editor hook when a designer changes a value; the running game never calls it.
    virtual void OnValueChanged() { ValidateSaveName(); }
    // An empty save name becomes the object's name; then the object is renamed to the save name.
    virtual void ValidateSaveName();
};
