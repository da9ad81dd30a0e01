#pragma once
#include "engine/math/Vector.h"

#include <optional>

namespace engine {

// A rectangle of drawing pixels, measured from the window's top-left corner, y down.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
};

// Where the portrait game picture sits in a window of any shape: as large as fits, keeping
// its shape, centred, with bars on the two sides it does not fill.
PixelBox FitPortrait(int drawableWidth, int drawableHeight, int aspectWidth = 540, int aspectHeight = 960);

// Maps window positions (as the window system reports them: points from the top-left, which
// are fewer than drawing pixels on a high-density display) into the game picture: drawing
// pixels from its lower-left corner, y up, as the input model expects.
class WindowFit {
  public:
    // Recomputes for a window of `windowWidth` x `windowHeight` points drawn with
    // `drawableWidth` x `drawableHeight` pixels.
    void Update(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    const PixelBox& viewport() const { return viewport_; }
    Vector2 pixelsPerPoint() const { return scale_; }

    // The game-picture point under a window point; none when it falls on a bar.
    std::optional<Vector2> ToCanvas(Vector2 windowPoint) const;
    // The same, pulled onto the picture's edge when it falls outside (drags that leave it).
    Vector2 ToCanvasClamped(Vector2 windowPoint) const;
    // A point given as fractions 0..1 of the window (touch events) in window points.
    Vector2 FromNormalized(Vector2 fraction) const;

  private:
    Vector2 Unclamped(Vector2 windowPoint) const;
    PixelBox viewport_{0, 0, 540, 960};
    Vector2 scale_{1, 1};
    Vector2 window_{540, 960};
};

} // namespace engine
