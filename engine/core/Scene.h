#pragma once
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

// A loaded scene: the objects built by its builder, until the next scene load replaces it.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex)
        : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    // Position in the engine's scene list; -1 for the survivors' scene and ad-hoc scenes.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    Engine& engine() const { return *engine_; }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class Engine;
    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
};

} // namespace engine
