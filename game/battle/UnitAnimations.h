#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <memory>

// The motion of combatants and islands: what their animators play becomes movement of the
// pictures only, never of the objects the battle rules measure.
namespace UnitAnimations {

// The name of the node that carries a combatant's motion, between its graphic and its sprites.
inline constexpr const char* kMotionNodeName = "Motion";

// Puts a motion node between `gfx` and its children and adds the motion that moves it by the
// combatant's animator (on `combatant`). Facing flips on the graphic or above it still apply,
// so a lunge always goes forward. Returns the motion.
engine::AnimatorMotion& AddMotion(engine::GameObject& combatant, engine::GameObject& gfx);

// Gives an island an animator with `controller` and lets it move only the ground picture, so
// the island's centre and the combatants on it stay where they are. Without a controller the
// island gets no animator.
void AddIslandMotion(engine::GameObject& island, engine::Transform& ground,
                     std::shared_ptr<const engine::AnimatorController> controller);

} // namespace UnitAnimations
