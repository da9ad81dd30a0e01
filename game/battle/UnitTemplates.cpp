#include "game/battle/UnitTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/Arrow.h"
#include "game/battle/FallingMeteorite.h"
#include "game/battle/God.h"
#include "game/battle/MeteoriteBlueprints.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitAnimations.h"
#include "game/feedback/SimpleFlash.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

using nlohmann::json;

namespace {

// Reads fields of one record and reports each bad one once, naming file and field.
class Reader {
  public:
    Reader(std::string_view file, int& problems) : file_(file), problems_(problems) {}

    void Problem(const std::string& where, const std::string& what) {
        engine::Log::Warning(file_ + ": " + where + ": " + what);
        ++problems_;
    }

    float Number(const json& obj, const std::string& where, const char* key, float def, float min,
                 float max) {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_number()) {
            Problem(where + "." + key, "expected a number; using " + Fmt(def));
            return def;
        }
        float v = it->get<float>();
        if (v < min || v > max) {
            Problem(where + "." + key, "must lie in [" + Fmt(min) + ", " + Fmt(max) + "]; using " + Fmt(def));
            return def;
        }
        return v;
    }

    int Integer(const json& obj, const std::string& where, const char* key, int def, int min, int max) {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > max) {
            Problem(where + "." + key, "expected a whole number in [" + std::to_string(min) + ", " +
                                           std::to_string(max) + "]; using " + std::to_string(def));
            return def;
        }
        return it->get<int>();
    }

    std::string String(const json& obj, const std::string& where, const char* key, std::string def = {}) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_string()) {
            Problem(where + "." + key, "expected a text");
            return def;
        }
        return it->get<std::string>();
    }

    std::vector<std::string> Strings(const json& obj, const std::string& where, const char* key) {
        std::vector<std::string> out;
        auto it = obj.find(key);
        if (it == obj.end()) return out;
        if (!it->is_array()) {
            Problem(where + "." + key, "expected a list of names");
            return out;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            if ((*it)[i].is_string())
                out.push_back((*it)[i].get<std::string>());
            else
                Problem(where + "." + key + "[" + std::to_string(i) + "]", "expected a name");
        }
        return out;
    }

    engine::Vector2 Vec2(const json& obj, const std::string& where, const char* key, engine::Vector2 def) {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            Problem(where + "." + key, "expected [x, y]");
            return def;
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }

    const json* Array(const json& doc, const char* key) {
        auto it = doc.find(key);
        if (it == doc.end()) {
            Problem(key, "missing list");
            return nullptr;
        }
        if (!it->is_array()) {
            Problem(key, "expected a list");
            return nullptr;
        }
        return &*it;
    }

  private:
    static std::string Fmt(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return buf;
    }
    std::string file_;
    int& problems_;
};

constexpr float kBig = 1e6f;

} // namespace

const SoldierRecord* BattleContent::FindSoldier(Enums::UnitClassType type) const {
    for (auto& s : soldiers)
        if (s.unitClass == type) return &s;
    return nullptr;
}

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

