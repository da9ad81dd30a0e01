/*
 * Turns the JSON battle records into a BattleContent. LoadBattleContent reads units.json and hands
 * it to ParseBattleContent, where ReadDocument fills the lists through ReadList and one small
 * reader per record type, then reads the animators, and last lets ResolveNames check the names
 * that records give one another. The readers share one ContentReport through their nodes: a
 * problem becomes a warning there, and reading goes on with a default, an empty name or a skipped
 * entry. The Find methods search the finished lists by class or god.
 */
#include "game/battle/BattleContent.h"

#include "engine/content/ContentNode.h"

#include <algorithm>
#include <set>

using engine::content::ContentNode;
using engine::content::ContentReport;
using nlohmann::json;

namespace {

constexpr float kBig = 1e6f;
// The bound ReadEnum gets for `unitClass`. A new class needs it raised, and a place in the class
// loop of ResolveNames.
constexpr int kClassCount = 3;

// The fields soldiers and gods share. Gods walk at least 1, soldiers may be slower.
void ReadCombatant(const ContentNode& o, CombatantRecord& c, float minMoveSpeed) {
    o.ReadEnum("unitClass", c.unitClass, kClassCount);
    // `c` arrives holding the defaults of CombatantRecord, which stay where a key is absent.
    // Health, cooldown and attack distance have a floor above 0, while damage and jitter may be 0.
    o.Read("MaxHealth", c.MaxHealth, 0.01f, kBig);
    o.Read("Damage", c.Damage, 0, kBig);
    o.Read("MoveSpeed", c.MoveSpeed, minMoveSpeed, 100);
    o.Read("AttackCooldown", c.AttackCooldown, 0.05f, 60);
    o.Read("AttackDistance", c.AttackDistance, 0.05f, 50);
    o.Read("CooldownJitterPercent", c.CooldownJitterPercent, 0, 1);
    o.Read("arrow", c.arrow);
}

SoldierRecord ReadSoldier(const ContentNode& o, size_t i) {
    SoldierRecord s;
    // Set before the read, so a record without a name still has one. The number is the entry's
    // place in the JSON list, skipped entries included: if entry 0 is skipped, the next one is
    // Soldier1 although it sits at index 0 of `soldiers`.
    s.name = "Soldier" + std::to_string(i);
    o.Read("name", s.name);
    ReadCombatant(o, s, 0.6f);
    o.Read("CohesionWeight", s.CohesionWeight, 0, 10);
    o.Read("SeparationWeight", s.SeparationWeight, 0, 10);
    o.Read("AlignmentWeight", s.AlignmentWeight, 0, 10);
    o.Read("HealsBeforeSpent", s.HealsBeforeSpent, 0, 100000);
    o.Read("colliderRadius", s.colliderRadius, 0.01f, 10);
    o.Read("weapon", s.weapon);
    o.ReportUnknown();
    return s;
}

GodRecord ReadGod(const ContentNode& o, size_t i) {
    GodRecord g;
    g.name = "God" + std::to_string(i);
    o.Read("name", g.name);
    o.ReadEnum("myType", g.myType, Enums::kGodTypeCount);
    ReadCombatant(o, g, 1.0f);
    o.Read("colliderRadius", g.colliderRadius, 0.01f, 10);
    o.Read("meteorite", g.meteorite);
    // Has to follow the read of `name`: a god that gives no bodySprite uses its own name as the
    // sprite's name.
    g.bodySprite = g.name;
    o.Read("bodySprite", g.bodySprite);
    o.ReportUnknown();
    return g;
}

ArrowRecord ReadArrow(const ContentNode& o, size_t i) {
    ArrowRecord a;
    a.name = "Arrow" + std::to_string(i);
    o.Read("name", a.name);
    o.Read("sprite", a.sprite);
    o.Read("Speed", a.Speed, 0.1f, 1000);
    o.Read("colliderRadius", a.colliderRadius, 0.01f, 10);
    o.ReportUnknown();
    return a;
}

MeteoriteRecord ReadMeteorite(const ContentNode& o, size_t i) {
    MeteoriteRecord m;
    m.name = "Meteorite" + std::to_string(i);
    o.Read("name", m.name);
    o.Read("sprite", m.sprite);
    o.Read("fallSpeedMin", m.fallSpeedMin, 0, 1000);
    o.Read("fallSpeedMax", m.fallSpeedMax, 0, 1000);
    // Keeps the range in order. A record that gives fallSpeedMin 30 and no fallSpeedMax meets the
    // default maximum of 20, so the maximum is raised to 30 and the record falls at exactly that
    // speed.
    if (m.fallSpeedMax < m.fallSpeedMin) {
        o.Warn("fallSpeedMax", "is below fallSpeedMin", "fallSpeedMin");
        m.fallSpeedMax = m.fallSpeedMin;
    }
    o.Read("damage", m.damage, 0, 1000000);
    o.Read("lifetime", m.lifetime, 0, 60);
    o.ReportUnknown();
    return m;
}

EffectRecord ReadEffect(const ContentNode& o, size_t i) {
    EffectRecord e;
    e.name = "Effect" + std::to_string(i);
    o.Read("name", e.name);
    o.Read("duration", e.duration, 0, 60);
    o.Read("burstCount", e.burstCount, 0, 1000);
    o.Read("startLifetime", e.startLifetime, 0, 60);
    o.Read("sprite", e.sprite);
    o.Read("poolCount", e.poolCount, 0, 1000);
    o.ReportUnknown();
    return e;
}

UpgradeLookRecord ReadUpgradeLook(const ContentNode& o) {
    UpgradeLookRecord u;
    o.ReadEnum("god", u.god, Enums::kGodTypeCount);
    for (auto [key, list] :
         {std::pair{"helmets", &u.helmets}, std::pair{"tankWeapons", &u.tankWeapons},
          std::pair{"archerWeapons", &u.archerWeapons}, std::pair{"healerWeapons", &u.healerWeapons}}) {
        o.Read(key, *list);
        // The list stays empty after the warning, so a look can leave here with nothing to pick
        // from in that slot.
        if (list->empty()) o.Warn(key, "needs at least one sprite", "none");
    }
    o.Read("tankArmour", u.tankArmour);
    o.Read("archerArmour", u.archerArmour);
    o.Read("healerArmour", u.healerArmour);
    o.ReportUnknown();
    return u;
}

IslandRecord ReadIsland(const ContentNode& o) {
    IslandRecord island;
    o.Read("Radius", island.Radius);
    o.Read("g1", island.g1);
    o.Read("g2", island.g2);
    o.Read("grounds", island.grounds);
    o.Read("startGround", island.startGround);
    o.Read("groundWalkRadius", island.groundWalkRadius);
    // Grounds are scaled by Radius / groundWalkRadius, so a 0 here would divide by zero. Both axes
    // are reset together: {5, 0} becomes {3, 3}, and the valid 5 is dropped as well.
    if (island.groundWalkRadius.x <= 0 || island.groundWalkRadius.y <= 0) {
        island.groundWalkRadius = IslandRecord{}.groundWalkRadius;
        o.Warn("groundWalkRadius", "must be above 0", ContentNode::Format(island.groundWalkRadius));
    }
    o.ReportUnknown();
    return island;
}

// Reads every entry of a list with `read`; `records` says whether a non-record entry is
// skipped (true) or read as a record of defaults (false).
template <class Record, class ReadFn>
void ReadList(const ContentNode& doc, const char* key, bool required, bool records, std::vector<Record>& out,
              ReadFn read) {
    auto list = doc.List(key, required, std::string("no ") + key);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        ContentNode o = list->Item(i);
        // A skipped entry adds nothing to `out`, so later records sit at a lower index there than
        // in the JSON; `read` gets the JSON index. In a list read with `records` false, an entry
        // that is a bare number still becomes a record with a default name such as Arrow0, which
        // ResolveNames then counts as defined.
        if (records && !o.IsObject()) {
            o.Warn("", "expected a record", "nothing (skipped)");
            continue;
        }
        out.push_back(read(o, i));
    }
}

