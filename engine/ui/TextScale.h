#pragma once
#include "engine/core/EngineSystem.h"

namespace engine {

// How much larger than designed every label is drawn (1 by default). A label that would spill
// out of its box at the larger size is drawn smaller again, down to its designed size.
class TextScale : public EngineSystem {
  public:
    float scale = 1;
};

} // namespace engine
