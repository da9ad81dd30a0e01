/*
 * Reads the progression track from JSON and shares it as a single asset. Load opens the file and
 * passes it to Read, which keeps the steps whose god ReadGod can resolve. Register then files the
 * result under one key, and Find fetches it from there. CrownsToUnlock answers from the steps in
 * file order.
 */
#include "game/progression/GodMilestones.h"

#include "engine/content/ContentNode.h"

#include <filesystem>

namespace {

// Register and Find must use the same key, otherwise Register would miss what was filed before.
constexpr const char* kAsset = "GodMilestones";

// A god written by its name in the enumeration ("GodOfMagic"); "Default" unlocks nothing.
bool ReadGod(const engine::content::ContentNode& step, Enums::GodType& out) {
    // Starts from the name of the god already in `out`, so a step that leaves out the key resolves
    // to Default and is kept as a milestone without a god. Only a name that matches no god drops
    // the step.
    std::string name = GodTypeName(out);
    step.Read("unlocksGod", name);
    if (auto god = GodTypeFromName(name)) {
        out = *god;
        return true;
    }
    step.Warn("unlocksGod", "unknown god " + engine::content::ContentNode::Quote(name), "milestone left out");
    return false;
}

} // namespace

int GodMilestones::CrownsToUnlock(Enums::GodType god) const {
    // File order decides, not the lowest threshold: steps of 50 and then 20 for the same god give
    // 50.
    for (const auto& step : steps)
        if (step.unlocksGod == god) return step.threshold;
    // Cannot be mistaken for a real threshold, as Read asks for values from 1 up. Callers must
    // test for it before comparing crowns.
    return -1;
}

GodMilestones GodMilestones::Read(const nlohmann::json& doc, std::string_view fileName,
                                  engine::content::ContentReport& report) {
    GodMilestones out;
    if (!doc.is_object()) {
        report.Fail(fileName, "not a JSON object", "no milestones");
        return out;
    }
    engine::content::ContentNode root(doc, std::string(fileName), "", report);
    root.Read("crownsPerWin", out.crownsPerWin, 0, 100000);
    if (auto list = root.List("steps", true, "no milestones")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto node = list->Item(i);
            if (!node.IsObject()) {
                node.Warn("", "not an object", "milestone left out");
                continue;
            }
            GodMilestone step;
            node.Read("threshold", step.threshold, 1, 1000000);
            const bool known = ReadGod(node, step.unlocksGod);
            node.Read("rewardIcon", step.rewardIcon);
            node.Read("unlockCardSprite", step.unlockCardSprite);
            node.Read("displayNameOverride", step.displayNameOverride);
            node.ReportUnknown();
            // Dropped only here, after the other fields are read, so that their problems are
            // reported too.
            if (known) out.steps.push_back(std::move(step));
        }
    }
    root.ReportUnknown();
    return out;
}

GodMilestones GodMilestones::Load(const std::string& path, engine::content::ContentReport& report) {
    const std::string label = std::filesystem::path(path).filename().string();
    auto doc = engine::content::ReadJsonFile(path, label, "no milestones", report);
    return doc ? Read(*doc, label, report) : GodMilestones{};
}

std::shared_ptr<const GodMilestones>
GodMilestones::Register(engine::Resources& resources, std::shared_ptr<const GodMilestones> milestones) {
    // The first registration wins: a later call ignores its argument and returns the earlier
    // milestones. Callers should go on with the returned pointer, not the one they passed in.
    if (auto found = Find(resources)) return found;
    // AddAsset is given a non-const pointer, hence the cast; Register and Find hand the milestones
    // out as const again.
    resources.AddAsset<GodMilestones>(kAsset, std::const_pointer_cast<GodMilestones>(milestones));
    return milestones;
}

std::shared_ptr<const GodMilestones> GodMilestones::Find(const engine::Resources& resources) {
    return resources.LoadAsset<GodMilestones>(kAsset);
}