BattleContent ParseBattleContent(const json& doc, std::string_view fileName) {
    BattleContent c;
    Reader r(fileName, c.problems);
    if (!doc.is_object()) {
        r.Problem("(top)", "expected an object with the battle records");
        return c;
    }
    if (const json* list = r.Array(doc, "soldiers")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            std::string at = "soldiers[" + std::to_string(i) + "]";
            if (!o.is_object()) {
                r.Problem(at, "expected a record");
                continue;
            }
            SoldierRecord s;
            s.name = r.String(o, at, "name", "Soldier" + std::to_string(i));
            s.unitClass = static_cast<Enums::UnitClassType>(r.Integer(o, at, "unitClass", 0, 0, 2));
            s.MaxHealth = r.Number(o, at, "MaxHealth", 3, 0.01f, kBig);
            s.Damage = r.Number(o, at, "Damage", 1, 0, kBig);
            s.MoveSpeed = r.Number(o, at, "MoveSpeed", 2.2f, 0.6f, 100);
            s.AttackCooldown = r.Number(o, at, "AttackCooldown", 1.5f, 0.05f, 60);
            s.AttackDistance = r.Number(o, at, "AttackDistance", 0.7f, 0.05f, 50);
            s.CooldownJitterPercent = r.Number(o, at, "CooldownJitterPercent", 0.08f, 0, 1);
            s.CohesionWeight = r.Number(o, at, "CohesionWeight", 0.4f, 0, 10);
            s.SeparationWeight = r.Number(o, at, "SeparationWeight", 0.6f, 0, 10);
            s.AlignmentWeight = r.Number(o, at, "AlignmentWeight", 0.4f, 0, 10);
            s.HealsBeforeSpent = r.Integer(o, at, "HealsBeforeSpent", 0, 0, 100000);
            s.colliderRadius = r.Number(o, at, "colliderRadius", 0.35f, 0.01f, 10);
            s.arrow = r.String(o, at, "arrow");
            s.weapon = r.String(o, at, "weapon");
            c.soldiers.push_back(std::move(s));
        }
    }
    if (const json* list = r.Array(doc, "gods")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            std::string at = "gods[" + std::to_string(i) + "]";
            if (!o.is_object()) {
                r.Problem(at, "expected a record");
                continue;
            }
            GodRecord g;
            g.name = r.String(o, at, "name", "God" + std::to_string(i));
            g.myType =
                static_cast<Enums::GodType>(r.Integer(o, at, "myType", 0, 0, Enums::kGodTypeCount - 1));
            g.unitClass = static_cast<Enums::UnitClassType>(r.Integer(o, at, "unitClass", 0, 0, 2));
            g.MaxHealth = r.Number(o, at, "MaxHealth", 3, 0.01f, kBig);
            g.Damage = r.Number(o, at, "Damage", 1, 0, kBig);
            g.MoveSpeed = r.Number(o, at, "MoveSpeed", 2.2f, 1.0f, 100);
            g.AttackCooldown = r.Number(o, at, "AttackCooldown", 1.5f, 0.05f, 60);
            g.AttackDistance = r.Number(o, at, "AttackDistance", 0.7f, 0.05f, 50);
            g.CooldownJitterPercent = r.Number(o, at, "CooldownJitterPercent", 0.08f, 0, 1);
            g.colliderRadius = r.Number(o, at, "colliderRadius", 0.5f, 0.01f, 10);
            g.arrow = r.String(o, at, "arrow");
            g.meteorite = r.String(o, at, "meteorite");
            g.bodySprite = r.String(o, at, "bodySprite", g.name);
            c.gods.push_back(std::move(g));
        }
    }
    if (const json* list = r.Array(doc, "arrows")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            std::string at = "arrows[" + std::to_string(i) + "]";
            ArrowRecord a;
            a.name = r.String(o, at, "name", "Arrow" + std::to_string(i));
            a.sprite = r.String(o, at, "sprite", "arrow");
            a.Speed = r.Number(o, at, "Speed", 10, 0.1f, 1000);
            a.colliderRadius = r.Number(o, at, "colliderRadius", 0.25f, 0.01f, 10);
            c.arrows.push_back(std::move(a));
        }
    }
    if (const json* list = r.Array(doc, "meteorites")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const json& o = (*list)[i];
            std::string at = "meteorites[" + std::to_string(i) + "]";
            MeteoriteRecord m;
            m.name = r.String(o, at, "name", "Meteorite" + std::to_string(i));
            m.sprite = r.String(o, at, "sprite");
            m.fallSpeedMin = r.Number(o, at, "fallSpeedMin", 10, 0, 1000);
            m.fallSpeedMax = r.Number(o, at, "fallSpeedMax", 20, 0, 1000);
            if (m.fallSpeedMax < m.fallSpeedMin) {
                r.Problem(at + ".fallSpeedMax", "is below fallSpeedMin; using fallSpeedMin");
                m.fallSpeedMax = m.fallSpeedMin;
            }
            m.damage = r.Integer(o, at, "damage", 25, 0, 1000000);
            m.lifetime = r.Number(o, at, "lifetime", 5, 0, 60);
            c.meteorites.push_back(std::move(m));
        }
    }
    if (auto it = doc.find("effects"); it != doc.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& o = (*it)[i];
            std::string at = "effects[" + std::to_string(i) + "]";
            EffectRecord e;
            e.name = r.String(o, at, "name", "Effect" + std::to_string(i));
            e.duration = r.Number(o, at, "duration", 0.5f, 0, 60);
            e.burstCount = r.Integer(o, at, "burstCount", 8, 0, 1000);
            e.startLifetime = r.Number(o, at, "startLifetime", 0.5f, 0, 60);
            e.sprite = r.String(o, at, "sprite");
            c.effects.push_back(std::move(e));
        }
    }
    if (auto it = doc.find("bodies"); it != doc.end() && it->is_object()) {
        c.playerBody = r.Strings(*it, "bodies", "player");
        c.enemyBody = r.Strings(*it, "bodies", "enemy");
    } else {
        r.Problem("bodies", "missing record of player and enemy body sprites");
    }
    if (auto it = doc.find("upgradeLooks"); it != doc.end() && it->is_array()) {
        for (size_t i = 0; i < it->size(); ++i) {
            const json& o = (*it)[i];
            std::string at = "upgradeLooks[" + std::to_string(i) + "]";
            UpgradeLookRecord u;
            u.god = static_cast<Enums::GodType>(r.Integer(o, at, "god", 0, 0, Enums::kGodTypeCount - 1));
            u.helmets = r.Strings(o, at, "helmets");
            u.tankWeapons = r.Strings(o, at, "tankWeapons");
            u.archerWeapons = r.Strings(o, at, "archerWeapons");
            u.healerWeapons = r.Strings(o, at, "healerWeapons");
            u.tankArmour = r.String(o, at, "tankArmour");
            u.archerArmour = r.String(o, at, "archerArmour");
            u.healerArmour = r.String(o, at, "healerArmour");
            for (auto* list : {&u.helmets, &u.tankWeapons, &u.archerWeapons, &u.healerWeapons})
                if (list->empty()) r.Problem(at, "every sprite list needs at least one sprite");
            c.upgradeLooks.push_back(std::move(u));
        }
    }
    if (auto it = doc.find("meteoriteOffset"); it != doc.end()) {
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number())
            c.meteoriteOffset = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else
            r.Problem("meteoriteOffset", "expected [x, y, z]");
    }
    if (auto it = doc.find("island"); it != doc.end() && it->is_object()) {
        c.island.Radius = r.Vec2(*it, "island", "Radius", c.island.Radius);
        c.island.g1 = r.Vec2(*it, "island", "g1", c.island.g1);
        c.island.g2 = r.Vec2(*it, "island", "g2", c.island.g2);
        c.island.grounds = r.Strings(*it, "island", "grounds");
        c.island.startGround = r.String(*it, "island", "startGround");
        c.island.groundWalkRadius = r.Vec2(*it, "island", "groundWalkRadius", c.island.groundWalkRadius);
        if (c.island.groundWalkRadius.x <= 0 || c.island.groundWalkRadius.y <= 0) {
            r.Problem("island.groundWalkRadius", "must be above 0; using [3, 3]");
            c.island.groundWalkRadius = {3, 3};
        }
    }

    if (auto it = doc.find("animators"); it != doc.end() && it->is_object()) {
        for (auto [key, slot] :
             {std::pair{"Soldier", &c.soldierAnimator}, std::pair{"God", &c.godAnimator}}) {
            if (auto a = it->find(key); a != it->end())
                *slot =
                    engine::AnimatorController::FromJson(*a, std::string(fileName) + ": animators." + key);
            else
                r.Problem(std::string("animators.") + key,
                          "missing controller; the combatants will not animate");
        }
        // A class's controller names the soldiers' controller it "extends" and lists only the
        // states it plays differently.
        for (auto [key, slot] :
             {std::pair{"Archer", &c.archerAnimator}, std::pair{"Healer", &c.healerAnimator}}) {
            auto a = it->find(key);
            if (a == it->end()) continue;
            json record = *a;
            auto nameOf = [](const json& s) {
                auto n = s.is_object() ? s.find("name") : s.end();
                return n != s.end() && n->is_string() ? n->get<std::string>() : std::string();
            };
            auto extends = record.is_object() ? record.find("extends") : record.end();
            if (extends != record.end()) {
                auto base = extends->is_string() ? it->find(extends->get<std::string>()) : it->end();
                auto own = record.find("states");
                if (base == it->end() || !base->is_object() || !base->contains("states") ||
                    !(*base)["states"].is_array() || own == record.end() || !own->is_array()) {
                    r.Problem(std::string("animators.") + key + ".extends",
                              "names no controller with states; the soldiers' controller is used");
                    continue;
                }
                json merged = *base;
                merged["name"] = key;
                json& states = merged["states"];
                for (const json& state : *own) {
                    auto same = std::find_if(states.begin(), states.end(),
                                             [&](const json& s) { return nameOf(s) == nameOf(state); });
                    if (same != states.end())
                        *same = state;
                    else
                        states.push_back(state);
                }
                record = std::move(merged);
            }
            *slot =
                engine::AnimatorController::FromJson(record, std::string(fileName) + ": animators." + key);
        }
        if (auto a = it->find("Island"); a != it->end())
            c.islandAnimator =
                engine::AnimatorController::FromJson(*a, std::string(fileName) + ": animators.Island");
    } else {
        r.Problem("animators", "missing the soldier and god controllers");
    }

    // Names used but never defined.
    std::set<std::string> arrows, meteorites;
    for (auto& a : c.arrows)
        arrows.insert(a.name);
    for (auto& m : c.meteorites)
        meteorites.insert(m.name);
    for (size_t i = 0; i < c.soldiers.size(); ++i) {
        auto& s = c.soldiers[i];
        if (!s.arrow.empty() && !arrows.count(s.arrow)) {
            r.Problem("soldiers[" + std::to_string(i) + "].arrow",
                      "names arrow '" + s.arrow + "', which is not defined");
            s.arrow.clear();
        }
        if (s.unitClass == Enums::UnitClassType::Archer && s.arrow.empty())
            r.Problem("soldiers[" + std::to_string(i) + "].arrow",
                      "an archer needs an arrow; it will not shoot");
    }
    for (size_t i = 0; i < c.gods.size(); ++i) {
        auto& g = c.gods[i];
        std::string at = "gods[" + std::to_string(i) + "]";
        if (!g.arrow.empty() && !arrows.count(g.arrow)) {
            r.Problem(at + ".arrow", "names arrow '" + g.arrow + "', which is not defined");
            g.arrow.clear();
        }
        if (!g.meteorite.empty() && !meteorites.count(g.meteorite)) {
            r.Problem(at + ".meteorite", "names meteorite '" + g.meteorite + "', which is not defined");
            g.meteorite.clear();
        }
    }
    for (auto type : {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer})
        if (!c.FindSoldier(type))
            r.Problem("soldiers", std::string("no record for class ") + UnitClassName(type));
    return c;
}

