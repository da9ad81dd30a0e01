/*
 * Turns the battle's content records into objects the engine can make on demand. Register stores a
 * closure per record under a path, and each closure keeps its own copy of that record. When a
 * closure runs, a Build function makes a fresh object tree, adds the components and copies the
 * record's numbers into them. Builders look up other templates by path while building, so these
 * need not be registered first. The meteorite table is different: Register fills it at once, so
 * the meteorites must already be there.
 */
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
#include "game/feedback/EffectManager.h"
#include "game/feedback/HealthbarCanvas.h"
#include "game/feedback/SimpleFlash.h"

#include <memory>

// ---- templates ------------------------------------------------------------------------------

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Transform;

// Makes a child object with a renderer at a local position. An empty sprite name leaves the
// renderer without a picture, for layers that get one later and for children that only mark a
// point.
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
    // The shadow is a child of the combatant's root and not of Gfx, so moving Gfx leaves it where
    // it is.
    auto& r = AddSprite(e, parent, "Shadow", "unit_shadow", {0, 0.02f, 0});
    r.transform().set_localScale({width, width, 1});
    r.sortingLayer = kGroundLayer;
    r.sortingOrder = 1;
    r.color = engine::Color(1, 1, 1, 0.9f);
}

// Built on the first call and then shared by every combatant's flash. It is const because a change
// made for one of them would show on all.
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

// An empty material with no values set, shared in the same way. SimpleFlash receives it as the
// look to go with the flash material.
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
    // Both references are filled in by AddHpBar. Start does nothing without the fill, while the
    // lag picture is optional.
    engine::Ref<engine::Image> fill;
    // The health just lost: red behind the player's green, pale behind the enemy's red.
    engine::Ref<engine::Image> lag;
    // The component is added before the Unit or God on the same object, so the lookup has to wait
    // until Start. If no combatant or no fill is found, the bar keeps the player look it was built
    // with.
    void Start() override {
        auto* unit = GetComponent<UnitBase>();
        auto* image = fill.get();
        if (!unit || !image) return;
        const bool enemy = unit->team == UnitBase::Team::Enemy;
        image->sprite = engine::MakeSprite(enemy ? kEnemyFill : kPlayerFill);
        // The two sides use different lag pictures as well as different colours: the enemy's is
        // the plain fill tinted pale, the player's is the lag picture with a white tint.
        if (auto* red = lag.get()) {
            red->sprite = engine::MakeSprite(enemy ? "hpbar_fill" : "hpbar_fill_lag");
            red->color = enemy ? engine::Color::FromHex(0xfff6c2) : engine::Color::white();
        }
    }
};

// Above the bar, hidden until something bleeds or poisons its owner: a bleed drop with its
// bar, and three poison stack marks.
void AddDebuffLooks(Engine& e, GameObject& root, HealthbarCanvas& bar) {
    // Sizes and positions here are in the canvas's reference pixels, so the 74 by 8 bleed row is
    // 0.74 by 0.08 world units. Both debuff groups hang from the bar's root and therefore move and
    // scale with it.
    auto& bleed = e.CreateGameObjectWith<engine::RectTransform>("Bleed", &root.transform());
    auto& bleedRect = static_cast<engine::RectTransform&>(bleed.transform());
    bleedRect.set_anchoredPosition({0, 16});
    bleedRect.set_sizeDelta({74, 8});
    auto& drop = e.CreateGameObjectWith<engine::RectTransform>("Drop", &bleed.transform());
    // With centred rectangles the 14 wide drop covers -51 to -37, which ends exactly where the 74
    // wide bleed bar begins.
    static_cast<engine::RectTransform&>(drop.transform()).set_anchoredPosition({-44, 0});
    static_cast<engine::RectTransform&>(drop.transform()).set_sizeDelta({14, 14});
    auto& dropImage = drop.AddComponent<engine::Image>();
    dropImage.sprite = engine::MakeSprite("hpbar_bleed");
    // The bar's images take no part in pointer hits, so a bar floating over the scene doesn't
    // catch clicks meant for what lies behind it.
    dropImage.raycastTarget = false;
    auto& fillGo = e.CreateGameObjectWith<engine::RectTransform>("Fill", &bleed.transform());
    static_cast<engine::RectTransform&>(fillGo.transform()).set_sizeDelta({74, 6});
    auto& bleedFill = fillGo.AddComponent<engine::Image>();
    bleedFill.sprite = engine::MakeSprite("hpbar_fill_lag");
    bleedFill.color = engine::Color::FromHex(0x7c0a18);
    // A filled image is cut off by its fill amount and not rescaled, so the bar can shrink without
    // squeezing its picture.
    bleedFill.type = engine::Image::Type::Filled;
    bleedFill.fillMethod = engine::Image::FillMethod::Horizontal;
    bleedFill.raycastTarget = false;
    // Hiding the parent hides the drop and the bar together, so the health bar needs only this one
    // object to switch the whole bleed display.
    bleed.SetActive(false);
    bar.bleedBar_parent = &bleed;
    bar.bleedBar = &bleedFill;
    auto& poison = e.CreateGameObjectWith<engine::RectTransform>("Poison", &root.transform());
    static_cast<engine::RectTransform&>(poison.transform()).set_anchoredPosition({0, 18});
    // Offsets come out as -18, 0 and 18. With marks 16 wide this leaves a gap of 2 between
    // neighbours and centres the row over the bar.
    for (int i = 0; i < 3; ++i) {
        auto& mark = e.CreateGameObjectWith<engine::RectTransform>("Stack", &poison.transform());
        auto& rect = static_cast<engine::RectTransform&>(mark.transform());
        rect.set_anchoredPosition({-18.0f + 18.0f * static_cast<float>(i), 0});
        rect.set_sizeDelta({16, 16});
        auto& image = mark.AddComponent<engine::Image>();
        image.sprite = engine::MakeSprite("hpbar_poison");
        image.raycastTarget = false;
        // Each mark is hidden by itself while the Poison parent stays active, so one, two or three
        // can be shown. The bar receives only the parent and has to reach the marks as its
        // children, in the order made here.
        mark.SetActive(false);
    }
    bar.poisonDebuffStacks = &poison;
}

