#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <string>

namespace engine {

struct ArtEntry;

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
    // When not zero, the picture repeats at its own size to cover this many world units
    // (centred on the object), like a sea under everything; only what a camera sees is drawn.
    Vector2 tiledSize{0, 0};

    // Kept by the window's drawer from frame to frame: the picture found for `sprite` and its
    // world corners as of the transform's move mark, so a sprite that stays put is not placed
    // again. Holding the sprite record keeps its address from being reused by another.
    struct Placement {
        const void* drawer = nullptr;
        SpritePtr sprite;
        const ArtEntry* art = nullptr;
        unsigned long long moveMark = ~0ull;
        Vector3 world[4];
    };
    mutable Placement placement;
};

} // namespace engine
