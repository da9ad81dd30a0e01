/*
 * Builds the objects a fight needs and plays one fight on them from spawning to result.
 * BuildBattleWorld registers the templates first, because the blueprints and gods it hands to the
 * managers are looked up among them, and then wires those managers to one island. FightLab owns
 * the engine and builds such a world in its constructor; Prepare spawns both sides, lets them form
 * up and starts combat, and Run steps frames until there is an outcome. The pointers in
 * BattleWorld refer to components created in the engine and are not owned, so they must not
 * outlive it.
 */
#include "game/battle/BattleWorld.h"

#include "engine/render/Camera.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitAnimations.h"
#include "game/battle/UnitManager.h"
#include "game/battle/WinChanceCalculator.h"
#include "game/data/GameData.h"
#include "game/feedback/EffectManager.h"

#include <sstream>

using engine::Vector3;

// The ground is a child of its own so that its scale stretches the picture alone. g1 and g2 hang
// from the island's root instead and keep the record's offsets unscaled.
Island& BuildIsland(engine::Engine& engine, const IslandRecord& record, Vector3 position,
                    engine::Transform* parent, std::shared_ptr<const engine::AnimatorController> animator) {
    auto& go = engine.CreateGameObject("Island", parent);
    go.transform().set_position(position);
    // With a Radius of 6 by 3 and a groundWalkRadius of 4 by 3 the picture is scaled by 1.5 and 1.
    // Both parts of groundWalkRadius must be non-zero, as they are divisors.
    auto& ground = engine.CreateGameObject("Ground", &go.transform());
    // The ground pictures are drawn for a walking area of groundWalkRadius: scale them so the
    // grass holds this island's ellipse. Grounds sit on their own layer under every combatant.
    ground.transform().set_localScale(
        {record.Radius.x / record.groundWalkRadius.x, record.Radius.y / record.groundWalkRadius.y, 1});
    auto& groundSprite = ground.AddComponent<engine::SpriteRenderer>();
    groundSprite.sortingLayer = kGroundLayer;
    // front() needs at least one element, so a record without grounds leaves the renderer without
    // a picture and islandSprites empty.
    if (!record.grounds.empty()) groundSprite.sprite = engine::MakeSprite(record.grounds.front());
    auto& g1 = engine.CreateGameObject("g1", &go.transform());
    g1.transform().set_localPosition(Vector3(record.g1));
    auto& g2 = engine.CreateGameObject("g2", &go.transform());
    g2.transform().set_localPosition(Vector3(record.g2));
    auto& island = go.AddComponent<Island>();
    island.Radius = record.Radius;
    island.g1 = &g1;
    island.g2 = &g2;
    island.islandSpriteRenderer = &groundSprite;
    for (const std::string& name : record.grounds)
        island.islandSprites.push_back(engine::MakeSprite(name));
    UnitAnimations::AddIslandMotion(go, ground.transform(), std::move(animator));
    return island;
}

engine::SpriteRenderer& BuildSea(engine::Engine& engine, Vector3 centre, engine::Vector2 size) {
    auto& go = engine.CreateGameObject("Sea");
    go.transform().set_position(centre);
    auto& sea = go.AddComponent<engine::SpriteRenderer>();
    sea.sprite = engine::MakeSprite("sea_tile");
    sea.sortingLayer = kSeaLayer;
    sea.tiledSize = size;
    return sea;
}

