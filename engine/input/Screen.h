#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/math/Vector.h"

namespace engine {

// The size of the window in pixels, as the platform reports it. Headless runs keep the
// default portrait size of the desktop window. On a high-density display these are the
// drawing pixels, and the platform scales pointer positions to the same pixels.
class Screen : public EngineSystem {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // The platform calls this when the window opens or is resized; sizes below one pixel are raised to one.
    void SetSize(int w, int h) {
        width_ = w < 1 ? 1 : w;
        height_ = h < 1 ? 1 : h;
    }

  private:
    int width_ = 540;
    int height_ = 960;
};

} // namespace engine
