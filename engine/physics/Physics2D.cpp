/*
 * Holds the registered colliders and bodies, answers overlap queries and moves bodies on each
 * fixed step. A query walks the collider list from the front, drops what the filter rejects, tests
 * the shape and stops at its limit, so list order decides who is reported when there are more hits
 * than room. The lists hold plain pointers without owning them, so an object must be unregistered
 * before it goes away. The Physics2D functions find the world and pass the query on, giving an
 * empty answer when there is none.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace engine {

void Physics2DWorld::Register(Collider2D& c) {
    // A second entry would make queries report the same collider twice.
    if (std::find(colliders_.begin(), colliders_.end(), &c) != colliders_.end()) return;
    // Unregistering and registering again gives a new number and a place at the back, so number
    // and list position stay in step.
    c.registrationOrder_ = nextOrder_++;
    colliders_.push_back(&c);
}

void Physics2DWorld::Unregister(Collider2D& c) {
    // std::remove keeps the rest in order, which the queries depend on; an unregistered collider
    // changes nothing.
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void Physics2DWorld::Register(Rigidbody2D& b) {
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}

void Physics2DWorld::Unregister(Rigidbody2D& b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

size_t Physics2DWorld::colliderCount() const {
    return colliders_.size();
}

bool Physics2DWorld::Passes(const Collider2D& c, const ContactFilter2D& filter) const {
    if (c.isTrigger && !filter.useTriggers) return false;
    int layer = c.gameObject().layer();
    // Shifting a 32-bit mask by a negative amount or by more than 31 is undefined, so such layers
    // match no filter.
    if (layer < 0 || layer > 31) return false;
    return (filter.layerMask >> layer) & 1u;
}

std::vector<Collider2D*> Physics2DWorld::Overlapping(const Collider2D& self, const ContactFilter2D& filter,
                                                     size_t maxResults) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_) {
        // Tested before adding, so a limit of 0 gives an empty list.
        if (out.size() >= maxResults) break;
        // Other colliders on the same object are skipped too, so an object never reports itself.
        // The shape test comes last, after the simpler checks.
        if (c == &self || &c->gameObject() == &self.gameObject() || !Passes(*c, filter)) continue;
        if (self.Overlaps(*c)) out.push_back(c);
    }
    return out;
}

size_t Physics2DWorld::OverlappingInto(const Collider2D& self, const ContactFilter2D& filter,
                                       std::vector<Collider2D*>& results) const {
    size_t n = 0;
    for (Collider2D* c : colliders_) {
        // The list's size is its capacity here: it is never grown, and entries from n onwards keep
        // their old values.
        if (n >= results.size()) break;
        if (c == &self || &c->gameObject() == &self.gameObject() || !Passes(*c, filter)) continue;
        if (self.Overlaps(*c)) results[n++] = c;
    }
    return n;
}

std::vector<Collider2D*> Physics2DWorld::AtPoint(Vector2 point, const ContactFilter2D& filter,
                                                 size_t maxResults) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_) {
        if (out.size() >= maxResults) break;
        if (Passes(*c, filter) && c->OverlapPoint(point)) out.push_back(c);
    }
    return out;
}

std::vector<Collider2D*> Physics2DWorld::InCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                                                  size_t maxResults) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_) {
        if (out.size() >= maxResults) break;
        if (!Passes(*c, filter)) continue;
        // The query circle is no collider, so the tests of Collider2D::Overlaps are repeated here
        // with a bare centre and radius.
        Vector2 cc = c->WorldCenter(), e = c->WorldExtents();
        bool hit;
        if (c->shape() == Collider2D::Shape::Circle) {
            float r = e.x + radius;
            hit = (cc - center).sqrMagnitude() <= r * r;
        } else {
            Vector2 nearest{std::clamp(center.x, cc.x - e.x, cc.x + e.x),
                            std::clamp(center.y, cc.y - e.y, cc.y + e.y)};
            hit = (center - nearest).sqrMagnitude() <= radius * radius;
        }
        if (hit) out.push_back(c);
    }
    return out;
}

void Physics2DWorld::OnFixedStep(Engine& engine) {
    float dt = engine.time().fixedDeltaTime();
    // A copy: moving a body never changes who is registered, but hooks elsewhere might.
    auto bodies = bodies_;
    for (Rigidbody2D* b : bodies) {
        if (!b->simulated || b->bodyType != Rigidbody2D::BodyType::Dynamic) continue;
        // Velocity is updated before position, so the move below already uses the new speed. From
        // rest with gravityScale 1, the default gravity and a step of 0.02, velocity.y becomes
        // -0.1962 and the body drops by 0.003924.
        b->velocity += gravity * (b->gravityScale * dt);
        // Dividing keeps the factor between 0 and 1 however large the drag, where 1 - drag * dt
        // could turn negative and reverse the motion. Drag 5 with a step of 0.02 gives 1 / 1.1,
        // about 0.909.
        if (b->drag > 0) b->velocity *= 1.0f / (1.0f + b->drag * dt);
        b->set_position(b->position() + b->velocity * dt);
        if (b->angularVelocity != 0) b->set_rotation(b->rotation() + b->angularVelocity * dt);
    }
}

namespace Physics2D {

int OverlapCollider(const Collider2D& self, const ContactFilter2D& filter,
                    std::vector<Collider2D*>& results) {
    // Uses the engine that `self` belongs to, while the point and circle queries have no object to
    // ask and use the current engine.
    auto* world = self.engine().FindSystem<Physics2DWorld>();
    // Clears the whole list first, so slots past the returned count are null, even without a
    // world.
    std::fill(results.begin(), results.end(), nullptr);
    return world ? static_cast<int>(world->OverlappingInto(self, filter, results)) : 0;
}

Collider2D* OverlapPoint(Vector2 point, const ContactFilter2D& filter) {
    Engine* e = Engine::Current();
    auto* world = e ? e->FindSystem<Physics2DWorld>() : nullptr;
    if (!world) return nullptr;
    // A limit of 1 ends the walk at the first hit, the collider enabled earliest.
    auto found = world->AtPoint(point, filter, 1);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, const ContactFilter2D& filter,
                                          size_t maxResults) {
    Engine* e = Engine::Current();
    auto* world = e ? e->FindSystem<Physics2DWorld>() : nullptr;
    return world ? world->InCircle(center, radius, filter, maxResults) : std::vector<Collider2D*>{};
}

} // namespace Physics2D

} // namespace engine
