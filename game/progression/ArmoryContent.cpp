/*
 * Turns the armory JSON into hero and god strip records and reports what is wrong with it. Both
 * lists go through ReadList, which deals with the god, duplicates and dropped entries, while a
 * callback per list reads the remaining fields. Hero numbers come from the battle content during
 * that same pass, so the god has to be read before the callback runs. CheckSprites is a separate
 * pass over the finished records and relies on the place each one kept.
 */
#include "game/progression/ArmoryContent.h"

#include "engine/content/ContentNode.h"
#include "game/battle/CombatantDefaults.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using engine::content::ContentNode;

namespace {

// A god written by its name in the enumeration ("GodOfMagic"); anything else is reported.
bool ReadGod(const ContentNode& node, Enums::GodType& out) {
    std::string name;
    node.Read("godType", name);
    // "Default" is refused like an unknown name, so on failure `out` keeps the value the caller
    // gave it. ReadList starts from Default, which lets its callbacks recognise an entry without a
    // usable god.
    if (auto god = GodTypeFromName(name); god && *god != Enums::GodType::Default) {
        out = *god;
        return true;
    }
    node.Warn("godType", name.empty() ? "missing" : "unknown god " + ContentNode::Quote(name),
              "entry left out");
    return false;
}

// The numbers the fight uses for that god.
void TakeBattleNumbers(HeroRecord& hero, const BattleContent& battle, const ContentNode& node) {
    const GodRecord* god = battle.FindGod(hero.godType);
    if (!god) {
        node.Warn("godType",
                  std::string("no battle record for ") + GodTypeName(hero.godType) + " in units.json",
                  "0 for hp, atk and def");
        return;
    }
    hero.hp = static_cast<int>(std::lround(god->MaxHealth));
    // The floor keeps the division finite: 30 damage with a cooldown of 1.5 gives 20 per second,
    // and with a cooldown of 0 it gives 30 / 0.01 = 3000.
    const float cooldown = std::max(god->AttackCooldown, 0.01f);
    hero.atk = static_cast<int>(std::lround(god->Damage / cooldown));
    // The same constant serves all gods; a chance of 0.15 would show as 15.
    hero.def = static_cast<int>(std::lround(combatant_defaults::kGodDodgeChance * 100.0f));
}

// Reads one list of god records. `Record` needs `place` and `godType`, and `readFields` fills in
// the rest. The result keeps the file's order and holds each god at most once.
template <class Record, class ReadFields>
std::vector<Record> ReadList(const ContentNode& root, std::string_view key, ReadFields readFields) {
    std::vector<Record> out;
    auto list = root.List(key, true, "none");
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto node = list->Item(i);
        if (!node.IsObject()) {
            node.Warn("", "not an object", "entry left out");
            continue;
        }
        Record record;
        // Kept as text because the index in `out` no longer matches the file once an entry has
        // been dropped.
        record.place = node.path();
        // The result is only acted on after the other fields are read, so an entry with a bad god
        // still gets its remaining problems reported in the same run.
        const bool known = ReadGod(node, record.godType);
        readFields(node, record);
        node.ReportUnknown();
        if (!known) continue;
        // Compares with kept entries only, so the first good entry for a god wins and a dropped
        // one does not block a later one.
        const bool twice =
            std::any_of(out.begin(), out.end(), [&](const Record& r) { return r.godType == record.godType; });
        if (twice) {
            node.Warn("godType", std::string("a second entry for ") + GodTypeName(record.godType),
                      "the first");
            continue;
        }
        out.push_back(std::move(record));
    }
    return out;
}

} // namespace

ArmoryContent ArmoryContent::Read(const nlohmann::json& doc, std::string_view fileName,
                                  const BattleContent* battle, engine::content::ContentReport& report) {
    ArmoryContent out;
    if (!doc.is_object()) {
        report.Fail(fileName, "not a JSON object", "an empty armory");
        return out;
    }
    ContentNode root(doc, std::string(fileName), "", report);
    out.heroes = ReadList<HeroRecord>(root, "heroes", [&](const ContentNode& node, HeroRecord& hero) {
        node.Read("heroName", hero.heroName);
        node.Read("model", hero.model);
        node.Read("banner", hero.banner);
        node.Read("weaponIcon", hero.weaponIcon);
        // An entry whose god could not be read is still Default here. It has been reported
        // already, and looking it up would add a second, misleading report about a battle record.
        if (battle && hero.godType != Enums::GodType::Default) TakeBattleNumbers(hero, *battle, node);
    });
    out.godStrip =
        ReadList<GodStripRecord>(root, "godStrip", [](const ContentNode& node, GodStripRecord& god) {
            node.Read("godName", god.godName);
            node.Read("titleBG", god.titleBG);
            node.Read("infoSprite1", god.infoSprite1);
            node.Read("infoSprite2", god.infoSprite2);
            node.Read("infoSprite3", god.infoSprite3);
            node.Read("winChance", god.winChance);
        });
    root.ReportUnknown();
    // Every god the fight knows can be picked, so each needs its entry.
    if (!battle) return out;
    for (const GodRecord& god : battle->gods) {
        // Looks at the records that were kept, so a god whose only entry was left out above is
        // reported here as well.
        const bool listed = std::any_of(out.heroes.begin(), out.heroes.end(),
                                        [&](const HeroRecord& h) { return h.godType == god.myType; });
        if (!listed && god.myType != Enums::GodType::Default)
            report.Warn(fileName, "heroes", std::string("no entry for ") + GodTypeName(god.myType),
                        "the god is not in the armory");
    }
    return out;
}

ArmoryContent ArmoryContent::Load(const std::string& path, const BattleContent* battle,
                                  engine::content::ContentReport& report) {
    const std::string label = std::filesystem::path(path).filename().string();
    auto doc = engine::content::ReadJsonFile(path, label, "an empty armory", report);
    // An empty `doc` means there is nothing to parse, and the caller gets a default ArmoryContent
    // with both lists empty.
    return doc ? Read(*doc, label, battle, report) : ArmoryContent{};
}

void ArmoryContent::CheckSprites(const std::function<bool(const std::string&)>& known,
                                 engine::content::ContentReport& report) const {
    // An empty name counts as no picture and passes without a report. `known` is called without a
    // check, so it must hold a function as soon as any record names a sprite.
    auto check = [&](const std::string& path, const std::string& name) {
        if (!name.empty() && !known(name))
            report.Warn(kFileName, path, "unknown sprite " + ContentNode::Quote(name),
                        "it anyway (it draws as nothing)");
    };
    for (const HeroRecord& hero : heroes) {
        check(hero.place + ".model", hero.model);
        check(hero.place + ".banner", hero.banner);
        check(hero.place + ".weaponIcon", hero.weaponIcon);
    }
    for (const GodStripRecord& god : godStrip) {
        check(god.place + ".titleBG", god.titleBG);
        check(god.place + ".infoSprite1", god.infoSprite1);
        check(god.place + ".infoSprite2", god.infoSprite2);
        check(god.place + ".infoSprite3", god.infoSprite3);
    }
}
