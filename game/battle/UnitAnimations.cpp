/*
 * Wires animators so that they move pictures only. A combatant's sprites get a node of their own
 * for the motion to move, while an island hands over its ground transform directly.
 */
#include "game/battle/UnitAnimations.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <vector>

namespace UnitAnimations {

// A node or motion component that is already there is reused, so a second call wires the same pair
// again instead of nesting the sprites deeper.
engine::AnimatorMotion& AddMotion(engine::GameObject& combatant, engine::GameObject& gfx) {
    engine::Transform& g = gfx.transform();
    engine::Transform* node = g.Find(kMotionNodeName);
    if (!node) {
        // Taken before the node is created, because the node becomes a child of `g` too and must
        // not be re-parented under itself.
        auto parts = g.children(); // copied: re-parenting edits the list
        node = &combatant.engine().CreateGameObject(kMotionNodeName, &g).transform();
        for (engine::Transform* part : parts)
            part->SetParent(node, false);
    }
    auto* motion = combatant.GetComponent<engine::AnimatorMotion>();
    if (!motion) motion = &combatant.AddComponent<engine::AnimatorMotion>();
    motion->animator = combatant.GetComponent<engine::Animator>();
    motion->target = node;
    return *motion;
}

void AddIslandMotion(engine::GameObject& island, engine::Transform& ground,
                     std::shared_ptr<const engine::AnimatorController> controller) {
    if (!controller) return;
    auto* animator = island.GetComponent<engine::Animator>();
    if (!animator) animator = &island.AddComponent<engine::Animator>();
    animator->set_controller(std::move(controller));
    auto& motion = island.AddComponent<engine::AnimatorMotion>();
    motion.animator = animator;
    motion.target = &ground;
}

} // namespace UnitAnimations