BattleWorld BuildBattleWorld(engine::Engine& engine, const BattleContent& content) {
    UnitTemplates::Register(engine, content);
    // Made with the scene, so its copies are ready before the first blow.
    EffectManager::CheckSingltonExists();
    BattleWorld w;
    auto& container = engine.CreateGameObject("Container");
    auto& units = engine.CreateGameObject("UnitManager");
    auto& um = units.AddComponent<UnitManager>();
    for (auto& name : content.playerBody)
        um.PlayerBody.push_back(engine::MakeSprite(name));
    for (auto& name : content.enemyBody)
        um.EnemyBody.push_back(engine::MakeSprite(name));
    um.PlayerMark = engine::MakeSprite("unit_mark_player");
    um.EnemyMark = engine::MakeSprite("unit_mark_enemy");
    // Each record becomes one entry marked with its god. The sprite lists keep the order of the
    // name lists, so an index means the same item in both.
    for (auto& rec : content.upgradeLooks) {
        UnitSpriteUpgrades u;
        u.myGod = rec.god;
        for (auto& n : rec.helmets)
            u.myHelmets.push_back(engine::MakeSprite(n));
        for (auto& n : rec.tankWeapons)
            u.myTankWeapons.push_back(engine::MakeSprite(n));
        for (auto& n : rec.archerWeapons)
            u.myArcherWeapons.push_back(engine::MakeSprite(n));
        for (auto& n : rec.healerWeapons)
            u.myHealerWeapons.push_back(engine::MakeSprite(n));
        u.myTankArmour = engine::MakeSprite(rec.tankArmour);
        u.myArcherArmour = engine::MakeSprite(rec.archerArmour);
        u.myHealerArmour = engine::MakeSprite(rec.healerArmour);
        um.myUnitSpriteUpgrades.push_back(std::move(u));
    }
    um.TankBlueprint = UnitTemplates::Soldier(engine, Enums::UnitClassType::Tank);
    um.ArcherBlueprint = UnitTemplates::Soldier(engine, Enums::UnitClassType::Archer);
    um.HealerBlueprint = UnitTemplates::Soldier(engine, Enums::UnitClassType::Healer);

    auto& data = engine.CreateGameObject("GameData");
    auto& gameData = data.AddComponent<GameData>();
    // A template lookup can give null; such a class or god is left out, so neither list holds an
    // entry without a template.
    for (auto type : {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer})
        if (auto* t = UnitTemplates::Soldier(engine, type)) gameData.AllUnits.push_back({t, type});
    for (auto& g : content.gods)
        if (auto* t = UnitTemplates::God(engine, g.myType)) gameData.AllGods.push_back({t, g.myType});

    auto& manager = engine.CreateGameObject("GameManager");
    auto& gm = manager.AddComponent<GameManager>();
    gm.unitManager = &um;
    gm.Container = &container.transform();
    gm.vfxPS = {UnitTemplates::Effect(engine, "LevelUp"), UnitTemplates::Effect(engine, "Heal")};
    gm.talentCritMultiplier = content.talentCritMultiplier;

    Island& island = BuildIsland(engine, content.island, {0, 0, 0}, nullptr, content.islandAnimator);
    // The start island keeps its own ground (the home shrine) when the content names one.
    if (!content.island.startGround.empty()) {
        // The list is replaced, not extended, so the home ground is the only picture left to
        // choose from. BuildIsland has already put the record's first ground on the renderer,
        // which is why the renderer is changed as well.
        island.islandSprites = {engine::MakeSprite(content.island.startGround)};
        if (auto* ground = island.islandSpriteRenderer.get()) ground->sprite = island.islandSprites.front();
    }
    // One island is start island, current island and sole list entry. Run asks the manager who is
    // alive on the current island, so this must be the one the armies spawn on.
    gm.StartIsland = &island;
    gm._currentIsland = &island;
    gm.AllIslands.emplace_back(&island);
    w.gameManager = &gm;
    w.unitManager = &um;
    w.island = &island;
    return w;
}

// Takes four non-negative whole numbers: "5,3,2,1" gives 5 tanks, 3 archers, 2 healers and the god
// with value 1. Blanks around the numbers are skipped by the stream. "5,3,2" fails when the third
// comma is missing, and a number too large for int fails the read.
std::optional<ArmySpec> ArmySpec::Parse(const std::string& text) {
    std::stringstream in(text);
    int v[4];
    char comma;
    for (int i = 0; i < 4; ++i) {
        if (!(in >> v[i]) || v[i] < 0) return std::nullopt;
        if (i < 3 && (!(in >> comma) || comma != ',')) return std::nullopt;
    }
    in >> std::ws;
    // Once trailing blanks are skipped, anything left is surplus, so "5,3,2,1,4" is refused. The
    // range check comes before the cast, so no value at or above kGodTypeCount becomes a GodType.
    if (!in.eof() || v[3] >= Enums::kGodTypeCount) return std::nullopt;
    return ArmySpec{v[0], v[1], v[2], static_cast<Enums::GodType>(v[3])};
}

// ---- the lab fight --------------------------------------------------------------------------

FightLab::FightLab(const BattleContent& content, ArmySpec player, ArmySpec enemy, uint64_t seed,
                   TalentBonuses playerTalents, std::unique_ptr<engine::Platform> platform)
    : engine_(std::make_unique<engine::Engine>(std::move(platform), seed)), player_(player), enemy_(enemy) {
    // Done before anything is created. Prepare and Run repeat it, since another engine may have
    // been made current between the calls.
    engine_->MakeCurrent();
    world_ = BuildBattleWorld(*engine_, content);
    // The camera the fight's shakes move, as in the game scene.
    auto& camera = engine_->CreateGameObject("Main Camera");
    camera.set_tag("MainCamera");
    camera.AddComponent<engine::Camera>();
    // The bonuses are captured by value, so the callback does not depend on the constructor's
    // argument. It has to be set before Prepare calls StartTalents.
    world_.gameManager->playerTalents = [playerTalents] { return playerTalents; };
}

FightLab::~FightLab() = default;

