#pragma once
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

// Arrows at the edge of a round interface area that point at something off it.
namespace ArrowUIHelper {

// Turns the arrow towards the target's ground (x, z) direction; when the target's point lies
// outside the circle of `parent` (half its width across) the arrow shows on that circle in the
// target's direction, else it hides. No target, or a point off the parent's plane: hidden.
// The camera defaults to the battle camera, else the main camera.
void PlaceArrowOutsideParentCircle(const engine::Transform* target, const engine::RectTransform& parent,
                                   engine::RectTransform& arrow, const engine::Camera* cam = nullptr);
// The same turning and clamping, always shown: an arrow closer to the target's own point than
// `minimumDistance` of the display's height is pushed back along the target's direction.
void PlaceArrowCircleMinDist(const engine::Transform* target, const engine::RectTransform& parent,
                             engine::RectTransform& arrow, float minimumDistance = 0.02f,
                             const engine::Camera* cam = nullptr);

} // namespace ArrowUIHelper
