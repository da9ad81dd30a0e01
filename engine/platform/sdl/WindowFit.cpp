/*
 * Fits a fixed-shape picture into a window and converts pointer positions into it. Update must run
 * on each size change, since it stores the window size, scale and viewport that the conversions
 * read. Both canvas conversions go through Unclamped and differ only in how they treat points
 * outside the picture.
 */
#include "engine/platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelBox FitPortrait(int dw, int dh, int aw, int ah) {
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    aw = std::max(aw, 1);
    ah = std::max(ah, 1);
    // Integer arithmetic so the box never rounds past the window and sizes stay exact.
    long long wForFullHeight = static_cast<long long>(dh) * aw / ah;
    PixelBox box;
    // For 1920x1080 at 540:960 the full-height width is 607, which fits, so x is 656. For 400x1000
    // it is 562, too wide, so the box becomes 400x711 with y 144.
    if (wForFullHeight <= dw) {
        box.h = dh;
        box.w = std::max(1, static_cast<int>(wForFullHeight));
    } else {
        box.w = dw;
        box.h = std::max(1, static_cast<int>(static_cast<long long>(dw) * ah / aw));
    }
    box.x = (dw - box.w) / 2;
    box.y = (dh - box.h) / 2;
    return box;
}

void WindowFit::Update(int ww, int wh, int dw, int dh) {
    // At least 1, because the scale below divides by these.
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    dw = std::max(dw, 1);
    dh = std::max(dh, 1);
    window_ = {static_cast<float>(ww), static_cast<float>(wh)};
    scale_ = {static_cast<float>(dw) / static_cast<float>(ww),
              static_cast<float>(dh) / static_cast<float>(wh)};
    viewport_ = FitPortrait(dw, dh);
}

Vector2 WindowFit::Unclamped(Vector2 p) const {
    float px = p.x * scale_.x - static_cast<float>(viewport_.x);
    float py = p.y * scale_.y - static_cast<float>(viewport_.y);
    // Flips y: the viewport's bottom edge maps to 0.
    return {px, static_cast<float>(viewport_.h) - py};
}

std::optional<Vector2> WindowFit::ToCanvas(Vector2 p) const {
    Vector2 c = Unclamped(p);
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(viewport_.w) || c.y > static_cast<float>(viewport_.h))
        return std::nullopt;
    return c;
}

Vector2 WindowFit::ToCanvasClamped(Vector2 p) const {
    Vector2 c = Unclamped(p);
    return {std::clamp(c.x, 0.0f, static_cast<float>(viewport_.w)),
            std::clamp(c.y, 0.0f, static_cast<float>(viewport_.h))};
}

Vector2 WindowFit::FromNormalized(Vector2 f) const {
    return {f.x * window_.x, f.y * window_.y};
}

} // namespace engine
