/*
 * Turns the JSON catalogue into shared read-only card records and files them among the engine's
 * resources. Each reader starts from a record that already holds its defaults and overwrites only
 * what it accepts, so a bad value costs a warning and not the card. Soldier templates are filled
 * in by a separate pass over a copy of the library, which lets the document be read before the
 * templates exist. Warnings from the passes gather in one report, and its count becomes the
 * caller's problem total.
 */
#include "game/cards/CardCatalogue.h"

#include "engine/content/ContentNode.h"
#include "engine/core/Resources.h"
#include "game/cards/CardEnumNames.h"
#include "game/cards/SpawnAmount.h"

#include <fstream>
#include <set>

using engine::content::ContentNode;
using engine::content::ContentReport;
using nlohmann::json;

namespace {

// A number above zero (or zero and above when `allowZero`); missing keeps `out`, and is
// reported when `required`.
void ReadAmount(const ContentNode& o, const char* key, float& out, bool required, bool allowZero = false) {
    if (!o.Has(key)) {
        if (required) o.Warn(key, "missing", ContentNode::Format(out));
        return;
    }
    const json& v = o.value()[key];
    if (!v.is_number()) {
        o.Warn(key, "expected a number", ContentNode::Format(out));
        return;
    }
    // The tests run on the float, so a positive number too small for one, such as 1e-60, counts as
    // 0.
    const float value = v.get<float>();
    if (value < 0 || (value == 0 && !allowZero)) {
        o.Warn(key, ContentNode::Format(value) + (allowZero ? " is negative" : " is not above 0"),
               ContentNode::Format(out));
        return;
    }
    out = value;
}

// A missing key leaves `out` alone, so the caller puts the fallback in it beforehand.
void ReadText(const ContentNode& o, const char* key, std::string& out, bool required = false) {
    if (!o.Has(key)) {
        if (required) o.Warn(key, "missing", ContentNode::Quote(out));
        return;
    }
    o.Read(key, out);
}

template <class E, size_t N> std::string Choices(const card_names::Table<E, N>& table) {
    std::string out;
    for (const auto& [n, v] : table)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// An enum written by name or by its whole-number value.
template <class E, size_t N>
void ReadNamed(const ContentNode& o, const char* key, const card_names::Table<E, N>& table, E& out,
               bool required = false) {
    // Taken from what `out` holds on entry, so the value named in the warning is the one that is
    // really kept.
    const std::string fallback(card_names::NameOf(table, out));
    if (!o.Has(key)) {
        if (required) o.Warn(key, "missing", fallback);
        return;
    }
    const json& v = o.value()[key];
    std::optional<E> value;
    // A value that is neither text nor a whole number, such as true or 1.5, passes both tests by
    // and ends in the warning below.
    if (v.is_string()) value = card_names::FromName(table, v.get<std::string>());
    if (v.is_number_integer()) value = card_names::FromInt(table, v.get<long long>());
    if (!value) {
        o.Warn(key, v.dump() + " is not one of " + Choices(table), fallback);
        return;
    }
    out = *value;
}

// The sprite carries nothing but its name at this stage; a card without an icon gets null, which
// the icon check passes over.
engine::SpritePtr IconNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// Fills in only the name and the class. The template pointer stays null until Bind looks it up, so
// a record straight from here cannot spawn anyone yet.
CardUnitBlueprint ReadBlueprint(const ContentNode& o, const char* key, bool required) {
    CardUnitBlueprint bp;
    ReadText(o, key, bp.name);
    if (bp.name.empty()) {
        if (required) o.Warn(key, "missing", "no soldier (a spawn card needs one of Tank, Archer, Healer)");
        return bp;
    }
    auto cls = card_names::FromName(card_names::kClasses, bp.name);
    // All is a valid class name elsewhere but stands for no single soldier, so it is turned down
    // like an unknown name.
    if (!cls || *cls == Enums::UnitClassType::All) {
        o.Warn(key, ContentNode::Quote(bp.name) + " is not one of Tank, Archer, Healer", "no soldier");
        bp.name.clear();
        return bp;
    }
    bp.soldierClass = cls;
    return bp;
}

// The name, text and icon every card shows; `fallbackName` when it names none.
template <class Record> void ReadFace(const ContentNode& o, Record& r, const char* fallbackName) {
    // The fallback goes in first, so a missing name is reported together with the text that will
    // be shown.
    r.CardName = fallbackName;
    ReadText(o, "CardName", r.CardName, true);
    ReadText(o, "Description", r.Description);
    std::string icon;
    ReadText(o, "Icon", icon);
    r.Icon = IconNamed(icon);
}

CardBase ReadCard(const ContentNode& o) {
    CardBase c;
    ReadFace(o, c, "Card");
    ReadText(o, "DescriptionOne", c.DescriptionOne);
    ReadNamed(o, "CardGodType", card_names::kGods, c.CardGodType);
    ReadNamed(o, "EffectType", card_names::kEffects, c.EffectType, true);
    // Settled before the soldier and the amount are read, because the effect decides whether their
    // absence is worth a warning. A Default card becomes a spawn card and is held to the same
    // demands.
    if (c.EffectType == Enums::CardEffectType::Default) {
        o.Warn("EffectType", "Default is only a filter value", "Spawn");
        c.EffectType = Enums::CardEffectType::Spawn;
    }
    const bool spawn = c.EffectType == Enums::CardEffectType::Spawn;
    c.UnitBlueprint = ReadBlueprint(o, "UnitBlueprint", spawn);
    ReadText(o, "SpawnAmount", c.SpawnAmount, spawn);
    // Checked for buff cards too; one that names no amount still holds the "1" it was created
    // with.
    if (!ParseSpawnAmount(c.SpawnAmount)) {
        o.Warn("SpawnAmount",
               ContentNode::Quote(c.SpawnAmount) + " is not a count (3), a range (2-4) or a multiplier (X2)",
               "\"1\"");
        c.SpawnAmount = "1";
    }
    c.UnitBlueprint2 = ReadBlueprint(o, "UnitBlueprint2", false);
    ReadText(o, "SpawnAmount2", c.SpawnAmount2);
    ReadNamed(o, "SpawnUnitLevel", card_names::kLevels, c.SpawnUnitLevel);
    ReadNamed(o, "TargetClass", card_names::kClasses, c.TargetClass);
    // Pairs each key with the field it fills, so the loop treats all six alike. Zero is refused:
    // CardBase::Apply multiplies maximum and current health by HpMultiplier, and a 0 would leave
    // the units with none.
    for (auto [key, member] :
         {std::pair{"DamageMultiplier", &c.DamageMultiplier}, std::pair{"HpMultiplier", &c.HpMultiplier},
          std::pair{"SpeedMultiplier", &c.SpeedMultiplier}, std::pair{"ReflectBoost", &c.ReflectBoost},
          std::pair{"DoodgeBoost", &c.DoodgeBoost}, std::pair{"MovementBoost", &c.MovementBoost}}) {
        ReadAmount(o, key, *member, false);
    }
    ReadNamed(o, "mySpecialUnlock", card_names::kUnlocks, c.mySpecialUnlock);
    o.ReportUnknown();
    return c;
}

GodCardRecord ReadGodCard(const ContentNode& o) {
    GodCardRecord g;
    ReadFace(o, g, "God card");
    ReadNamed(o, "CardGodType", card_names::kGods, g.CardGodType, true);
    // Only a warning: the record is still returned and joins the list with Default as its god.
    if (g.CardGodType == Enums::GodType::Default)
        o.Warn("CardGodType", "a god card needs a god", "none (it is never offered)");
    ReadNamed(o, "myGodCardAgressionType", card_names::kAggression, g.myGodCardAgressionType, true);
    // The fight reads these: every god card must set them.
    for (auto [key, member] :
         {std::pair{"BoostGodDamage", &g.BoostGodDamage},
          std::pair{"BoostGodAttackSpeed", &g.BoostGodAttackSpeed}, std::pair{"BoostGodHP", &g.BoostGodHP}}) {
        ReadAmount(o, key, *member, true);
    }
    // Unlike the three boosts above, a dodge chance of 0 is accepted, but leaving the key out is
    // still reported.
    ReadAmount(o, "BoostDodgeChance", g.BoostDodgeChance, true, true);
    ReadNamed(o, "myAbbility", card_names::kAbilities, g.myAbbility, true);
    for (auto [key, member] :
         {std::pair{"BoostArchersDamage", &g.BoostArchersDamage},
          std::pair{"BoostArchersAttackSpeed", &g.BoostArchersAttackSpeed},
          std::pair{"BoostTankDamage", &g.BoostTankDamage},
          std::pair{"BoostTankAttackSpeed", &g.BoostTankAttackSpeed},
          std::pair{"BoostHealersDamage", &g.BoostHealersDamage},
          std::pair{"BoostHealersAttackSpeed", &g.BoostHealersAttackSpeed},
          std::pair{"BoostUnitsHp", &g.BoostUnitsHp}, std::pair{"EnemyUnitsDamage", &g.EnemyUnitsDamage}}) {
        ReadAmount(o, key, *member, false);
    }
    // Zero is allowed here, being also the value these fields start with, so writing it out equals
    // leaving the key away.
    for (auto [key, member] :
         {std::pair{"KillRandomUnits", &g.KillRandomUnits}, std::pair{"AbilityCooldown", &g.AbilityCooldown},
          std::pair{"AbilityValue", &g.AbilityValue}}) {
        ReadAmount(o, key, *member, false, true);
    }
    o.ReportUnknown();
    return g;
}

// The path of a card in messages: its list place and, when it has one, its name.
std::string CardPath(const char* list, size_t i, const std::string& name) {
    // Places count from 0, so the third normal card gets "cards[2]" followed by its quoted name.
    std::string at = std::string(list) + "[" + std::to_string(i) + "]";
    if (!name.empty()) at += " " + ContentNode::Quote(name);
    return at;
}

ContentNode CardNode(const ContentNode& list, const char* key, size_t i) {
    const json& entry = list.value()[i];
    std::string name;
    // The name is looked up by hand because the entry may be null or no object at all, and a
    // faulty name should not be reported twice. The contains test must come before the brackets:
    // on a const JSON value they require an existing key.
    if (entry.is_object() && entry.contains("CardName") && entry["CardName"].is_string())
        name = entry["CardName"].get<std::string>();
    return ContentNode(entry, list.file(), CardPath(key, i, name), list.report());
}

// What the game needs of the whole catalogue: an opening card per class and two god cards
// per god.
void CheckCoverage(const CardLibrary& library, const ContentNode& doc) {
    // Looks at the class and not at the template, so the check already works on a library that has
    // not been bound. Empty slots are passed over by the null test.
    for (auto cls :
         {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer}) {
        bool found = false;
        for (const auto& c : library.allCards)
            found =
                found || (c && c->EffectType == Enums::CardEffectType::Spawn &&
                          c->CardGodType == Enums::GodType::Default && c->UnitBlueprint.soldierClass == cls);
        if (!found)
            doc.Warn("cards",
                     "no generic spawn card (CardGodType Default) for " +
                         std::string(card_names::NameOf(card_names::kClasses, cls)),
                     "none (the opening offers lack it)");
    }
    // Each god other than Default is asked for twice, once per aggression type, so a god without
    // cards gives two warnings.
    for (const auto& [name, god] : card_names::kGods) {
        if (god == Enums::GodType::Default) continue;
        for (auto type : {Enums::GodCardAgressionType::Offensive, Enums::GodCardAgressionType::Defensive}) {
            if (!library.GetGodCards(god, type))
                doc.Warn("godCards",
                         "no " + std::string(card_names::NameOf(card_names::kAggression, type)) +
                             " card for " + std::string(name),
                         "none");
        }
    }
}

// The sprite names the art manifest defines; none when there is no manifest to check against.
std::optional<std::set<std::string>> ArtSpriteNames(const std::string& contentDir) {
    // A report of its own, so trouble with the art manifest is not counted among the card
    // problems.
    ContentReport quiet;
    std::ifstream probe(contentDir + "/art/manifest.json");
    if (!probe) return std::nullopt;
    probe.close();
    auto manifest = engine::content::ReadJsonFile(contentDir + "/art/manifest.json", "art/manifest.json",
                                                  "no art", quiet);
    // Having no list differs from having an empty one: without a list the icon check is left out,
    // while an empty list would make every named icon unknown.
    if (!manifest || !manifest->contains("sprites") || !(*manifest)["sprites"].is_object())
        return std::nullopt;
    std::set<std::string> names;
    for (auto it = (*manifest)["sprites"].begin(); it != (*manifest)["sprites"].end(); ++it)
        names.insert(it.key());
    return names;
}

} // namespace

namespace CardCatalogue {

std::shared_ptr<CardLibrary> Read(const json& doc, std::string_view fileName, ContentReport& report) {
    auto library = std::make_shared<CardLibrary>();
    ContentNode root(doc, std::string(fileName), "", report);
    // Ends before the coverage check, so a document of the wrong shape gives one warning here and
    // not a further one for each class and god. The caller still gets a library, only an empty
    // one.
    if (!doc.is_object()) {
        report.Warn(fileName, "", "the catalogue must be an object with \"cards\" and \"godCards\"",
                    "no cards");
        return library;
    }
    // Every entry takes a place in allCards, null and malformed ones included. An index therefore
    // equals the position in the document, and the paths that Bind and CheckIcons build for these
    // cards point at the right entry.
    if (auto cards = root.List("cards", true, "no cards")) {
        for (size_t i = 0; i < cards->size(); ++i) {
            ContentNode o = CardNode(*cards, "cards", i);
            if (o.value().is_null()) {
                library->allCards.push_back(nullptr); // an empty slot, skipped by every draw
                continue;
            }
            if (!o.IsObject()) {
                o.Warn("", "expected a record", "an empty slot");
                library->allCards.push_back(nullptr);
                continue;
            }
            library->allCards.push_back(std::make_shared<const CardBase>(ReadCard(o)));
        }
    }
    if (auto gods = root.List("godCards", true, "no god cards")) {
        for (size_t i = 0; i < gods->size(); ++i) {
            ContentNode o = CardNode(*gods, "godCards", i);
            if (!o.IsObject()) {
                o.Warn("", "expected a record", "nothing (skipped)");
                continue;
            }
            library->allGodCards.push_back(std::make_shared<const GodCardRecord>(ReadGodCard(o)));
        }
    }
    root.ReportUnknown();
    // Must follow both lists, since it judges the finished library.
    CheckCoverage(*library, root);
    return library;
}

std::shared_ptr<CardLibrary> Bind(const CardLibrary& library, const engine::Resources& templates,
                                  ContentReport* report) {
    // Copies the lists of pointers, not the records behind them. Each normal card is then replaced
    // by a changed copy, so the source library and anyone holding its records see no difference;
    // god cards stay shared between the two.
    auto bound = std::make_shared<CardLibrary>(library);
    for (size_t i = 0; i < bound->allCards.size(); ++i) {
        if (!bound->allCards[i]) continue;
        CardBase card = *bound->allCards[i];
        for (auto [key, bp] : {std::pair{"UnitBlueprint", &card.UnitBlueprint},
                               std::pair{"UnitBlueprint2", &card.UnitBlueprint2}}) {
            // Skips buff cards and others that name no valid soldier; for them a missing template
            // is no problem.
            if (!bp->soldierClass) continue;
            // "Tank" is looked up as "Units/Tank". The name and class stay in the record, so a
            // bound library can be bound again to other templates. The pointer does not own the
            // template, which must outlive the records.
            bp->blueprint = templates.FindTemplate("Units/" + bp->name);
            if (!bp->blueprint && report)
                report->Warn(kFileName, CardPath("cards", i, card.CardName) + "." + key,
                             "no soldier template \"Units/" + bp->name + "\" is registered", "no soldier");
        }
        bound->allCards[i] = std::make_shared<const CardBase>(std::move(card));
    }
    return bound;
}

void CheckIcons(const CardLibrary& library, const std::function<bool(const std::string&)>& isSprite,
                ContentReport& report) {
    // An unknown sprite is only reported; the icon stays on the card.
    auto check = [&](const engine::SpritePtr& icon, const std::string& where) {
        if (icon && !isSprite(icon->name))
            report.Warn(kFileName, where + ".Icon", "unknown sprite " + ContentNode::Quote(icon->name),
                        "it anyway (it draws as nothing)");
    };
    for (size_t i = 0; i < library.allCards.size(); ++i)
        if (const auto& c = library.allCards[i]) check(c->Icon, CardPath("cards", i, c->CardName));
    for (size_t i = 0; i < library.allGodCards.size(); ++i)
        if (const auto& g = library.allGodCards[i]) check(g->Icon, CardPath("godCards", i, g->CardName));
}

std::shared_ptr<CardLibrary> Parse(const json& doc, std::string_view fileName,
                                   const engine::Resources* templates, int* problems) {
    ContentReport report;
    auto library = Read(doc, fileName, report);
    if (templates) library = Bind(*library, *templates, &report);
    // Read after binding, so missing soldier templates are part of the total.
    if (problems) *problems = report.count();
    return library;
}

std::shared_ptr<CardLibrary> Load(const std::string& contentDir, const engine::Resources* templates,
                                  int* problems) {
    ContentReport report;
    auto doc =
        engine::content::ReadJsonFile(contentDir + "/" + kFileName, kFileName, "no in-battle cards", report);
    // Callers get an empty library and never null, and the count covers the failed read.
    if (!doc) {
        if (problems) *problems = report.count();
        return std::make_shared<CardLibrary>();
    }
    // Reading, binding and the icon check share one report, so the total below spans all three.
    auto library = Read(*doc, kFileName, report);
    if (templates) library = Bind(*library, *templates, &report);
    if (auto sprites = ArtSpriteNames(contentDir))
        CheckIcons(
            *library, [&](const std::string& n) { return sprites->count(n) > 0; }, report);
    if (problems) *problems = report.count();
    return library;
}

std::shared_ptr<const CardLibrary> Register(engine::Resources& resources, const CardLibrary& library) {
    // Binding with no report keeps this quiet: a class without a template simply leaves its cards
    // unable to spawn.
    std::shared_ptr<const CardLibrary> bound = Bind(library, resources, nullptr);
    // The cast only drops a const added on the line above; Bind created the library as a
    // changeable object. The resource folder and the caller then share it.
    resources.AddAsset<CardLibrary>(kAssetPath, std::const_pointer_cast<CardLibrary>(bound));
    return bound;
}

std::shared_ptr<const CardLibrary> Register(engine::Resources& resources, const std::string& contentDir) {
    // The soldier templates must be registered before this call, since binding happens during the
    // load. An unreadable file still files an empty library under the path.
    auto library = Load(contentDir, &resources);
    resources.AddAsset<CardLibrary>(kAssetPath, library);
    return library;
}

std::shared_ptr<const CardLibrary> Find(const engine::Resources& resources) {
    return resources.LoadAsset<CardLibrary>(kAssetPath);
}

} // namespace CardCatalogue
