/*
 * Works out a graphic's rectangle, canvas and drawn colour from its object on each call, keeping
 * no result, so `color` stays as it was set.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return transform().As<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return Canvas::RootCanvasOf(gameObject());
}

Color Graphic::drawColor() const {
    Color c = color;
    c.a *= CanvasGroup::GroupAlpha(gameObject());
    return c;
}

} // namespace engine