// A class's controller may name the soldiers' controller it "extends" and list only the
// states it plays differently; the result is the base with those states put in.
std::optional<json> MergeExtends(const ContentNode& animators, const char* key, const json& record) {
    // Gives an empty string for a state that is no object or whose name is no string;
    // get<std::string>() would throw on another type.
    auto nameOf = [](const json& s) {
        auto n = s.is_object() ? s.find("name") : s.end();
        return n != s.end() && n->is_string() ? n->get<std::string>() : std::string();
    };
    auto extends = record.is_object() ? record.find("extends") : record.end();
    // Without "extends" the value goes back untouched, even if it is no object; judging it is left
    // to AnimatorController::FromJson.
    if (extends == record.end()) return record;
    const json& all = animators.value();
    auto base = extends->is_string() ? all.find(extends->get<std::string>()) : all.end();
    auto own = record.find("states");
    // The order of these tests matters: operator[] on a const json must not be asked for a missing
    // key, so contains() comes first. On failure the empty result leaves the class's slot null,
    // and SoldierAnimatorFor falls back on the soldiers' controller.
    if (base == all.end() || !base->is_object() || !base->contains("states") ||
        !(*base)["states"].is_array() || own == record.end() || !own->is_array()) {
        animators.Warn(std::string(key) + ".extends", "names no controller with states",
                       "the soldiers' controller");
        return std::nullopt;
    }
    // Everything but the name and the states comes from the base; other fields of `record` are not
    // carried over. A base with Idle, Walk, Attack and a record with Attack, Cheer give Idle,
    // Walk, the record's Attack, Cheer.
    json merged = *base;
    merged["name"] = key;
    json& states = merged["states"];
    for (const json& state : *own) {
        // The search also covers states put in by earlier rounds, so of two states with one name
        // in the record the later wins. Nameless states compare equal and replace one another too.
        auto same = std::find_if(states.begin(), states.end(),
                                 [&](const json& s) { return nameOf(s) == nameOf(state); });
        if (same != states.end())
            *same = state;
        else
            states.push_back(state);
    }
    return merged;
}

