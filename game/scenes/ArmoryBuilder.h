#pragma once
#include "engine/core/Engine.h"
#include "game/scenes/ScreenBuilders.h"

struct ArmoryContent;
struct GodMilestones;

namespace armory_builder {

// The armory panel ("ArmoryMenu") with a card per god of the content, and the main menu's god
// strip. Locked cards show the crowns the progression track asks for (none without milestones).
void Build(engine::Engine& engine, ScreenCanvas& screens, const ArmoryContent& armory,
           const GodMilestones* milestones);

} // namespace armory_builder