// A health bar above the body: a small world-space canvas (1 reference pixel = 0.01 world
// units) with a frame and a fill; the canvas root is what fades.
engine::Image& AddHpBar(Engine& e, GameObject& owner, float height, Transform*& rootOut) {
    // Returns the fill image and hands back the canvas root through rootOut, because callers may
    // need the one to show health and the other to fade or hide the whole bar. The height is
    // measured from the owner's origin, at its feet.
    auto& root = e.CreateGameObjectWith<engine::RectTransform>("HpBar", &owner.transform());
    root.transform().set_localPosition({0, height, 0});
    root.transform().set_localScale({0.01f, 0.01f, 0.01f});
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas.sortingOrder = 10;
    auto* rootRect = static_cast<engine::RectTransform*>(&root.transform());
    // At a scale of 0.01 the 80 by 16 canvas is 0.8 by 0.16 world units. The fills below are 74 by
    // 10, which leaves a rim of 3 pixels of the frame on every side.
    rootRect->set_sizeDelta({80, 16});
    auto& frameGo = e.CreateGameObjectWith<engine::RectTransform>("Frame", &root.transform());
    static_cast<engine::RectTransform&>(frameGo.transform()).set_sizeDelta({80, 16});
    auto& frame = frameGo.AddComponent<engine::Image>();
    frame.sprite = engine::MakeSprite("hpbar_frame");
    frame.raycastTarget = false;
    // Under the fill: the red of health just lost, which catches up a moment after a hit.
    auto& redGo = e.CreateGameObjectWith<engine::RectTransform>("FillRed", &root.transform());
    static_cast<engine::RectTransform&>(redGo.transform()).set_sizeDelta({74, 10});
    auto& red = redGo.AddComponent<engine::Image>();
    red.sprite = engine::MakeSprite("hpbar_fill_lag");
    red.type = engine::Image::Type::Filled;
    red.fillMethod = engine::Image::FillMethod::Horizontal;
    red.raycastTarget = false;
    // Made after FillRed so that it is drawn over it: siblings on a canvas are drawn in order.
    // Swapping the two would hide the health under the lag colour.
    auto& fillGo = e.CreateGameObjectWith<engine::RectTransform>("Fill", &root.transform());
    static_cast<engine::RectTransform&>(fillGo.transform()).set_sizeDelta({74, 10});
    auto& fill = fillGo.AddComponent<engine::Image>();
    // Only a starting picture. HpBarSideLook replaces it for enemies once the team is known.
    fill.sprite = engine::MakeSprite(kPlayerFill);
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    // Sits on the combatant and not on the canvas, because its Start looks for UnitBase on its own
    // object.
    auto& side = owner.AddComponent<HpBarSideLook>();
    side.fill = &fill;
    side.lag = &red;
    // HealthbarCanvas goes on the canvas root and gets both fills, as it has to move the lag fill
    // after the real one. The debuff objects are connected to it next.
    auto& bar = root.AddComponent<HealthbarCanvas>();
    bar.fill = &fill;
    bar.fillRed = &red;
    AddDebuffLooks(e, root, bar);
    rootOut = &root.transform();
    return fill;
}

