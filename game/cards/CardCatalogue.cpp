#include "game/cards/CardCatalogue.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/cards/CardEnumNames.h"
#include "game/cards/SpawnAmount.h"

#include <fstream>
#include <initializer_list>
#include <set>

using nlohmann::json;

namespace {

// Reads one record's fields, logging every problem with the file and field it concerns.
class FieldReader {
  public:
    FieldReader(const json& obj, std::string where, int& problems)
        : obj_(obj), where_(std::move(where)), problems_(problems) {}

    void Problem(std::string_view field, const std::string& what) const {
        ++problems_;
        engine::Log::Warning(where_ + "." + std::string(field) + ": " + what);
    }
    bool Has(const char* key) const { return obj_.contains(key) && !obj_[key].is_null(); }

    std::string String(const char* key, std::string fallback, bool required = false) const {
        if (!Has(key)) {
            if (required) Problem(key, "missing; using \"" + fallback + "\"");
            return fallback;
        }
        if (!obj_[key].is_string()) {
            Problem(key, "is not a text; using \"" + fallback + "\"");
            return fallback;
        }
        return obj_[key].get<std::string>();
    }

    // A number above zero (or zero and above when `allowZero`).
    float Number(const char* key, float fallback, bool required, bool allowZero = false) const {
        if (!Has(key)) {
            if (required) Problem(key, "missing; using " + Format(fallback));
            return fallback;
        }
        if (!obj_[key].is_number()) {
            Problem(key, "is not a number; using " + Format(fallback));
            return fallback;
        }
        float v = obj_[key].get<float>();
        if (v < 0 || (v == 0 && !allowZero)) {
            Problem(key, Format(v) + (allowZero ? " is negative" : " is not above 0") + "; using " +
                             Format(fallback));
            return fallback;
        }
        return v;
    }

    template <class E, size_t N>
    E Enum(const char* key, const card_names::Table<E, N>& table, E fallback, bool required = false) const {
        if (!Has(key)) {
            if (required) Problem(key, "missing; using " + std::string(card_names::NameOf(table, fallback)));
            return fallback;
        }
        const json& v = obj_[key];
        std::optional<E> value;
        if (v.is_string()) value = card_names::FromName(table, v.get<std::string>());
        if (v.is_number_integer()) value = card_names::FromInt(table, v.get<long long>());
        if (!value) {
            Problem(key, v.dump() + " is not one of " + Choices(table) + "; using " +
                             std::string(card_names::NameOf(table, fallback)));
            return fallback;
        }
        return *value;
    }

    void RejectUnknown(std::initializer_list<const char*> known) const {
        for (auto it = obj_.begin(); it != obj_.end(); ++it) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok) Problem(it.key(), "unknown field; ignored");
        }
    }

    const std::string& where() const { return where_; }

  private:
    static std::string Format(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    template <class E, size_t N> static std::string Choices(const card_names::Table<E, N>& table) {
        std::string out;
        for (const auto& [n, v] : table)
            out += (out.empty() ? "" : ", ") + std::string(n);
        return out;
    }

    const json& obj_;
    std::string where_;
    int& problems_;
};

engine::SpritePtr IconNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

CardUnitBlueprint ReadBlueprint(const FieldReader& r, const char* key, bool required,
                                const engine::Resources* templates) {
    CardUnitBlueprint bp;
    bp.name = r.String(key, "", false);
    if (bp.name.empty()) {
        if (required) r.Problem(key, "missing; a spawn card needs one of Tank, Archer, Healer");
        return bp;
    }
    auto cls = card_names::FromName(card_names::kClasses, bp.name);
    if (!cls || *cls == Enums::UnitClassType::All) {
        r.Problem(key, "\"" + bp.name + "\" is not one of Tank, Archer, Healer; no soldier");
        bp.name.clear();
        return bp;
    }
    bp.soldierClass = cls;
    if (templates) {
        bp.blueprint = templates->FindTemplate("Units/" + bp.name);
        if (!bp.blueprint) r.Problem(key, "no soldier template \"Units/" + bp.name + "\" is registered");
    }
    return bp;
}