BattleContent LoadBattleContent(const std::string& contentDir) {
    std::string path = contentDir + "/units.json";
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("units.json: cannot read " + path);
        BattleContent c;
        c.problems = 1;
        return c;
    }
    json doc = json::parse(in, nullptr, false, true);
    if (doc.is_discarded()) {
        engine::Log::Error("units.json: not valid JSON (" + path + ")");
        BattleContent c;
        c.problems = 1;
        return c;
    }
    return ParseBattleContent(doc, "units.json");
}

// ---- templates ------------------------------------------------------------------------------

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Transform;

engine::SpriteRenderer& AddSprite(Engine& e, Transform& parent, const std::string& name,
                                  const std::string& sprite, engine::Vector3 at) {
    auto& go = e.CreateGameObject(name, &parent);
    go.transform().set_localPosition(at);
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    if (!sprite.empty()) r.sprite = engine::MakeSprite(sprite);
    return r;
}

// A soft shadow on the ground under a combatant: it stays on the ground while the body bobs,
// jumps or spins, and draws above the island but under every combatant.
void AddShadow(Engine& e, Transform& parent, float width) {
    auto& r = AddSprite(e, parent, "Shadow", "unit_shadow", {0, 0.02f, 0});
    r.transform().set_localScale({width, width, 1});
    r.sortingLayer = kGroundLayer;
    r.sortingOrder = 1;
    r.color = engine::Color(1, 1, 1, 0.9f);
}