// Built inactive, so it stays unseen until its owner switches it on. It is a lasting child of the
// combatant, unlike the blood and hit effects, which are referred to as templates.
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

// The one place where paths become template pointers. The text must match what Register used,
// prefix included.
const engine::Template* Find(Engine& e, const std::string& path) {
    return e.resources().FindTemplate(path);
}

// Builds a one-shot effect that removes itself when it has finished. A record without a sprite
// keeps the particle effect's own default picture.
GameObject& BuildEffect(Engine& e, Transform* parent, const EffectRecord& rec) {
    auto& go = e.CreateGameObject(rec.name, parent);
    auto& ps = go.AddComponent<engine::ParticleEffect>();
    ps.duration = rec.duration;
    ps.burstCount = rec.burstCount;
    ps.startLifetime = rec.startLifetime;
    ps.destroyWhenDone = true;
    if (!rec.sprite.empty()) ps.sprite = engine::MakeSprite(rec.sprite);
    return go;
}

// What every arrow of one record shares, made once: archers shoot all fight long.
struct ArrowShared {
    // Null when the record names no sprite. The pointer is copied into each arrow's renderer, so
    // no picture is looked up per shot.
    engine::SpritePtr sprite;
    std::string hitEffectPath = "Effects/ArrowHit";
    // One list object for all arrows of a record: whatever one arrow leaves in it, the next one
    // finds there.
    std::shared_ptr<Arrow::HitList> hits = std::make_shared<Arrow::HitList>();
};

// The root carries the layer, collider and behaviour, and a child carries the picture. The shared
// data belongs to the template's closure, and the arrow takes its own hold on the hit list.
GameObject& BuildArrow(Engine& e, Transform* parent, const ArrowRecord& rec, const ArrowShared& shared) {
    auto& go = e.CreateGameObject(rec.name, parent);
    go.set_layer(Arrow::kArrowLayer);
    // The sprite name is left empty on purpose of the next line, which sets the shared picture
    // directly.
    auto& shaft = AddSprite(e, go.transform(), "Shaft", {}, {});
    shaft.sprite = shared.sprite;
    shaft.sortingLayer = kEffectsLayer;
    auto& col = go.AddComponent<engine::CircleCollider2D>();
    col.radius = rec.colliderRadius;
    // A trigger reports overlaps without pushing, so an arrow doesn't shove the combatants it
    // touches.
    col.isTrigger = true;
    auto& arrow = go.AddComponent<Arrow>();
    arrow.Speed = rec.Speed;
    arrow.onHitEffect = Find(e, shared.hitEffectPath);
    arrow.hits = shared.hits;
    return go;
}

// A meteorite gets no collider here. It receives a speed range, damage and lifetime from its
// record, and its explosion is a template to be spawned, not a child.
GameObject& BuildMeteorite(Engine& e, Transform* parent, const MeteoriteRecord& rec) {
    auto& go = e.CreateGameObject(rec.name, parent);
    AddSprite(e, go.transform(), "Rock", rec.sprite, {}).sortingLayer = kEffectsLayer;
    auto& met = go.AddComponent<FallingMeteorite>();
    met.fallSpeedMin = rec.fallSpeedMin;
    met.fallSpeedMax = rec.fallSpeedMax;
    met.damage = rec.damage;
    met.lifetime = rec.lifetime;
    met.explosionPS = Find(e, "Effects/Explosion");
    return go;
}

// The hit flash both kinds of combatant carry.
void AddFlash(GameObject& go) {
    auto& flash = go.AddComponent<SimpleFlash>();
    flash.flashMaterial = FlashMaterial();
    flash.originalMaterial = DefaultMaterial();
}

// Copies the record's base numbers only. Team and level aren't set here, since one template serves
// both sides and every level.
void SetSoldierStats(Unit& u, const SoldierRecord& rec) {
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
}

