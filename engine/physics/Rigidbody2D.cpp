/*
 * Position and angle live only in the transform, while forces change the stored velocities;
 * enabling the component enters it in the 2D world's step and disabling takes it out.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Vector2 Rigidbody2D::position() const {
    return transform().position().xy();
}

void Rigidbody2D::set_position(Vector2 p) {
    // The old depth is written back, so a 2D move leaves z alone.
    Vector3 old = transform().position();
    transform().set_position({p.x, p.y, old.z});
}

float Rigidbody2D::rotation() const {
    return transform().eulerAngles().z;
}

void Rigidbody2D::set_rotation(float degrees) {
    Vector3 e = transform().eulerAngles();
    transform().set_eulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::AddForce(Vector2 force, bool impulse) {
    if (bodyType != BodyType::Dynamic) return;
    float m = mass > 0 ? mass : 1;
    // With mass 2 and a step of 0.02 s, a force of 10 adds 0.1 to the velocity; as an impulse it
    // adds 5.
    float dt = impulse ? 1.0f : engine().time().fixedDeltaTime();
    velocity += force * (dt / m);
}

void Rigidbody2D::AddTorque(float torque, bool impulse) {
    if (bodyType != BodyType::Dynamic) return;
    float m = mass > 0 ? mass : 1;
    float dt = impulse ? 1.0f : engine().time().fixedDeltaTime();
    angularVelocity += torque * (dt / m);
}

void Rigidbody2D::OnEnable() {
    engine().GetSystem<Physics2DWorld>().Register(*this);
}

void Rigidbody2D::OnDisable() {
    if (auto* world = engine().FindSystem<Physics2DWorld>()) world->Unregister(*this);
}

} // namespace engine
