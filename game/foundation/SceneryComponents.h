#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"

#include <string>

// Drifts its object back and forth along `direction` forever: a cloud over the sea.
class CloudLooper : public engine::Component {
  public:
    float distance = 20;
    float duration = 10;
    engine::Vector3 direction{-1, 0, 0};
    // Shifts the start sideways so clouds built at one place drift apart.
    float startXOffset = 0;
    engine::Vector3 startPosition;

    void Start() override;
    void OnDestroy() override;

  private:
    engine::Tween loop_;
};

// Scrolls a raw interface picture: its window onto the picture moves by (`_x`, `_y`) picture widths
// and heights per second of game time, keeping its size (the picture repeats, so it never runs out).
class ImageScroller : public engine::Component {
  public:
    engine::Ref<engine::RawImage> _img;
    float _x = 0;
    float _y = 0;

    void Update() override;
};

// Designer data for a recoloured copy of a picture, made by the content tools; nothing happens at
// run time.
class TextureRecolor : public engine::Component {
  public:
    engine::SpritePtr texture;
    engine::Color newColor = engine::Color::white();
    float alphaMultiplier = 1;
    std::string newFileName;
};

// Marks an object the editor should not select; nothing at run time.
class Unselect : public engine::Component {};
