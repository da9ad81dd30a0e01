#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/tween/TweenNode.h"

#include <memory>
#include <vector>

namespace engine {

class Object;

// Advances every running tween once per frame, after the frame's updates and routines.
class TweenSystem final : public EngineSystem {
  public:
    void OnUpdate(Engine& engine) override;
    // Fixed-step tweens advance here.
    void OnFixedStep(Engine& engine) override;

    // Starts driving a tween from the next frame on.
    void Add(std::shared_ptr<TweenNode> node, int currentFrame);
    // Ends every tween tied to this object (or to a component of it); with `complete` they jump
    // to their end first. Returns how many ended.
    int KillTweensOf(const Object& target, bool complete);
    bool IsTweening(const Object& target) const;
    // Ends every tween at once, without callbacks.
    void KillAll();
    // Tweens still running (sequences count once).
    size_t activeCount() const;

    // Marks a node and everything it drives as ended.
    static void Finish(TweenNode& node);

  private:
    void Advance(Engine& engine, bool fixedPass);
    std::vector<std::shared_ptr<TweenNode>> tweens_;
};

} // namespace engine