std::shared_ptr<const engine::Material> FlashMaterial() {
    static const auto m = [] {
        engine::Material mat;
        mat.name = "HitFlash";
        mat.floats["_Fade"] = 1;
        mat.colors["_Color"] = engine::Color::white();
        return std::make_shared<const engine::Material>(mat);
    }();
    return m;
}

std::shared_ptr<const engine::Material> DefaultMaterial() {
    static const auto m = std::make_shared<const engine::Material>();
    return m;
}

// The world health bar's fill pictures by side.
constexpr const char* kPlayerFill = "hpbar_fill_player";
constexpr const char* kEnemyFill = "hpbar_fill_enemy";

// Gives a health bar the fill picture of its combatant's side once the side is known (the side
// is set after the template is built).
class HpBarSideLook : public engine::Component {
  public:
    engine::Ref<engine::Image> fill;
    void Start() override {
        auto* unit = GetComponent<UnitBase>();
        auto* image = fill.get();
        if (!unit || !image) return;
        image->sprite = engine::MakeSprite(unit->team == UnitBase::Team::Enemy ? kEnemyFill : kPlayerFill);
    }
};

// A health bar above the body: a small world-space canvas (1 reference pixel = 0.01 world
// units) with a frame and a fill; the canvas root is what fades.
engine::Image& AddHpBar(Engine& e, GameObject& owner, float height, Transform*& rootOut) {
    auto& root = e.CreateGameObjectWith<engine::RectTransform>("HpBar", &owner.transform());
    root.transform().set_localPosition({0, height, 0});
    root.transform().set_localScale({0.01f, 0.01f, 0.01f});
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas.sortingOrder = 10;
    auto* rootRect = static_cast<engine::RectTransform*>(&root.transform());
    rootRect->set_sizeDelta({80, 16});
    auto& frameGo = e.CreateGameObjectWith<engine::RectTransform>("Frame", &root.transform());
    static_cast<engine::RectTransform&>(frameGo.transform()).set_sizeDelta({80, 16});
    auto& frame = frameGo.AddComponent<engine::Image>();
    frame.sprite = engine::MakeSprite("hpbar_frame");
    frame.raycastTarget = false;
    auto& fillGo = e.CreateGameObjectWith<engine::RectTransform>("Fill", &root.transform());
    static_cast<engine::RectTransform&>(fillGo.transform()).set_sizeDelta({74, 10});
    auto& fill = fillGo.AddComponent<engine::Image>();
    fill.sprite = engine::MakeSprite(kPlayerFill);
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    owner.AddComponent<HpBarSideLook>().fill = &fill;
    rootOut = &root.transform();
    return fill;
}

