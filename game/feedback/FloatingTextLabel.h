#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
struct Template;
} // namespace engine

// A floating word or number over a combatant: it pops in, rises and fades, then goes.
class FloatingTextLabel : public engine::Component {
  public:
    // The text it drives.
    engine::Ref<engine::Text> text;

    // Pops to a random size (larger for a critical), rises `floatDistance` world units over
    // `duration` while fading out, and is destroyed after `duration`.
    void Setup(std::string_view message, engine::Color color, float duration = 1, float floatDistance = 1,
               float fontSize = 8.5f, bool rotateText = false, bool isCrit = false);
    // Swells, glows yellow and back, then rises and fades; destroyed when that ends.
    void Setup2(std::string_view message, engine::Color color, float duration = 1, float floatDistance = 1.2f,
                float fontSize = 8.5f);

    // The floating text template ("UI/FloatingText"), registered on first use: a label on a
    // small world-space canvas (one reference pixel is kWorldPerPixel world units).
    static const engine::Template& FloatingTextTemplate(engine::Engine& engine);
    static constexpr float kWorldPerPixel = 0.18f;
};
