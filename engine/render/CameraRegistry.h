#pragma once
#include "engine/core/EngineSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

class Camera;

// The active cameras of an engine, kept by the cameras themselves as they are enabled and
// disabled, so drawing and lookups need not search every object.
class CameraRegistry : public EngineSystem {
  public:
    void Add(Camera* camera) {
        if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
    }
    void Remove(Camera* camera) { std::erase(cameras_, camera); }
    // In the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

  private:
    std::vector<Camera*> cameras_;
};

} // namespace engine
