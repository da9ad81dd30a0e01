#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <memory>

class Island;

// How a won island shows what it paid: each reward pops up over the island's middle, rises a
// little and fades, on real time so it plays even while the game is frozen.
namespace reward_presentation {

// The template's name among the resources.
inline constexpr const char* kTemplateName = "UI/IslandReward";
// The animator state the reward sequence plays on a presented reward.
inline constexpr const char* kSpawnState = "IslandReward_Spawn";
// Seconds a presented reward stays in sight; a little longer than the two seconds between two
// rewards, so it is still there when it is granted.
inline constexpr float kShowSeconds = 2.4f;

// The presented reward's states: it pops in, rises and fades, then hides itself.
std::shared_ptr<const engine::AnimatorController> Controller();
// Registers the presented-reward template once and returns it: an animator on real time over
// a reward element (glow, icon, amount) that removes itself from sight when its motion ends.
const engine::Template& IslandRewardTemplate(engine::Engine& engine);
// Gives an island the place its presented rewards appear at, "Pivot/Canvas/IslandRewards": a
// world-space canvas over the island's middle. Call it before the island starts.
engine::Transform& BuildIslandRewardParent(engine::Engine& engine, Island& island);

} // namespace reward_presentation

// Sits on a presented reward: hides it when its presentation has played out. Hidden, not
// destroyed, so the reward sequence can still grant it.
class PresentedReward : public engine::Component, public engine::AnimationEventReceiver {
  public:
    PresentedReward();
};
