#pragma once
#include "engine/content/ContentReport.h"
#include "engine/core/Resources.h"
#include "game/data/Enums.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// One milestone of the progression track: the crowns it needs and the god it unlocks.
struct GodMilestone {
    int threshold = 10;
    Enums::GodType unlocksGod = Enums::GodType::Default;
    // Picture of the milestone's reward on the track (the god's head).
    std::string rewardIcon;
    // Picture given to the unlock notification; empty for the milestone's reward icon.
    std::string unlockCardSprite;
    // Name given to the unlock notification instead of the god's own name.
    std::string displayNameOverride;
};

// The track's milestones, in designer order, as read from the content folder.
struct GodMilestones {
    static constexpr const char* kFileName = "progression.json";

    std::vector<GodMilestone> steps;
    // Crowns a won level queues for the track.
    int crownsPerWin = 10;

    // The crowns the first milestone that unlocks `god` needs; -1 when no milestone does.
    int CrownsToUnlock(Enums::GodType god) const;

    // Reads the milestones; bad entries are reported and left out.
    static GodMilestones Read(const nlohmann::json& doc, std::string_view fileName,
                              engine::content::ContentReport& report);
    // The same from a file; a missing or broken file is one error and gives no milestones.
    static GodMilestones Load(const std::string& path, engine::content::ContentReport& report);
    // Files the milestones in the resource folder (once) and hands back what is filed.
    static std::shared_ptr<const GodMilestones> Register(engine::Resources& resources,
                                                         std::shared_ptr<const GodMilestones> milestones);
    // The milestones registered earlier, or none.
    static std::shared_ptr<const GodMilestones> Find(const engine::Resources& resources);
};
