#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Engine;
class Graphic;

// One interface graphic as it is to be drawn this frame.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    // The root canvas that places and sorts it.
    Canvas* canvas = nullptr;
    // Corners in window pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> corners;
    // The axis-aligned bounds of the corners.
    Rect bounds;
    // The colour as drawn: the graphic's colour, tinted by the state of a control on the
    // same object that shows itself through this graphic, faded by the canvas groups above.
    Color color;
    // Window area it is clipped to (masks above it, and the canvas's letterbox).
    std::optional<Rect> clip;
    // Whether taps can land on it (a tap target, enabled, not let through by a group).
    bool takesTaps = false;

    // Whether a window point lies inside the drawn corners and the clip.
    bool Contains(Vector2 windowPoint) const;
};

// Every visible graphic of the active canvases, back to front: world-space canvases, then
// screen-space ones, each by sorting order; within a canvas parents before children and
// earlier siblings before later ones. Taps go through the same list from the front.
std::vector<UiDrawItem> CollectUiDrawList(const Engine& engine);
// The same, into a list the caller keeps (it is cleared first).
void CollectUiDrawList(const Engine& engine, std::vector<UiDrawItem>& out);

} // namespace engine