void ReadAnimators(const ContentNode& doc, BattleContent& c) {
    auto animators = doc.Object("animators", true, "no animations");
    if (!animators) return;
    for (auto [key, slot] : {std::pair{"Soldier", &c.soldierAnimator}, std::pair{"God", &c.godAnimator}}) {
        if (auto a = animators->Child(key))
            *slot = engine::AnimatorController::FromJson(*a);
        else
            animators->Warn(key, "missing controller", "none (the combatants will not animate)");
    }
    // Archer and Healer are optional and their absence gives no warning, unlike Soldier and God
    // above.
    for (auto [key, slot] :
         {std::pair{"Archer", &c.archerAnimator}, std::pair{"Healer", &c.healerAnimator}}) {
        auto a = animators->Child(key);
        if (!a) continue;
        // The merged JSON lives in `record` until FromJson returns. The new node takes over the
        // file, path and report of the class's entry, so problems in the merged states are
        // reported under that class.
        if (auto record = MergeExtends(*animators, key, a->value()))
            *slot = engine::AnimatorController::FromJson(
                ContentNode(*record, animators->file(), animators->PathOf(key), animators->report()));
    }
    if (auto a = animators->Child("Island")) c.islandAnimator = engine::AnimatorController::FromJson(*a);
    animators->ReportUnknown();
}

// Names one record gives another: arrows and meteorites must be defined, every class needs
// its soldier and every god its record.
void ResolveNames(const ContentNode& doc, BattleContent& c) {
    // Works on the finished lists, so a soldier may name an arrow that stands further down in the
    // document.
    std::set<std::string> arrows, meteorites;
    for (auto& a : c.arrows)
        arrows.insert(a.name);
    for (auto& m : c.meteorites)
        meteorites.insert(m.name);
    auto check = [&](const std::string& at, const char* kind, const std::set<std::string>& defined,
                     std::string& name) {
        // An empty name means none was given and passes silently. An unknown one is cleared, so
        // users of the record need to test for empty and not for a name without a record.
        if (name.empty() || defined.count(name)) return;
        doc.Warn(at, std::string("unknown ") + kind + " " + ContentNode::Quote(name), "none");
        name.clear();
    };
    for (size_t i = 0; i < c.soldiers.size(); ++i) {
        auto& s = c.soldiers[i];
        const std::string at = "soldiers[" + std::to_string(i) + "].arrow";
        check(at, "arrow", arrows, s.arrow);
        // Runs after `check`, which may just have cleared the name: an archer with an undefined
        // arrow gets two warnings, one for the unknown name and one for having no arrow.
        if (s.unitClass == Enums::UnitClassType::Archer && s.arrow.empty())
            doc.Warn(at, "an archer needs an arrow", "none (it will not shoot)");
    }
    for (size_t i = 0; i < c.gods.size(); ++i) {
        const std::string at = "gods[" + std::to_string(i) + "]";
        check(at + ".arrow", "arrow", arrows, c.gods[i].arrow);
        check(at + ".meteorite", "meteorite", meteorites, c.gods[i].meteorite);
    }
    // A gap is reported but not filled, so FindSoldier and FindGod can still return null for these
    // types.
    for (auto type : {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer})
        if (!c.FindSoldier(type))
            doc.Warn("soldiers", std::string("no record for class ") + UnitClassName(type), "none");
    // Every god the islands and cards can name needs its record.
    for (int g = 1; g < Enums::kGodTypeCount; ++g)
        if (!c.FindGod(static_cast<Enums::GodType>(g)))
            doc.Warn("gods", std::string("no record for ") + GodTypeName(static_cast<Enums::GodType>(g)),
                     "none (that god never appears)");
}