GameObject& AddWaterSplash(Engine& e, Transform& parent) {
    auto& go = e.CreateGameObject("WaterSplash", &parent);
    auto& ps = go.AddComponent<engine::ParticleEffect>();
    ps.burstCount = 6;
    ps.duration = 0.6f;
    ps.startLifetime = 0.6f;
    ps.sprite = engine::MakeSprite("fx_water_splash");
    ps.spread = 0.5f;
    go.SetActive(false);
    return go;
}

const engine::Template* Find(Engine& e, const std::string& path) {
    return e.resources().FindTemplate(path);
}

} // namespace

namespace UnitTemplates {

void Register(Engine& engine, const BattleContent& content) {
    auto& res = engine.resources();
    for (const EffectRecord& fx : content.effects) {
        EffectRecord rec = fx;
        res.AddTemplate("Effects/" + rec.name, [rec](Engine& e, Transform* parent) -> GameObject& {
            auto& go = e.CreateGameObject(rec.name, parent);
            auto& ps = go.AddComponent<engine::ParticleEffect>();
            ps.duration = rec.duration;
            ps.burstCount = rec.burstCount;
            ps.startLifetime = rec.startLifetime;
            ps.destroyWhenDone = true;
            if (!rec.sprite.empty()) ps.sprite = engine::MakeSprite(rec.sprite);
            return go;
        });
    }
    for (const ArrowRecord& a : content.arrows) {
        ArrowRecord rec = a;
        res.AddTemplate("Arrows/" + rec.name, [rec](Engine& e, Transform* parent) -> GameObject& {
            auto& go = e.CreateGameObject(rec.name, parent);
            go.set_layer(Arrow::kArrowLayer);
            AddSprite(e, go.transform(), "Shaft", rec.sprite, {}).sortingLayer = kEffectsLayer;
            auto& col = go.AddComponent<engine::CircleCollider2D>();
            col.radius = rec.colliderRadius;
            col.isTrigger = true;
            auto& arrow = go.AddComponent<Arrow>();
            arrow.Speed = rec.Speed;
            arrow.onHitEffect = Find(e, "Effects/ArrowHit");
            return go;
        });
    }
    auto meteorites = std::make_shared<MeteoriteBlueprints>();
    meteorites->meteoriteOffset = content.meteoriteOffset;
    for (const MeteoriteRecord& m : content.meteorites) {
        MeteoriteRecord rec = m;
        res.AddTemplate("Meteorites/" + rec.name, [rec](Engine& e, Transform* parent) -> GameObject& {
            auto& go = e.CreateGameObject(rec.name, parent);
            AddSprite(e, go.transform(), "Rock", rec.sprite, {}).sortingLayer = kEffectsLayer;
            auto& met = go.AddComponent<FallingMeteorite>();
            met.fallSpeedMin = rec.fallSpeedMin;
            met.fallSpeedMax = rec.fallSpeedMax;
            met.damage = rec.damage;
            met.lifetime = rec.lifetime;
            met.explosionPS = Find(e, "Effects/Explosion");
            return go;
        });
    }
    for (const SoldierRecord& s : content.soldiers) {
        SoldierRecord rec = s;
        auto animator = content.SoldierAnimatorFor(rec.unitClass);
        res.AddTemplate(
            std::string("Units/") + UnitClassName(rec.unitClass),
            [rec, animator](Engine& e, Transform* parent) -> GameObject& {
                auto& go = e.CreateGameObject(rec.name, parent);
                go.AddComponent<engine::Animator>().set_controller(animator);
                auto& col = go.AddComponent<engine::CircleCollider2D>();
                col.offset = {0, 0.5f};
                col.radius = rec.colliderRadius;
                AddShadow(e, go.transform(), 1.0f);
                auto& pivot = e.CreateGameObject("Pivot", &go.transform());
                auto& gfx = e.CreateGameObject("Gfx", &pivot.transform());
                // Every layer shares one canvas with the feet at the pivot, so they stack at the
                // soldier's position: cape, body, helmet, weapon (with its hand), back to front.
                auto& cape = AddSprite(e, gfx.transform(), "Cape", "", {});
                auto& body = AddSprite(e, gfx.transform(), "Body", "", {});
                auto& helmet = AddSprite(e, gfx.transform(), "Helmet", "", {});
                // No picture: only marks where arrows and heals leave the hand.
                auto& release = AddSprite(e, gfx.transform(), "ReleasePoint", "", {0.3f, 0.55f, 0});
                auto& weapon = AddSprite(e, gfx.transform(), "Weapon", rec.weapon, {});
                cape.set_enabled(false);
                helmet.set_enabled(false);
                Transform* barRoot = nullptr;
                auto& fill = AddHpBar(e, go, 1.45f, barRoot);
                auto& splash = AddWaterSplash(e, go.transform());
                auto& flash = go.AddComponent<SimpleFlash>();
                flash.flashMaterial = FlashMaterial();
                flash.originalMaterial = DefaultMaterial();
                auto& u = go.AddComponent<Unit>();
                u.unitClass = rec.unitClass;
                u.MaxHealth = rec.MaxHealth;
                u.Damage = rec.Damage;
                u.MoveSpeed = rec.MoveSpeed;
                u.AttackCooldown = rec.AttackCooldown;
                u.AttackDistance = rec.AttackDistance;
                u.CooldownJitterPercent = rec.CooldownJitterPercent;
                u.CohesionWeight = rec.CohesionWeight;
                u.SeparationWeight = rec.SeparationWeight;
                u.AlignmentWeight = rec.AlignmentWeight;
                u.HealsBeforeSpent = rec.HealsBeforeSpent;
                u.Gfx = &gfx;
                u.waterSpalsh = &splash;
                u.bloodSpalsh = Find(e, "Effects/Blood");
                u.hitSplash = Find(e, "Effects/Hit");
                // The side's body list holds one body per class; a soldier takes its own class's.
                u.myBodyParts.resize(static_cast<size_t>(rec.unitClass) + 1);
                u.myBodyParts.back() = &body;
                u.spriteRenderers = {&cape, &body, &helmet, &release, &weapon};
                u.Helmet = &helmet;
                u.Weapon = &weapon;
                u.Cape = &cape;
                u.HpBarRoot = barRoot;
                u.HpBarFill = &fill;
                if (!rec.arrow.empty()) u.ArrowBlueprint = Find(e, "Arrows/" + rec.arrow);
                UnitAnimations::AddMotion(go, gfx);
                return go;
            });
    }
    for (const GodRecord& g : content.gods) {
        GodRecord rec = g;
        auto animator = content.godAnimator;
        res.AddTemplate(
            std::string("Gods/") + GodTypeName(rec.myType),
            [rec, animator](Engine& e, Transform* parent) -> GameObject& {
                auto& go = e.CreateGameObject(rec.name, parent);
                go.AddComponent<engine::Animator>().set_controller(animator);
                auto& col = go.AddComponent<engine::CircleCollider2D>();
                col.offset = {0, 0.6f};
                col.radius = rec.colliderRadius;
                AddShadow(e, go.transform(), 1.5f);
                auto& gfx = e.CreateGameObject("Gfx", &go.transform());
                // No picture: only marks where the god's shots leave its hand.
                auto& release = AddSprite(e, gfx.transform(), "ReleasePoint", "", {0.35f, 1.0f, 0});
                auto& body = AddSprite(e, gfx.transform(), "Body", rec.bodySprite, {});
                auto& attackFx = e.CreateGameObject("AttackEffect", &go.transform());
                attackFx.AddComponent<engine::ParticleEffect>().playOnAwake = false;
                auto& empowered = e.CreateGameObject("Empowered", &go.transform());
                empowered.AddComponent<engine::ParticleEffect>().loop = true;
                auto& healFx = e.CreateGameObject("HealEffect", &go.transform());
                auto& healPs = healFx.AddComponent<engine::ParticleEffect>();
                healPs.playOnAwake = false;
                Transform* barRoot = nullptr;
                auto& fill = AddHpBar(e, go, 2.15f, barRoot);
                auto& splash = AddWaterSplash(e, go.transform());
                auto& flash = go.AddComponent<SimpleFlash>();
                flash.flashMaterial = FlashMaterial();
                flash.originalMaterial = DefaultMaterial();
                auto& god = go.AddComponent<::God>();
                god.myType = rec.myType;
                god.unitClass = rec.unitClass;
                god.MaxHealth = rec.MaxHealth;
                god.Damage = rec.Damage;
                god.MoveSpeed = rec.MoveSpeed;
                god.AttackCooldown = rec.AttackCooldown;
                god.AttackDistance = rec.AttackDistance;
                god.CooldownJitterPercent = rec.CooldownJitterPercent;
                god.Gfx = &gfx;
                god.waterSpalsh = &splash;
                god.bloodSpalsh = Find(e, "Effects/Blood");
                god.hitSplash = Find(e, "Effects/Hit");
                god.spriteRenderers = {&release, &body};
                god.AttackParticleEffect = &attackFx;
                god.empoweredVFX = &empowered;
                god.healVFX = &healPs;
                god.healVFXBlueprint = Find(e, "Effects/Heal");
                god.HpBarGO = &fill;
                if (!rec.arrow.empty()) god.ArrowBlueprint = Find(e, "Arrows/" + rec.arrow);
                UnitAnimations::AddMotion(go, gfx);
                return go;
            });
    }
    for (const GodRecord& g : content.gods)
        if (!g.meteorite.empty())
            meteorites->meteoriteBlueprint[static_cast<size_t>(g.myType)] =
                Find(engine, "Meteorites/" + g.meteorite);
    res.AddAsset<MeteoriteBlueprints>(MeteoriteBlueprints::kPath, meteorites);
}

const engine::Template* Soldier(Engine& engine, Enums::UnitClassType type) {
    return Find(engine, std::string("Units/") + UnitClassName(type));
}

const engine::Template* God(Engine& engine, Enums::GodType type) {
    return Find(engine, std::string("Gods/") + GodTypeName(type));
}

const engine::Template* Effect(Engine& engine, std::string_view name) {
    return Find(engine, "Effects/" + std::string(name));
}

} // namespace UnitTemplates
