#pragma once
#include "engine/math/Vector.h"

#include <memory>
#include <string>

namespace engine {

// A named picture from the art folder and its size in world units (pivot in 0..1 of the size).
struct Sprite {
    std::string name;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
};

// A drawing material; the shader parameters the game sets live in `floats`.
struct Material {
    std::string name = "Default";
};

using SpritePtr = std::shared_ptr<const Sprite>;
using MaterialPtr = std::shared_ptr<const Material>;

} // namespace engine