// Shadow, health bar and splash hang from the root, while all body layers hang from Gfx under
// Pivot. Animating Gfx therefore moves the soldier's picture but not its collider, bar or shadow.
GameObject& BuildSoldier(Engine& e, Transform* parent, const SoldierRecord& rec,
                         const std::shared_ptr<const engine::AnimatorController>& animator) {
    auto& go = e.CreateGameObject(rec.name, parent);
    go.AddComponent<engine::Animator>().set_controller(animator);
    auto& col = go.AddComponent<engine::CircleCollider2D>();
    // The origin is at the feet, so the circle is raised to lie over the body.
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
    // Cape and helmet have no picture yet and start switched off. They must be enabled when a look
    // is given to them.
    cape.set_enabled(false);
    helmet.set_enabled(false);
    Transform* barRoot = nullptr;
    auto& fill = AddHpBar(e, go, 1.45f, barRoot);
    auto& splash = AddWaterSplash(e, go.transform());
    AddFlash(go);
    auto& u = go.AddComponent<Unit>();
    SetSoldierStats(u, rec);
    u.Gfx = &gfx;
    u.waterSpalsh = &splash;
    u.bloodSpalsh = Find(e, "Effects/Blood");
    u.hitSplash = Find(e, "Effects/Hit");
    // The side's body list holds one body per class; a soldier takes its own class's.
    u.myBodyParts.resize(static_cast<size_t>(rec.unitClass) + 1);
    // For a class with value 2 the list has three entries: 0 and 1 stay empty and 2 is the body.
    // The index then matches the side's body list, but code that walks this list must expect empty
    // entries.
    u.myBodyParts.back() = &body;
    // Includes the release point, which has no picture, so code that goes through the renderers
    // can't assume each one has a sprite.
    u.spriteRenderers = {&cape, &body, &helmet, &release, &weapon};
    u.Helmet = &helmet;
    u.Weapon = &weapon;
    u.Cape = &cape;
    u.HpBarRoot = barRoot;
    u.HpBarFill = &fill;
    // Without an arrow name the blueprint isn't touched and keeps the component's default.
    if (!rec.arrow.empty()) u.ArrowBlueprint = Find(e, "Arrows/" + rec.arrow);
    UnitAnimations::AddMotion(go, gfx);
    return go;
}

// Copies no flocking weights and no heal limit, unlike SetSoldierStats, so for gods those stay at
// whatever the class starts with.
void SetGodStats(::God& god, const GodRecord& rec) {
    god.myType = rec.myType;
    god.unitClass = rec.unitClass;
    god.MaxHealth = rec.MaxHealth;
    god.Damage = rec.Damage;
    god.MoveSpeed = rec.MoveSpeed;
    god.AttackCooldown = rec.AttackCooldown;
    god.AttackDistance = rec.AttackDistance;
    god.CooldownJitterPercent = rec.CooldownJitterPercent;
}

// Follows BuildSoldier with a simpler body: one picture straight under Gfx, with no Pivot and no
// separate helmet, cape or weapon. The larger offsets, shadow and bar height fit a taller figure.
GameObject& BuildGod(Engine& e, Transform* parent, const GodRecord& rec,
                     const std::shared_ptr<const engine::AnimatorController>& animator) {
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
    // Must not play when the god appears; it waits until it is started. The heal effect below is
    // set up the same way.
    attackFx.AddComponent<engine::ParticleEffect>().playOnAwake = false;
    auto& empowered = e.CreateGameObject("Empowered", &go.transform());
    empowered.AddComponent<engine::ParticleEffect>().loop = true;
    auto& healFx = e.CreateGameObject("HealEffect", &go.transform());
    auto& healPs = healFx.AddComponent<engine::ParticleEffect>();
    healPs.playOnAwake = false;
    Transform* barRoot = nullptr;
    auto& fill = AddHpBar(e, go, 2.15f, barRoot);
    auto& splash = AddWaterSplash(e, go.transform());
    AddFlash(go);
    auto& god = go.AddComponent<::God>();
    SetGodStats(god, rec);
    god.Gfx = &gfx;
    god.waterSpalsh = &splash;
    god.bloodSpalsh = Find(e, "Effects/Blood");
    god.hitSplash = Find(e, "Effects/Hit");
    god.spriteRenderers = {&release, &body};
    god.AttackParticleEffect = &attackFx;
    god.empoweredVFX = &empowered;
    god.healVFX = &healPs;
    god.healVFXBlueprint = Find(e, "Effects/Heal");
    // HpBarGO receives the fill image, whereas a soldier keeps both the fill and the canvas root.
    god.HpBarGO = &fill;
    if (!rec.arrow.empty()) god.ArrowBlueprint = Find(e, "Arrows/" + rec.arrow);
    UnitAnimations::AddMotion(go, gfx);
    return go;
}

} // namespace

