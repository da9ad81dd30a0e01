/*
 * Holds an object's identity, its active flags and the components it owns, the transform among
 * them as the link to parents and children. AddComponent builds and stamps a component, then
 * Attach stores it and tells the engine. Lookups scan the component list in stored order, test
 * entries with As and pass over destroyed ones; the hierarchy versions repeat that scan along the
 * transform links.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A thing in a scene: name, tag, layer, active flag, a transform and its components.
class GameObject : public Object {
  public:
    GameObject(Engine& engine, Scene& scene, std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    // Attaches a new component. Outside a build scope its creation step runs inside this call
    // when the object is active; on an inactive object it runs on first activation.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // Stamped here, where the concrete T is still known: Attach sees only a Component, and
        // both values must be in place before OnComponentAttached runs.
        owned->typeKey_ = TypeKeyOf<T>();
        owned->hooks_ = Component::HooksOf<T>();
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Returns the first match in stored order, or null if there is none. A component marked
    // destroyed is not found even while it is still in the list.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template As<T>()) out.push_back(t);
        return out;
    }
    // Depth first, this object included.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole subtree, since nothing below it can be
        // active in the hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : transform_->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then up the parents.
    template <class T> T* GetComponentInParent() const {
        // Unlike the search downward, this ignores active flags: a component on an inactive parent
        // is found too.
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // In the engine's recycled memory, as the objects are.
    using ComponentList =
        std::vector<std::unique_ptr<Component>, RecyclingAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class ComponentTracker;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = c->template As<T>()) out.push_back(t);
        for (auto* child : transform_->children())
            child->gameObject().CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Depends on the parents as well as activeSelf_: under an inactive parent this is false even
    // when activeSelf_ is true. SetActive leaves it to the engine to update.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    size_t slot_ = 0;
    // Not owning: the first entry of components_ owns the transform, so that entry must stay as
    // long as this pointer is used.
    Transform* transform_;
    ComponentList components_;
};

// Defined here because the body needs GameObject to be a complete type.
template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

} // namespace engine
