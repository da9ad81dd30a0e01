#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class Canvas;
class RectTransform;

// Base of every interface element that draws: it has a colour and can take taps.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The element's rectangle (null when the object was not made with one).
    RectTransform* rectTransform() const;
    // The outermost canvas above the element: the one that places and sorts it.
    Canvas* canvas() const;
    // The colour as drawn: alpha multiplied by the canvas groups above.
    Color drawColor() const;
};

} // namespace engine
