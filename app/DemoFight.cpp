/*
 * Builds a ready-made fight for looking at the battle and the interface without playing up to it.
 * BuildDemoFight sets up the world, the camera and the labels, then spawns both armies with the
 * game paused, lets them take their places and starts the combat. It steps the engine itself while
 * doing so, so frames have already run when it returns to the caller's loop. The order matters:
 * positions are stored only after the units have had time to settle, and the gods wake last.
 */
#include "app/DemoFight.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"
#include "game/feedback/FloatingTextLabel.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/scenes/GameContent.h"

using engine::Vector2;
using engine::Vector3;

namespace {
void BuildBottom(engine::Engine& e, engine::Transform& canvas);

void BuildLabels(engine::Engine& e, const DemoArmy& army) {
    auto& canvasGo = e.CreateGameObjectWith<engine::RectTransform>("Demo Canvas");
    canvasGo.AddComponent<engine::Canvas>();
    auto& bar = e.CreateGameObjectWith<engine::RectTransform>("Top Bar", &canvasGo.transform());
    auto* rt = static_cast<engine::RectTransform*>(&bar.transform());
    rt->SetAnchors({0, 1}, {1, 1});
    rt->set_pivot({0.5f, 1});
    rt->set_sizeDelta({0, 150});
    rt->set_anchoredPosition({0, 0});
    auto& bg = bar.AddComponent<engine::Image>();
    bg.color = engine::Color(0.05f, 0.08f, 0.15f, 0.75f);
    auto& label = e.CreateGameObjectWith<engine::RectTransform>("Title", &bar.transform());
    auto* lrt = static_cast<engine::RectTransform*>(&label.transform());
    lrt->SetAnchors({0, 0}, {1, 1});
    // Stretched over the whole bar, less 40 in width, which leaves 20 free at each end.
    lrt->set_sizeDelta({-40, 0});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 56;
    BuildBottom(e, canvasGo.transform());
    // One text serves both colours, because spawn gives the two teams the same numbers: 12, 12 and
    // 6 read as 12/12/6 on either side.
    std::string side =
        std::to_string(army.tanks) + "/" + std::to_string(army.archers) + "/" + std::to_string(army.healers);
    text.set_text("Fight lab  <color=#ffd54a>" + side + "</color> vs <color=#ff6b6b>" + side +
                  "</color>  <sprite=9> 750");
}
// A bottom strip with a stretched button, a health bar half full and a radial timer: the
// interface pieces the window draws, in one place to look at.
void BuildBottom(engine::Engine& e, engine::Transform& canvas) {
    // Places a piece relative to the bottom centre of its parent. A child offset by half the
    // parent's height is placed at its middle: 75 for the label in the 150 high button, 22 for the
    // fill in the 44 high frame.
    auto element = [&](const char* name, engine::Transform* parent, Vector2 pos,
                       Vector2 size) -> engine::GameObject& {
        auto& go = e.CreateGameObjectWith<engine::RectTransform>(name, parent);
        auto* rt = static_cast<engine::RectTransform*>(&go.transform());
        rt->SetAnchors({0.5f, 0}, {0.5f, 0});
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(pos);
        return go;
    };
    auto& button = element("Button", &canvas, {0, 160}, {560, 150});
    auto& bg = button.AddComponent<engine::Image>();
    bg.sprite = engine::MakeSprite("btn_green");
    bg.type = engine::Image::Type::Sliced;
    auto& label = element("Label", &button.transform(), {0, 75}, {560, 150});
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 54;
    text.set_text("Next island");
    auto& frame = element("Health", &canvas, {0, 330}, {700, 44});
    frame.AddComponent<engine::Image>().sprite = engine::MakeSprite("hpbar_frame");
    auto& fill = element("Fill", &frame.transform(), {0, 22}, {680, 36});
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.sprite = engine::MakeSprite("hpbar_fill_player");
    fillImage.type = engine::Image::Type::Filled;
    fillImage.fillAmount = 0.6f;
    auto& timer = element("Timer", &canvas, {420, 160}, {120, 120});
    auto& timerImage = timer.AddComponent<engine::Image>();
    timerImage.sprite = engine::MakeSprite("icon_coin");
    timerImage.type = engine::Image::Type::Filled;
    timerImage.fillMethod = engine::Image::FillMethod::Radial360;
    timerImage.fillAmount = 0.7f;
}
} // namespace

void BuildDemoFight(engine::Engine& e, const std::string& contentDir, DemoArmy army) {
    BuildDemoFight(e, *GameContent::Load(contentDir)->battle, army);
}

