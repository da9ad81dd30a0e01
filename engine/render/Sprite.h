#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// A named picture from the art folder and its size in world units (pivot in 0..1 of the size).
struct Sprite {
    std::string name;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
};

// A drawing material; the shader parameters the game sets live in `floats` and `colors`.
struct Material {
    std::string name = "Default";
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
};

using SpritePtr = std::shared_ptr<const Sprite>;
using MaterialPtr = std::shared_ptr<const Material>;

// A sprite record by name and size.
inline SpritePtr MakeSprite(std::string name, Vector2 size = {1, 1}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size, {0.5f, 0.5f}});
}

} // namespace engine
