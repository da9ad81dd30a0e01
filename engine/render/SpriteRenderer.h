#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {

// Draws a sprite at its object's transform. Higher sorting orders draw on top.
class SpriteRenderer : public Component {
  public:
    SpritePtr sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    std::string sortingLayer = "Default";
    bool flipX = false;
    bool flipY = false;
    // The material can be swapped at run time (a hit flash, for instance).
    MaterialPtr material;
};

} // namespace engine
