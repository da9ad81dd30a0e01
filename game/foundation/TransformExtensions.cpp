/*
 * Free helpers that reset, copy and blend placements and that walk the hierarchy below a
 * Transform. The tag filter and the action runner gather their targets through GetAllChildren
 * first, while FindRecursive walks the tree itself so that it can stop at the first match. The
 * transform a search starts from is not part of its own result.
 */
#include "game/foundation/TransformExtensions.h"

#include <algorithm>

using engine::Transform;
using engine::Vector3;

namespace TransformExtensions {

void ResetLocal(Transform& t, Vector3 pos) {
    t.set_localPosition(pos);
    t.set_localRotation({});
    t.set_localScale({1, 1, 1});
}

void ResetWorld(Transform& t) {
    t.set_position({0, 0, 0});
    t.set_rotation({});
    // Undoes the parent's scale axis by axis: under a parent of world scale (2, 4, 1) the local
    // scale becomes (0.5, 0.25, 1). An axis of 0 cannot be undone, so it gets 1 instead of a
    // division by zero.
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
    auto inverse = [](float s) { return s != 0 ? 1.0f / s : 1.0f; };
    t.set_localScale({inverse(parentScale.x), inverse(parentScale.y), inverse(parentScale.z)});
}

std::vector<Transform*> GetAllChildren(const Transform& t, bool recursive) {
    std::vector<Transform*> out(t.children().begin(), t.children().end());
    if (!recursive) return out;
    // Runs over the children of `t`, not over `out`, because `out` grows inside the loop. With
    // children A and B, and A1 under A, the result is A, B, A1.
    for (Transform* child : t.children()) {
        auto below = GetAllChildren(*child, true);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<Transform*> GetChildrenWithTag(const Transform& t, std::string_view tag) {
    auto all = GetAllChildren(t, true);
    std::erase_if(all, [tag](Transform* c) { return !c->gameObject().CompareTag(tag); });
    return all;
}

void ActionOnChildren(const Transform& t, const std::function<void(Transform&)>& action, bool recursive) {
    if (!action) return;
    // The list is complete before the first call, so an action that adds or moves children does
    // not change which ones are visited. Each listed child must still exist when its turn comes.
    for (Transform* c : GetAllChildren(t, recursive))
        action(*c);
}

void Lerp(Transform& t, const Transform& fromTr, const Transform& toTr, float time, bool scale) {
    time = std::clamp(time, 0.0f, 1.0f);
    t.set_position(Vector3::Lerp(fromTr.position(), toTr.position(), time));
    t.set_rotation(engine::Quaternion::Lerp(fromTr.rotation(), toTr.rotation(), time));
    // This blends local scales, so the world size also depends on the parent of `t`.
    if (scale) t.set_localScale(Vector3::Lerp(fromTr.localScale(), toTr.localScale(), time));
}

Transform* FindRecursive(const Transform& t, const std::function<bool(const Transform&)>& selector) {
    if (!selector) return nullptr;
    for (Transform* child : t.children()) {
        if (selector(*child)) return child;
        if (Transform* inside = FindRecursive(*child, selector)) return inside;
    }
    return nullptr;
}

Transform* FindRecursive(const Transform& t, std::string_view exactName) {
    return FindRecursive(t, [exactName](const Transform& c) { return c.gameObject().name() == exactName; });
}

void SetPositionAndRotationTo(Transform& t, const Transform& target) {
    t.set_position(target.position());
    t.set_rotation(target.rotation());
}

} // namespace TransformExtensions