void ReadDocument(const ContentNode& doc, BattleContent& c) {
    ReadList(doc, "soldiers", true, true, c.soldiers, ReadSoldier);
    ReadList(doc, "gods", true, true, c.gods, ReadGod);
    ReadList(doc, "arrows", true, false, c.arrows, ReadArrow);
    ReadList(doc, "meteorites", true, false, c.meteorites, ReadMeteorite);
    ReadList(doc, "effects", false, false, c.effects, ReadEffect);
    if (auto bodies = doc.Object("bodies", true, "no body sprites")) {
        bodies->Read("player", c.playerBody);
        bodies->Read("enemy", c.enemyBody);
        bodies->ReportUnknown();
    }
    ReadList(doc, "upgradeLooks", false, false, c.upgradeLooks,
             [](const ContentNode& o, size_t) { return ReadUpgradeLook(o); });
    doc.Read("meteoriteOffset", c.meteoriteOffset);
    if (auto rules = doc.Object("talentRules", false, "the default talent rules")) {
        rules->Read("critMultiplier", c.talentCritMultiplier, 1, 100);
        rules->ReportUnknown();
    }
    // An island that is missing or no object leaves the defaults of IslandRecord in place.
    if (auto island = doc.Child("island"); island && island->IsObject()) c.island = ReadIsland(*island);
    ReadAnimators(doc, c);
    doc.ReportUnknown();
    ResolveNames(doc, c);
}

} // namespace

// The first record of a class wins; a second one is not reachable this way. The pointer leads into
// `soldiers` and holds until that list changes or the content is destroyed.
const SoldierRecord* BattleContent::FindSoldier(Enums::UnitClassType type) const {
    for (auto& s : soldiers)
        if (s.unitClass == type) return &s;
    return nullptr;
}

// Returns a reference to a member, so it must not outlive this content. The pointer in it is null
// when the class has no controller of its own and the soldiers' one is missing too.
const std::shared_ptr<const engine::AnimatorController>&
BattleContent::SoldierAnimatorFor(Enums::UnitClassType type) const {
    if (type == Enums::UnitClassType::Archer && archerAnimator) return archerAnimator;
    if (type == Enums::UnitClassType::Healer && healerAnimator) return healerAnimator;
    return soldierAnimator;
}

const GodRecord* BattleContent::FindGod(Enums::GodType type) const {
    for (auto& g : gods)
        if (g.myType == type) return &g;
    return nullptr;
}

BattleContent ParseBattleContent(const json& doc, std::string_view fileName, ContentReport* report) {
    ContentReport local;
    ContentReport& out = report ? *report : local;
    // A caller's report may already hold lines from other files. With 3 there before, the copy
    // below starts at the fourth, so `warnings` gets those of this parse alone.
    const size_t before = out.warnings().size();
    BattleContent c;
    ContentNode root(doc, std::string(fileName), "", out);
    // A document of another shape gives this one warning and an empty content; ResolveNames is not
    // run, so no missing classes or gods are listed on top.
    if (!doc.is_object())
        out.Warn(fileName, "", "expected an object with the battle records", "no records");
    else
        ReadDocument(root, c);
    c.warnings.assign(out.warnings().begin() + static_cast<std::ptrdiff_t>(before), out.warnings().end());
    return c;
}

BattleContent LoadBattleContent(const std::string& contentDir, ContentReport* report) {
    ContentReport local;
    ContentReport& out = report ? *report : local;
    auto doc =
        engine::content::ReadJsonFile(contentDir + "/units.json", "units.json", "no battle records", out);
    if (!doc) {
        BattleContent c;
        // Relies on the failed read having added its line to the report: back() on an empty list
        // is undefined.
        c.warnings = {out.warnings().back()};
        return c;
    }
    return ParseBattleContent(*doc, "units.json", &out);
}
