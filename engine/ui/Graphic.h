#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Base of every interface element that draws: it has a colour and can take taps.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
};

} // namespace engine