CardBase ReadCard(const json& obj, std::string where, int& problems, const engine::Resources* templates) {
    FieldReader r(obj, std::move(where), problems);
    r.RejectUnknown({"CardName", "Description", "Icon", "CardGodType", "EffectType", "UnitBlueprint",
                     "SpawnAmount", "UnitBlueprint2", "SpawnAmount2", "SpawnUnitLevel", "TargetClass",
                     "DamageMultiplier", "HpMultiplier", "SpeedMultiplier", "ReflectBoost", "DoodgeBoost",
                     "MovementBoost", "mySpecialUnlock"});
    CardBase c;
    c.CardName = r.String("CardName", "Card", true);
    c.Description = r.String("Description", "");
    c.Icon = IconNamed(r.String("Icon", ""));
    c.CardGodType = r.Enum("CardGodType", card_names::kGods, Enums::GodType::Default);
    c.EffectType = r.Enum("EffectType", card_names::kEffects, Enums::CardEffectType::Spawn, true);
    if (c.EffectType == Enums::CardEffectType::Default) {
        r.Problem("EffectType", "Default is only a filter value; using Spawn");
        c.EffectType = Enums::CardEffectType::Spawn;
    }
    const bool spawn = c.EffectType == Enums::CardEffectType::Spawn;
    c.UnitBlueprint = ReadBlueprint(r, "UnitBlueprint", spawn, templates);
    c.SpawnAmount = r.String("SpawnAmount", "1", spawn);
    if (!ParseSpawnAmount(c.SpawnAmount)) {
        r.Problem("SpawnAmount",
                  "\"" + c.SpawnAmount +
                      "\" is not a count (3), a range (2-4) or a multiplier (X2); using \"1\"");
        c.SpawnAmount = "1";
    }
    c.UnitBlueprint2 = ReadBlueprint(r, "UnitBlueprint2", false, templates);
    c.SpawnAmount2 = r.String("SpawnAmount2", "0");
    c.SpawnUnitLevel = r.Enum("SpawnUnitLevel", card_names::kLevels, UnitLevel::Level1);
    c.TargetClass = r.Enum("TargetClass", card_names::kClasses, Enums::UnitClassType::Tank);
    c.DamageMultiplier = r.Number("DamageMultiplier", 1, false);
    c.HpMultiplier = r.Number("HpMultiplier", 1, false);
    c.SpeedMultiplier = r.Number("SpeedMultiplier", 1, false);
    c.ReflectBoost = r.Number("ReflectBoost", 1, false);
    c.DoodgeBoost = r.Number("DoodgeBoost", 1, false);
    c.MovementBoost = r.Number("MovementBoost", 1, false);
    c.mySpecialUnlock = r.Enum("mySpecialUnlock", card_names::kUnlocks, Enums::SpecialUnlocks::None);
    return c;
}