namespace UnitTemplates {

// Call it before anything asks for a battle template. The closures hold copies, so content may be
// destroyed afterwards. Within a kind the name is the key: two records with the same name would
// claim the same path.
void Register(Engine& engine, const BattleContent& content) {
    auto& res = engine.resources();
    for (const EffectRecord& rec : content.effects)
        res.AddTemplate("Effects/" + rec.name, [rec](Engine& e, Transform* parent) -> GameObject& {
            return BuildEffect(e, parent, rec);
        });
    // The effect manager's catalogue: every effect, pooled when the content gives it copies.
    res.AddTemplate(EffectManager::kTemplatePath,
                    [effects = content.effects](Engine& e, Transform* parent) -> GameObject& {
                        auto& go = e.CreateGameObject("EffectManager", parent);
                        auto& manager = go.AddComponent<EffectManager>();
                        // The listed time is duration plus particle lifetime, since a particle
                        // born at the very end still has its life ahead: 0.5 and 0.4 give 0.9
                        // seconds. A pool count of 0 means not pooled.
                        for (const EffectRecord& rec : effects)
                            manager.effects.push_back(
                                {rec.name, e.resources().FindTemplate("Effects/" + rec.name),
                                 rec.duration + rec.startLifetime, rec.poolCount > 0, rec.poolCount});
                        return go;
                    });
    // The shared part is made once per record, at registration. The closure holds it by pointer,
    // so even copies of the closure give their arrows the same sprite and hit list.
    for (const ArrowRecord& rec : content.arrows)
        res.AddTemplate(
            "Arrows/" + rec.name,
            [rec, shared = std::make_shared<ArrowShared>(
                      ArrowShared{rec.sprite.empty() ? nullptr : engine::MakeSprite(rec.sprite)})](
                Engine& e, Transform* parent) -> GameObject& { return BuildArrow(e, parent, rec, *shared); });
    for (const MeteoriteRecord& rec : content.meteorites)
        res.AddTemplate("Meteorites/" + rec.name, [rec](Engine& e, Transform* parent) -> GameObject& {
            return BuildMeteorite(e, parent, rec);
        });
    // Keyed by class and not by record name, so there is room for one soldier record per class.
    // The animator is picked now and shared by all soldiers of that class.
    for (const SoldierRecord& rec : content.soldiers)
        res.AddTemplate(std::string("Units/") + UnitClassName(rec.unitClass),
                        [rec, animator = content.SoldierAnimatorFor(rec.unitClass)](
                            Engine& e, Transform* parent) -> GameObject& {
                            return BuildSoldier(e, parent, rec, animator);
                        });
    // Keyed by god type. All gods share a single animator controller.
    for (const GodRecord& rec : content.gods)
        res.AddTemplate(std::string("Gods/") + GodTypeName(rec.myType),
                        [rec, animator = content.godAnimator](Engine& e, Transform* parent) -> GameObject& {
                            return BuildGod(e, parent, rec, animator);
                        });
    // A table indexed by god type. Find runs right here and not in a closure, so this block must
    // stay below the loop that registers the meteorites. Gods without a meteorite keep the table's
    // default entry.
    auto meteorites = std::make_shared<MeteoriteBlueprints>();
    meteorites->meteoriteOffset = content.meteoriteOffset;
    for (const GodRecord& g : content.gods)
        if (!g.meteorite.empty())
            meteorites->meteoriteBlueprint[static_cast<size_t>(g.myType)] =
                Find(engine, "Meteorites/" + g.meteorite);
    res.AddAsset<MeteoriteBlueprints>(MeteoriteBlueprints::kPath, meteorites);
}

const engine::Template* Soldier(Engine& engine, Enums::UnitClassType type) {
    return Find(engine, std::string("Units/") + UnitClassName(type));
}

// Inside this namespace plain God means this function, so the class has to be written ::God.
const engine::Template* God(Engine& engine, Enums::GodType type) {
    return Find(engine, std::string("Gods/") + GodTypeName(type));
}

const engine::Template* Effect(Engine& engine, std::string_view name) {
    return Find(engine, "Effects/" + std::string(name));
}

} // namespace UnitTemplates