void BuildDemoFight(engine::Engine& e, const BattleContent& content, DemoArmy army) {
    BattleWorld world = BuildBattleWorld(e, content);
    Island& island = *world.island;
    // The fight is shown on a plain meadow rather than the start island's shrine.
    if (!content.island.grounds.empty()) {
        // With a single entry in the list, the meadow is the only ground left to pick; the
        // renderer, if there is one, is given it directly as well.
        island.islandSprites = {engine::MakeSprite(content.island.grounds.front())};
        if (auto* ground = island.islandSpriteRenderer.get()) ground->sprite = island.islandSprites.front();
    }
    BuildSea(e, {0, 0, 0}, {80, 80});
    e.CreateGameObject("TextOverlayManager").AddComponent<TextOverlayManager>().overlayTextBlueprint =
        &FloatingTextLabel::FloatingTextTemplate(e);

    auto& camGo = e.CreateGameObject("Main Camera");
    camGo.set_tag("MainCamera");
    camGo.transform().set_position({0, 0, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographicSize = 15;
    cam.backgroundColor = engine::Color::FromHex(0x2a6f97);
    BuildLabels(e, army);

    GameManager& gm = *world.gameManager;
    UnitManager& um = *world.unitManager;
    using Team = UnitBase::Team;
    // Collects the gods that were really spawned, so that they can be switched on together once
    // the armies stand.
    std::vector<God*> gods;
    auto spawnGod = [&](Enums::GodType type, Team team) {
        um.SpawnGod(UnitTemplates::God(e, type), nullptr, &island, team);
        // SpawnGod's result is not used here; the god is looked up where its team keeps it, the
        // enemy's on the island and the player's in the unit manager. A null means there is
        // nothing to hold back.
        if (God* g = team == Team::Enemy ? island.GetEnemyGod() : um.GetPlayerGod()) {
            g->set_enabled(false);
            gods.push_back(g);
            if (team == Team::Player && island.g1) {
                Vector3 p = island.g1->transform().position();
                // Takes only x and y from the marker and sets z to 0.
                g->transform().set_position({p.x, p.y, 0});
            }
        }
    };
    if (army.god) {
        spawnGod(Enums::GodType::GodOfNature, Team::Enemy);
        spawnGod(Enums::GodType::GodOfWar, Team::Player);
    }
    // Held while both armies are spawned and settle; the engine still steps, but the combat status
    // is not set until the pause is lifted.
    gm.isPause = true;
    auto spawn = [&](Team team, Enums::GodType look) {
        um.SpawnUnits(army.tanks, um.TankBlueprint, nullptr, &island, team, {}, 2, look, false);
        um.SpawnUnits(army.archers, um.ArcherBlueprint, nullptr, &island, team, {}, 2, look, false);
        um.SpawnUnits(army.healers, um.HealerBlueprint, nullptr, &island, team, {}, 2, look, false);
    };
    spawn(Team::Enemy, Enums::GodType::GodOfNature);
    // Gives the enemy units 0.6 seconds to appear before SetStartPosition is called. The player's
    // units are spawned after that and get the same time before their own call.
    e.RunSeconds(0.6f);
    island.SetStartPosition();
    spawn(Team::Player, Enums::GodType::GodOfWar);
    e.RunSeconds(0.6f);
    island.SetStartPositionPlayerUnits();
    gm.isPause = false;
    gm.CurrentStatus = Enums::GameStatus::Combat;
    float start = e.time().time();
    // Waits for the player's units to form up, for at most 30 seconds of game time; after that the
    // fight starts anyway. Closing the window ends the wait early.
    while (e.time().time() - start < 30 && !e.quitRequested()) {
        e.Step();
        // The formation is not asked about during the first 1.2 seconds, so the wait lasts at
        // least that long unless the window is closed.
        if (e.time().time() - start >= 1.2f && um.AllUnitsFormation(&island, Team::Player)) break;
    }
    // Only now may the gods act, with both armies in place and the status already on combat.
    for (God* g : gods)
        g->set_enabled(true);
    // The meteor needs a player god to carry the card, so an army with meteor but without god
    // skips this step.
    if (God* g = um.GetPlayerGod(); g && army.meteor) {
        auto card = std::make_shared<GodCardData>();
        card->myAbbility = Enums::GodAbbilites::AOE;
        g->myCardData = card;
        gm.HeroSkillUnlocked = true;
    }
    // Comes last, when the status, the gods and the card are all set for the fight.
    island.ComabatStart();
}
