#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class Animator;

// Advances every enabled animator once a frame, after the tweens.
class AnimatorSystem final : public EngineSystem {
  public:
    int order() const override { return 10; }
    void OnUpdate(Engine& engine) override;
    void Add(Animator& animator);
    void Remove(Animator& animator);

  private:
    std::vector<Ref<Animator>> animators_;
    bool holes_ = false;
};

} // namespace engine
