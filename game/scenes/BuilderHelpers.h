#pragma once
#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string>

// The building blocks the scene and screen builders lay their objects out with.
namespace builders {

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};

// The art of that name, one unit square, pivot in its middle.
engine::SpritePtr Art(const std::string& name);

// What a picture shows: a sprite, or art by name; none for an empty name or nullptr.
struct SpriteSource {
    engine::SpritePtr sprite;
    SpriteSource(std::nullptr_t) {}
    SpriteSource(engine::SpritePtr s) : sprite(std::move(s)) {}
    SpriteSource(const std::string& name) : sprite(name.empty() ? nullptr : Art(name)) {}
    SpriteSource(const char* name) : SpriteSource(std::string(name)) {}
};

engine::RectTransform& RectOf(engine::GameObject& go);

// A rectangle anchored at one point of its parent (pivot in its middle).
engine::GameObject& Node(engine::Engine& e, const std::string& name, engine::Transform* parent,
                         engine::Vector2 anchor, engine::Vector2 pos, engine::Vector2 size);

// A rectangle stretched over its parent.
engine::GameObject& Fill(engine::Engine& e, const std::string& name, engine::Transform* parent);

// An image on an object that already exists; it takes taps unless told otherwise.
engine::Image& Picture(engine::GameObject& go, SpriteSource sprite,
                       engine::Color color = engine::Color::white());

// A picture on a rectangle of its own that lets taps through.
engine::Image& PictureNode(engine::Engine& e, const std::string& name, engine::Transform* parent,
                           SpriteSource sprite, engine::Vector2 anchor, engine::Vector2 pos,
                           engine::Vector2 size);

// A text on a rectangle of its own that lets taps through.
engine::Text& Label(engine::Engine& e, const std::string& name, engine::Transform* parent,
                    const std::string& text, float fontSize, engine::Vector2 anchor, engine::Vector2 pos,
                    engine::Vector2 size);

} // namespace builders
