#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

// Keeps an interface element at the pointer.
class UIFollow : public engine::Component {
  public:
    // The nearest interface canvas above the element, found at start.
    engine::Ref<engine::Canvas> parentCanvas;

    void Start() override;
    void Update() override;
};
