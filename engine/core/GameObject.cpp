/*
 * Ties a new object to its transform, passes activation changes and attachment on to the engine,
 * and finds a scene's roots by filtering all the engine's objects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : engine_(&engine), scene_(&scene), name_(std::move(name)), transform_(transform.get()) {
    // The transform does not go through Attach, so its back pointer and awoken flag are set by
    // hand.
    transform->gameObject_ = this;
    transform->awoken_ = true;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    engine_->OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before OnComponentAttached, so the engine can reach the owner from c.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(c);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto* go : engine_->AllObjects(true))
        if (&go->scene() == this && !go->transform().parent()) out.push_back(go);
    return out;
}

} // namespace engine