// Meant to run once per lab: every call spawns both armies anew, so Run calls it only while
// started_ is false.
bool FightLab::Prepare() {
    engine::Engine& e = *engine_;
    e.MakeCurrent();
    GameManager& gm = *world_.gameManager;
    UnitManager& um = *world_.unitManager;
    Island& island = *world_.island;
    using Team = UnitBase::Team;
    // As a level does when it starts: everyone of the player's side spawned from here on
    // takes the talents.
    gm.StartTalents();

    // Gods first, so the soldiers spawned next know their god. They hold still until the start.
    std::vector<God*> gods;
    // Default stands for no god and spawns nothing. The enemy's god is found again through the
    // island, the player's through the unit manager.
    auto spawnGod = [&](const ArmySpec& army, Team team) {
        if (army.god == Enums::GodType::Default) return;
        um.SpawnGod(UnitTemplates::God(e, army.god), nullptr, &island, team);
        if (God* g = team == Team::Enemy ? island.GetEnemyGod() : um.GetPlayerGod()) {
            // The list remembers whom to enable again just before combat starts, after the
            // soldiers have lined up.
            g->set_enabled(false);
            gods.push_back(g);
            if (team == Team::Player && island.g1) {
                Vector3 p = island.g1->transform().position();
                g->transform().set_position({p.x, p.y, 0});
            }
        }
    };
    spawnGod(enemy_, Team::Enemy);
    spawnGod(player_, Team::Player);

    // The enemy waits lined up before the player's army lands, as on a target island; the
    // armies are held still (paused) while their spawn steps finish.
    gm.isPause = true;
    auto spawn = [&](const ArmySpec& army, Team team) {
        um.SpawnUnits(army.tanks, um.TankBlueprint, nullptr, &island, team, {}, 1, Enums::GodType::Default,
                      false);
        um.SpawnUnits(army.archers, um.ArcherBlueprint, nullptr, &island, team, {}, 1,
                      Enums::GodType::Default, false);
        um.SpawnUnits(army.healers, um.HealerBlueprint, nullptr, &island, team, {}, 1,
                      Enums::GodType::Default, false);
    };
    spawn(enemy_, Team::Enemy);
    e.RunSeconds(0.6f);
    // Called before any soldier of the player has spawned, so of the soldiers only the enemy's are
    // on the island at this point.
    island.SetStartPosition();
    spawn(player_, Team::Player);
    e.RunSeconds(0.6f);
    // The hook runs while the fight is still paused and before the estimate, so numbers changed
    // here are already in place when the win chance is worked out.
    if (onSpawned) onSpawned(island);
    island.SetStartPositionPlayerUnits();
    gm.isPause = false;
    gm.CurrentStatus = Enums::GameStatus::Combat;
    float lineUpStart = e.time().time();
    // The formation is not accepted before 1.2 seconds, about 36 frames at 1/30 s, which gives the
    // soldiers time to set off. After 30 seconds the fight starts even if they have not formed up.
    while (e.time().time() - lineUpStart < 30) {
        e.Step();
        if (e.time().time() - lineUpStart >= 1.2f && um.AllUnitsFormation(&island, Team::Player)) break;
    }
    estimate_ = WinChanceCalculator::Calculate(&island, Team::Player);
    for (God* g : gods)
        g->set_enabled(true);
    island.ComabatStart();
    // Taken after the line-up, so neither the time limit nor gameSeconds includes spawning and
    // forming up.
    startTime_ = e.time().time();
    started_ = true;
    return true;
}

// At least one frame is stepped before the first check, so even a limit of 0 plays a frame. An
// army with nobody in it loses on that frame.
FightResult FightLab::Run(float timeLimit) {
    if (!started_) Prepare();
    engine::Engine& e = *engine_;
    e.MakeCurrent();
    GameManager& gm = *world_.gameManager;
    FightResult r;
    r.estimate = estimate_;
    for (;;) {
        e.Step();
        float elapsed = e.time().time() - startTime_;
        // The order of the checks decides ties: asking about the enemy first gives the player a
        // double defeat, and a last kill on the very frame the limit is reached still counts as a
        // win, not a timeout.
        if (!gm.AnyAliveOnCurrentIsland(UnitBase::Team::Enemy)) {
            r.winner = FightResult::Winner::Player;
        } else if (!gm.AnyAliveOnCurrentIsland(UnitBase::Team::Player)) {
            r.winner = FightResult::Winner::Enemy;
        } else if (elapsed >= timeLimit) {
            r.winner = FightResult::Winner::Timeout;
        } else {
            continue;
        }
        r.gameSeconds = elapsed;
        break;
    }
    for (auto& ref : world_.island->UnitsOnIsland) {
        UnitBase* u = ref.get();
        if (!u) continue;
        if (u->team == UnitBase::Team::Player) ++r.playerSurvivors;
        if (u->team == UnitBase::Team::Enemy) ++r.enemySurvivors;
    }
    return r;
}
