/*
 * Derives world placement from a tree of locally stored values, working each world value out on
 * first request and keeping it until this node or an ancestor changes. Getters start with Freshen,
 * which marks the node and its ancestors fresh, while setters end in Invalidate, which marks the
 * branch stale. Both depend on one rule: a fresh node has only fresh ancestors, so a stale node
 * cannot hide a fresh descendant. Hierarchy edits must change children_ and childActive_ of the
 * parent together, because an index into one is used for the other.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Points4.h"

#include <algorithm>

namespace engine {

// Invalidate calls this only on a fresh node, so moves_ grows once per change from fresh to stale:
// three setters in a row with no read between them add one.
void Transform::InvalidateBranch() {
    fresh_ = false;
    ++moves_;
    have_ = 0;
    if (!childFresh_) return;
    childFresh_ = false;
    for (auto* child : children_)
        child->Invalidate();
}

// Climbs until it meets a fresh ancestor, then marks nodes on the way back down. Each parent's
// childFresh_ has to be set here, or a later change to that parent would return early in
// InvalidateBranch and leave this node with old world values.
void Transform::Freshen() const {
    if (fresh_) return;
    if (parent_) {
        parent_->Freshen();
        parent_->childFresh_ = true;
    }
    fresh_ = true;
    have_ = 0;
}

Vector3 Transform::position() const {
    Freshen();
    if (!(have_ & kHavePosition)) {
        // TransformPoint applies every ancestor's full scale and rotation, so skew is included
        // here even though lossyScale leaves it out.
        position_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
        have_ |= kHavePosition;
    }
    return position_;
}

void Transform::set_position(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

Quaternion Transform::rotation() const {
    Freshen();
    if (!(have_ & kHaveRotation)) {
        rotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        have_ |= kHaveRotation;
    }
    return rotation_;
}

void Transform::set_rotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    localRotation_ = parent_ ? parent_->rotation().inverse() * q : q;
    Invalidate();
}

Vector3 Transform::lossyScale() const {
    Freshen();
    if (!(have_ & kHaveScale)) {
        lossyScale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
        have_ |= kHaveScale;
    }
    return lossyScale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (1,0,0), the point
    // (3,0,0) becomes (7,0,0) in the parent's space.
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

void Transform::TransformPoints(Vector3 (&points)[4]) const {
    // The steps TransformPoint takes at each level, on the four points side by side.
    Points4 p(points);
    for (const Transform* t = this; t; t = t->parent_) {
        p.Scale(t->localScale_);
        p.Rotate(t->localRotation_);
        p.Add(t->localPosition_);
    }
    for (int i = 0; i < 4; ++i)
        points[i] = p[i];
}

// Undoes TransformPoint from the root down, with the steps at each level reversed: 7 goes back to
// (7 - 1) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = localRotation_.inverse() * (inParent - localPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of an infinity.
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {v.x * safe(localScale_.x), v.y * safe(localScale_.y), v.z * safe(localScale_.z)};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) {
        // The flag goes first because its index is computed from `it`, which erasing from siblings
        // invalidates.
        parent_->childActive_.erase(parent_->childActive_.begin() + (it - siblings.begin()));
        siblings.erase(it);
    }
    parent_ = nullptr;
    Invalidate();
}

void Transform::NoteActiveInParent(size_t hint) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    size_t i = hint;
    // The hint saves a search when it is right; otherwise the list is searched, and a child that
    // is not found writes nothing.
    if (i >= siblings.size() || siblings[i] != this)
        i = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    if (i < siblings.size()) parent_->childActive_[i] = gameObject().activeInHierarchy() ? 1 : 0;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Refuses a move under itself or its own descendant, which would close a loop and make every
    // walk up the parents endless.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;
    // Read before detaching, since these values depend on the old parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Transform* oldParent = parent_;
    DetachFromParent();
    parent_ = newParent;
    // A former root gets no invalidation from DetachFromParent, and position() above has just made
    // it fresh. It must join the new parent stale, because that parent's childFresh_ may be unset.
    Invalidate();
    if (newParent) {
        newParent->children_.push_back(this);
        newParent->childActive_.push_back(gameObject().activeInHierarchy() ? 1 : 0);
        // A tree lives in one scene: the moved branch joins its new parent's.
        Scene* scene = &newParent->gameObject().scene();
        if (&gameObject().scene() != scene) JoinScene(*scene);
    }
    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 becomes 3.
        // Where the parent's axis is 0, the world number itself is stored.
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        Invalidate();
    }
    // The hook runs once the links and the placement are settled, and the engine is told after it.
    OnParentChanged(oldParent, worldPositionStays);
    gameObject().engine().OnActiveChanged(gameObject());
}

void Transform::JoinScene(Scene& scene) {
    gameObject().scene_ = &scene;
    for (auto* child : children_)
        child->JoinScene(scene);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// A root is counted among its scene's root objects, giving 0 if it is not listed there.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        auto roots = gameObject().scene().GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after the child has been taken out: in A, B, C, moving A to 2 gives
// B, C, A. The active flag travels with the child, and roots are left alone.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    auto& flags = parent_->childActive_;
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end()) return;
    const unsigned char flag = flags[static_cast<size_t>(it - s.begin())];
    flags.erase(flags.begin() + (it - s.begin()));
    s.erase(it);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    flags.insert(flags.begin() + index, flag);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself, which SetParent's loop check allows for.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Siblings may share a name, so a match whose subtree lacks the rest of the path does not
        // end the search; the next one is tried.
        if (auto* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

} // namespace engine
