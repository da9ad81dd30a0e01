#pragma once

namespace engine {

class Engine;
class Scene;

// A facility that plugs into the frame (tweens, animators, physics, drawing, ...). Systems run
// in ascending `order` within each phase.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }
    // First thing in a frame, after the clocks advanced: input is read here.
    virtual void OnFrameStart(Engine&) {}
    // Before the components' FixedUpdate, once per fixed step.
    virtual void OnFixedStep(Engine&) {}
    // After the components' Update and the frame's routines.
    virtual void OnUpdate(Engine&) {}
    // After the components' LateUpdate, before drawing.
    virtual void OnLateUpdate(Engine&) {}
    // Drawing.
    virtual void OnRender(Engine&) {}
    // A scene was unloaded; its objects are gone.
    virtual void OnSceneUnloaded(Engine&, Scene&) {}
};

} // namespace engine