GodCardRecord ReadGodCard(const json& obj, std::string where, int& problems) {
    FieldReader r(obj, std::move(where), problems);
    r.RejectUnknown({"CardName",
                     "Description",
                     "Icon",
                     "CardGodType",
                     "myGodCardAgressionType",
                     "BoostGodDamage",
                     "BoostGodAttackSpeed",
                     "BoostGodHP",
                     "BoostArchersDamage",
                     "BoostArchersAttackSpeed",
                     "BoostTankDamage",
                     "BoostTankAttackSpeed",
                     "BoostHealersDamage",
                     "BoostHealersAttackSpeed",
                     "BoostDodgeChance",
                     "BoostUnitsHp",
                     "EnemyUnitsDamage",
                     "KillRandomUnits",
                     "myAbbility",
                     "AbilityCooldown",
                     "AbilityValue"});
    GodCardRecord g;
    g.CardName = r.String("CardName", "God card", true);
    g.Description = r.String("Description", "");
    g.Icon = IconNamed(r.String("Icon", ""));
    g.CardGodType = r.Enum("CardGodType", card_names::kGods, Enums::GodType::Default, true);
    if (g.CardGodType == Enums::GodType::Default)
        r.Problem("CardGodType", "a god card needs a god; it is never offered");
    g.myGodCardAgressionType = r.Enum("myGodCardAgressionType", card_names::kAggression,
                                      Enums::GodCardAgressionType::Offensive, true);
    // The fight reads these: every god card must set them.
    g.BoostGodDamage = r.Number("BoostGodDamage", 1, true);
    g.BoostGodAttackSpeed = r.Number("BoostGodAttackSpeed", 1, true);
    g.BoostGodHP = r.Number("BoostGodHP", 1, true);
    g.BoostDodgeChance = r.Number("BoostDodgeChance", 1, true, true);
    g.myAbbility = r.Enum("myAbbility", card_names::kAbilities, Enums::GodAbbilites::None, true);
    g.BoostArchersDamage = r.Number("BoostArchersDamage", 1, false);
    g.BoostArchersAttackSpeed = r.Number("BoostArchersAttackSpeed", 1, false);
    g.BoostTankDamage = r.Number("BoostTankDamage", 1, false);
    g.BoostTankAttackSpeed = r.Number("BoostTankAttackSpeed", 1, false);
    g.BoostHealersDamage = r.Number("BoostHealersDamage", 1, false);
    g.BoostHealersAttackSpeed = r.Number("BoostHealersAttackSpeed", 1, false);
    g.BoostUnitsHp = r.Number("BoostUnitsHp", 1, false);
    g.EnemyUnitsDamage = r.Number("EnemyUnitsDamage", 1, false);
    g.KillRandomUnits = r.Number("KillRandomUnits", 0, false, true);
    g.AbilityCooldown = r.Number("AbilityCooldown", 0, false, true);
    g.AbilityValue = r.Number("AbilityValue", 0, false, true);
    return g;
}

// What the game needs of the whole catalogue: an opening card per class and two god cards
// per god.
void CheckCoverage(const CardLibrary& library, std::string_view fileName, int& problems) {
    auto report = [&](const std::string& what) {
        ++problems;
        engine::Log::Warning(std::string(fileName) + ": " + what);
    };
    for (auto cls :
         {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer}) {
        bool found = false;
        for (const auto& c : library.allCards)
            found =
                found || (c && c->EffectType == Enums::CardEffectType::Spawn &&
                          c->CardGodType == Enums::GodType::Default && c->UnitBlueprint.soldierClass == cls);
        if (!found)
            report("cards: no generic spawn card (CardGodType Default) for " +
                   std::string(card_names::NameOf(card_names::kClasses, cls)) +
                   "; the opening offers lack it");
    }
    for (const auto& [name, god] : card_names::kGods) {
        if (god == Enums::GodType::Default) continue;
        for (auto type : {Enums::GodCardAgressionType::Offensive, Enums::GodCardAgressionType::Defensive}) {
            if (!library.GetGodCards(god, type))
                report("godCards: no " + std::string(card_names::NameOf(card_names::kAggression, type)) +
                       " card for " + std::string(name));
        }
    }
}

// The sprite names the art manifest defines; none when there is no manifest to check against.
std::optional<std::set<std::string>> ArtSpriteNames(const std::string& contentDir) {
    std::ifstream in(contentDir + "/art/manifest.json");
    if (!in) return std::nullopt;
    json manifest = json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("sprites") || !manifest["sprites"].is_object())
        return std::nullopt;
    std::set<std::string> names;
    for (auto it = manifest["sprites"].begin(); it != manifest["sprites"].end(); ++it)
        names.insert(it.key());
    return names;
}

void CheckIcons(const CardLibrary& library, const std::set<std::string>& sprites, int& problems) {
    auto check = [&](const engine::SpritePtr& icon, const std::string& where) {
        if (icon && !sprites.count(icon->name)) {
            ++problems;
            engine::Log::Warning(where + ".Icon: no sprite \"" + icon->name + "\" in art/manifest.json");
        }
    };
    for (size_t i = 0; i < library.allCards.size(); ++i)
        if (const auto& c = library.allCards[i])
            check(c->Icon, std::string(CardCatalogue::kFileName) + ": cards[" + std::to_string(i) + "] \"" +
                               c->CardName + "\"");
    for (size_t i = 0; i < library.allGodCards.size(); ++i)
        if (const auto& g = library.allGodCards[i])
            check(g->Icon, std::string(CardCatalogue::kFileName) + ": godCards[" + std::to_string(i) +
                               "] \"" + g->CardName + "\"");
}

} // namespace

