#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;
class Rigidbody2D;

// Which colliders a query may report.
struct ContactFilter2D {
    // Bit i set: colliders on objects of layer i are seen.
    uint32_t layerMask = 0xffffffffu;
    bool useTriggers = false;

    static ContactFilter2D AllLayersExcept(int layer, bool useTriggers) {
        return {0xffffffffu & ~(1u << layer), useTriggers};
    }
};

// The 2D world: every enabled collider in the order it was enabled, and the dynamic bodies
// moved by velocity and gravity each fixed step.
class Physics2DWorld : public EngineSystem {
  public:
    int order() const override { return -100; }
    void OnFixedStep(Engine& engine) override;

    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void Register(Rigidbody2D& b);
    void Unregister(Rigidbody2D& b);

    // Colliders (other than `self`) overlapping `self`, in enabling order, at most `maxResults`.
    std::vector<Collider2D*> Overlapping(const Collider2D& self, const ContactFilter2D& filter,
                                         size_t maxResults) const;
    // The same into a caller's list, up to its size and without allocating; gives the count.
    size_t OverlappingInto(const Collider2D& self, const ContactFilter2D& filter,
                           std::vector<Collider2D*>& results) const;
    // Colliders containing the point, in enabling order.
    std::vector<Collider2D*> AtPoint(Vector2 point, const ContactFilter2D& filter, size_t maxResults) const;
    // Colliders overlapping a circle, in enabling order.
    std::vector<Collider2D*> InCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                                      size_t maxResults) const;

    Vector2 gravity{0, -9.81f};
    size_t colliderCount() const;

  private:
    bool Passes(const Collider2D& c, const ContactFilter2D& filter) const;
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    long long nextOrder_ = 0;
};

// Class-level queries against the running engine's 2D world.
namespace Physics2D {
// Fills `results` with up to results.size() colliders overlapping `self`; returns how many.
int OverlapCollider(const Collider2D& self, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
// The first collider containing the point, or null.
Collider2D* OverlapPoint(Vector2 point, const ContactFilter2D& filter = {});
// Every collider overlapping the circle, up to `maxResults`.
std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, const ContactFilter2D& filter = {},
                                          size_t maxResults = 64);
} // namespace Physics2D

} // namespace engine
