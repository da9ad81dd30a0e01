#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the taps of everything below it to its own rectangle (a scroll
// view's viewport).
class RectMask2D : public Component {};

} // namespace engine
