#pragma once
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An interface picture shown through a window onto it: `uvRect` picks the part of the picture
// (in picture widths and heights, from its lower-left corner), and the picture repeats beyond its
// edges, so moving the window scrolls it without a seam.
class RawImage : public Graphic {
  public:
    SpritePtr texture;
    Rect uvRect{0, 0, 1, 1};
};

} // namespace engine
