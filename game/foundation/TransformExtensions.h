#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string_view>
#include <vector>

// Operations on scene objects and their placements.
namespace TransformExtensions {

// Local position `pos`, no local rotation, local scale 1.
void ResetLocal(engine::Transform& t, engine::Vector3 pos = {});
// World position zero, no world rotation, and the local scale that makes the world scale 1.
void ResetWorld(engine::Transform& t);
// The direct children in order; with `recursive`, after them each child's descendants, child by
// child, the same way.
std::vector<engine::Transform*> GetAllChildren(const engine::Transform& t, bool recursive = false);
// Every descendant that carries `tag`.
std::vector<engine::Transform*> GetChildrenWithTag(const engine::Transform& t, std::string_view tag);
// Calls `action` on the children in the order of GetAllChildren.
void ActionOnChildren(const engine::Transform& t, const std::function<void(engine::Transform&)>& action,
                      bool recursive = false);
// World position lerped from `fromTr` to `toTr` (time clamped), rotation too, local scale with
// `scale`.
void Lerp(engine::Transform& t, const engine::Transform& fromTr, const engine::Transform& toTr, float time,
          bool scale = false);
// Depth first: the first child that matches, else the first match inside that child's subtree,
// child by child; none when nothing matches.
engine::Transform* FindRecursive(const engine::Transform& t, std::string_view exactName);
engine::Transform* FindRecursive(const engine::Transform& t,
                                 const std::function<bool(const engine::Transform&)>& selector);
// Copies the target's world position and rotation.
void SetPositionAndRotationTo(engine::Transform& t, const engine::Transform& target);

} // namespace TransformExtensions

namespace SceneObjectExtension {
// The object's component of kind T, attaching one when it has none.
template <class T> T& GetOrAddComponent(engine::GameObject& obj) {
    if (T* c = obj.GetComponent<T>()) return *c;
    return obj.AddComponent<T>();
}
} // namespace SceneObjectExtension
