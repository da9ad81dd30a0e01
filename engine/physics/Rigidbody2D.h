#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

// A 2D body: its position and angle follow the physics step while it is dynamic.
class Rigidbody2D : public Component {
  public:
    enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
    BodyType bodyType = BodyType::Dynamic;
    Vector2 velocity{};
    float angularVelocity = 0;
    float gravityScale = 1;
    float drag = 0;
    float mass = 1;
    bool simulated = true;

    // World position and angle (degrees about the view axis), read from and written to the transform.
    Vector2 position() const;
    void set_position(Vector2 p);
    float rotation() const;
    void set_rotation(float degrees);
    void MovePosition(Vector2 p) { set_position(p); }
    void MoveRotation(float degrees) { set_rotation(degrees); }
    void AddForce(Vector2 force, bool impulse = false);
    void AddTorque(float torque, bool impulse = false);

    // Bodies join the 2D world's step while enabled.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