namespace CardCatalogue {

std::shared_ptr<CardLibrary> Parse(const json& doc, std::string_view fileName,
                                   const engine::Resources* templates, int* problemsOut) {
    int problems = 0;
    auto library = std::make_shared<CardLibrary>();
    const std::string file(fileName);
    if (!doc.is_object()) {
        engine::Log::Warning(file + ": the catalogue must be an object with \"cards\" and \"godCards\"");
        if (problemsOut) *problemsOut = 1;
        return library;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "cards" && it.key() != "godCards" && it.key() != "notes") {
            ++problems;
            engine::Log::Warning(file + ": " + it.key() + ": unknown field; ignored");
        }
    auto list = [&](const char* key) -> const json* {
        if (!doc.contains(key) || !doc[key].is_array()) {
            ++problems;
            engine::Log::Warning(file + ": " + key + ": missing or not a list");
            return nullptr;
        }
        return &doc[key];
    };
    if (const json* cards = list("cards")) {
        for (size_t i = 0; i < cards->size(); ++i) {
            const json& entry = (*cards)[i];
            std::string where = file + ": cards[" + std::to_string(i) + "]";
            if (entry.is_null()) {
                library->allCards.push_back(nullptr); // an empty slot, skipped by every draw
                continue;
            }
            if (!entry.is_object()) {
                ++problems;
                engine::Log::Warning(where + ": is not a record; left as an empty slot");
                library->allCards.push_back(nullptr);
                continue;
            }
            if (entry.contains("CardName") && entry["CardName"].is_string())
                where += " \"" + entry["CardName"].get<std::string>() + "\"";
            library->allCards.push_back(
                std::make_shared<const CardBase>(ReadCard(entry, where, problems, templates)));
        }
    }
    if (const json* gods = list("godCards")) {
        for (size_t i = 0; i < gods->size(); ++i) {
            const json& entry = (*gods)[i];
            std::string where = file + ": godCards[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                ++problems;
                engine::Log::Warning(where + ": is not a record; ignored");
                continue;
            }
            if (entry.contains("CardName") && entry["CardName"].is_string())
                where += " \"" + entry["CardName"].get<std::string>() + "\"";
            library->allGodCards.push_back(
                std::make_shared<const GodCardRecord>(ReadGodCard(entry, where, problems)));
        }
    }
    CheckCoverage(*library, fileName, problems);
    if (problemsOut) *problemsOut = problems;
    return library;
}

std::shared_ptr<CardLibrary> Load(const std::string& contentDir, const engine::Resources* templates,
                                  int* problems) {
    const std::string path = contentDir + "/" + kFileName;
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error(std::string(kFileName) + ": cannot be read at " + path + "; no in-battle cards");
        if (problems) *problems = 1;
        return std::make_shared<CardLibrary>();
    }
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        engine::Log::Error(std::string(kFileName) + ": is not valid JSON; no in-battle cards");
        if (problems) *problems = 1;
        return std::make_shared<CardLibrary>();
    }
    int found = 0;
    auto library = Parse(doc, kFileName, templates, &found);
    if (auto sprites = ArtSpriteNames(contentDir)) CheckIcons(*library, *sprites, found);
    if (problems) *problems = found;
    return library;
}

std::shared_ptr<const CardLibrary> Register(engine::Resources& resources, const std::string& contentDir) {
    auto library = Load(contentDir, &resources);
    resources.AddAsset<CardLibrary>(kAssetPath, library);
    return library;
}

std::shared_ptr<const CardLibrary> Find(const engine::Resources& resources) {
    return resources.LoadAsset<CardLibrary>(kAssetPath);
}

} // namespace CardCatalogue
