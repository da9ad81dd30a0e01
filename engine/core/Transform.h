#pragma once
#include "engine/core/Component.h"
#include "engine/core/RoutineMemory.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string_view>
#include <vector>

namespace engine {

class Scene;

// Position, rotation and scale of a game object, relative to its parent; children in sibling order.
class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void set_localPosition(Vector3 p) {
        localPosition_ = p;
        Invalidate();
    }
    void set_localRotation(Quaternion q) {
        localRotation_ = q;
        Invalidate();
    }
    void set_localScale(Vector3 s) {
        localScale_ = s;
        Invalidate();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void set_position(Vector3 p);
    Quaternion rotation() const;
    void set_rotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
    // World scale, ignoring skew from rotated non-uniform parents.
    Vector3 lossyScale() const;

    Vector3 TransformPoint(Vector3 p) const;
    // Four points at once (a picture's corners), each exactly as TransformPoint gives it: one
    // walk up the parents instead of four.
    void TransformPoints(Vector3 (&points)[4]) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return rotation().inverse() * d; }
    void Translate(Vector3 worldDelta) { set_position(position() + worldDelta); }
    void Rotate(Vector3 euler) { set_localRotation(localRotation_ * Quaternion::Euler(euler)); }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // In the engine's recycled memory: a shot makes and drops a small tree.
    using ChildList = std::vector<Transform*, RecyclingAllocator<Transform*>>;
    const ChildList& children() const { return children_; }
    // Whether each child is active in the hierarchy, in sibling order: a walk over the tree can
    // pass hidden children by without reaching into their objects.
    using ActiveList = std::vector<unsigned char, RecyclingAllocator<unsigned char>>;
    const ActiveList& childrenActive() const { return childActive_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& other) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // A count that grows when the world placement may have changed (a local value of this
    // transform or of a parent, or a parent itself). Reading it arms the next change, so the same
    // count read later means nothing moved in between.
    unsigned long long moveMark() const {
        Freshen();
        return moves_;
    }

  protected:
    // Called after the parent changed; interface rectangles re-anchor here.
    virtual void OnParentChanged(Transform* /*oldParent*/, bool /*worldPositionStays*/) {}

  private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // Copies this object's active-in-hierarchy flag into the parent's list; `hint` is where this
    // child is likely to stand among its siblings.
    void NoteActiveInParent(size_t hint);
    // Moves this branch into another scene.
    void JoinScene(Scene& scene);

    // World values are cached. A change to the local values (or the parent) drops the cache of
    // this branch; a stale node's whole branch is stale, so the walk stops at stale nodes.
    // A node also notes whether any child may be fresh, so a walk skips a branch of stale
    // children without reaching into each of them.
    // Each value is computed exactly as the uncached chain would, so results match bit for bit.
    void Invalidate() {
        if (fresh_) InvalidateBranch();
    }
    void InvalidateBranch();
    // Makes this node and its parents fresh (their cached values may still be uncomputed).
    void Freshen() const;
    enum : unsigned char { kHavePosition = 1, kHaveRotation = 2, kHaveScale = 4 };
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    ChildList children_;
    // Kept in step with children_ (same length, same order).
    ActiveList childActive_;
    mutable Vector3 position_{};
    mutable Quaternion rotation_{};
    mutable Vector3 lossyScale_{1, 1, 1};
    mutable bool fresh_ = false;
    // Set when a child freshens, cleared once every child is stale again; it may stay set
    // after that child leaves, which costs one needless walk.
    mutable bool childFresh_ = false;
    mutable unsigned char have_ = 0;
    unsigned long long moves_ = 0;
};

} // namespace engine
