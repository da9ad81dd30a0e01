/*
 * Builds the armory panel and the main menu's god strip from the content records and hands the
 * parts to their components. Records become HeroData in the panel's allHeroes, and that list then
 * drives the cards: position i there is the card's place in the grid and the index its tap passes
 * to SelectHero, so the list must be filled before BuildList. Showcase texts and pictures start
 * empty, with pointers to them left in ArmoryMenuUI. Later siblings draw over earlier ones, so the
 * order of creation is also the order of layers.
 */
#include "game/scenes/ArmoryBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/cards/TemplateCard.h"
#include "game/progression/ArmoryContent.h"
#include "game/progression/ArmoryMenuUI.h"
#include "game/progression/GodBarInfoMainMenu.h"
#include "game/progression/GodMilestones.h"
#include "game/progression/TalentCardBonuses.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/ui/MainUI.h"

#include <array>

namespace armory_builder {
namespace {

using builders::Art;
using builders::kCentre;
using builders::Label;
using builders::Node;
using builders::Picture;
using builders::PictureNode;
using builders::RectOf;
using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

// Dark ink that reads on the cards' cream panel.
constexpr Color kInk = Color::FromHex(0x1C1A2B);
constexpr Vector2 kCardSize{300, 425};
// The model's size before the armory scales it by 100 at the spawn point.
constexpr Vector2 kModelSize{4.2f, 5.04f};

// Indexed by the number of the god type, so the order must follow the enum. A type added to the
// enum without a head here would leave a null entry.
const std::array<const char*, Enums::kGodTypeCount> kHeads = {
    "god_0_unknown_head", "god_1_war_head",        "god_2_magic_head", "god_3_shadows_head",
    "god_4_nature_head",  "god_5_protection_head", "god_6_blood_head"};

// Built on the first call and shared by the models after that. The last key equals the first, so a
// repeat starts without a jump.
std::shared_ptr<const engine::AnimatorController> IdleBreath() {
    static const auto controller =
        engine::AnimatorController::Builder("ArmoryModel")
            .State("Idle", 1.8f, true)
            .Motion(engine::MotionChannel::ScaleY, {{0, 1}, {0.5f, 1.035f}, {1, 1}})
            .DefaultState("Idle")
            .Build();
    return controller;
}

// The god standing in the showcase: its body over a shadow, breathing slowly.
engine::Template ModelTemplate(const std::string& picture) {
    // The picture name is captured by value, because the lambda runs at each instantiation, when
    // the record it came from may be gone.
    return {"ArmoryModel", [picture](Engine& e, Transform* parent) -> GameObject& {
                auto& go = e.CreateGameObjectWith<RectTransform>("HeroModel", parent);
                RectOf(go).set_sizeDelta(kModelSize);
                // Its feet stand on the spawn point.
                RectOf(go).set_pivot({0.5f, 0});
                PictureNode(e, "Shadow", &go.transform(), "unit_shadow", {0.5f, 0}, {0, 0.15f}, {3.2f, 0.8f});
                auto& body = PictureNode(e, "Body", &go.transform(), picture, {0.5f, 0}, {0, 0}, kModelSize);
                body.preserveAspect = true;
                // PictureNode centres the pivot; moved to the feet, it makes the breathing stretch
                // the body upward while the feet stay put.
                RectOf(body.gameObject()).set_pivot({0.5f, 0});
                RectOf(body.gameObject()).set_anchoredPosition({0, 0});
                auto& anim = body.gameObject().AddComponent<engine::Animator>();
                // Real time keeps the god breathing when game time is stopped.
                anim.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
                anim.set_controller(IdleBreath());
                body.gameObject().AddComponent<engine::AnimatorMotion>().animator = &anim;
                return go;
            }};
}

// A god's card: the glow of the chosen one behind it, the god's head in the picture window, the
// name on the band, the emblem on the cream panel, and the lock with the crowns it needs.
GameObject& BuildGodCard(Engine& e, Transform* parent) {
    auto& go = e.CreateGameObjectWith<RectTransform>("GodCard", parent);
    RectOf(go).set_sizeDelta(kCardSize);
    // Wider than the card by 35 on each side and taller by 37.5 above and below, so as the lowest
    // layer it shows as a rim.
    auto& chosen = PictureNode(e, "Chosen", &go.transform(), "card_glow", kCentre, {0, 0}, {370, 500});
    chosen.gameObject().SetActive(false);
    auto& bg = PictureNode(e, "Background", &go.transform(), "card_bg_god0", kCentre, {0, 0}, kCardSize);
    // PictureNode and Label turn raycasts off, so the background is the one part of the card that
    // catches taps for the button.
    bg.raycastTarget = true;
    // FillCard looks the card's children up by name, so a rename here has to be made there as
    // well.
    PictureNode(e, "Head", &go.transform(), "", kCentre, {0, 92}, {170, 170}).preserveAspect = true;
    auto& title = Label(e, "Title", &go.transform(), "", 30, kCentre, {0, -30}, {270, 40});
    title.outline = true;
    title.shrinkToFit = 0.6f;
    PictureNode(e, "Emblem", &go.transform(), "", kCentre, {0, -128}, {100, 100});
    // One parent holds the dim, the lock and the crowns, so a single object switches them. The
    // lock lands over the head at y 92 and the crowns over the emblem at y -128.
    auto& locked = Node(e, "Locked", &go.transform(), kCentre, {0, 0}, kCardSize);
    // Inside the card's rounded frame.
    PictureNode(e, "Dim", &locked.transform(), "popup_dim", kCentre, {0, 0},
                {kCardSize.x - 24, kCardSize.y - 24});
    PictureNode(e, "Lock", &locked.transform(), "icon_lock", kCentre, {0, 92}, {130, 130});
    PictureNode(e, "Crown", &locked.transform(), "icon_crown", kCentre, {-60, -128}, {80, 80});
    auto& crowns = Label(e, "Crowns", &locked.transform(), "", 52, kCentre, {40, -128}, {140, 70});
    crowns.outline = true;
    auto& card = go.AddComponent<TemplateCard>();
    card.lockedGO = locked;
    card.titleText = &title;
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &bg;
    card.selectButton = &button;
    return go;
}

// Needs a child of that name carrying an Image, since both lookups are dereferenced directly; use
// it only with names BuildGodCard creates.
engine::Image& Find(GameObject& go, const char* child) {
    return *go.transform().Find(child)->gameObject().GetComponent<engine::Image>();
}

void FillCard(GameObject& go, const HeroData& hero, const GodMilestones* milestones) {
    const auto god = static_cast<size_t>(hero.godType);
    // Art names are built from the type's number: type 3 gets card_bg_god3, god_3_shadows_head and
    // god_emblem_3.
    Find(go, "Background").sprite = Art("card_bg_god" + std::to_string(god));
    Find(go, "Head").sprite = Art(kHeads[god]);
    Find(go, "Emblem").sprite = Art("god_emblem_" + std::to_string(god));
    auto& card = *go.GetComponent<TemplateCard>();
    card.godType = hero.godType;
    card.titleText->set_text(hero.heroName);
    // A god no milestone unlocks shows the lock alone: the card promises no number of crowns.
    const int crowns = milestones ? milestones->CrownsToUnlock(hero.godType) : -1;
    auto* locked = card.lockedGO.get();
    // Both 0 and the -1 used without milestones blank the number and hide the crown.
    locked->transform().Find("Crowns")->gameObject().GetComponent<engine::Text>()->set_text(
        crowns > 0 ? std::to_string(crowns) : "");
    locked->transform().Find("Crown")->gameObject().SetActive(crowns > 0);
    card.Refresh();
}

// One number of the showcase: its icon, its caption and the value.
engine::Text& StatRow(Engine& e, Transform* parent, const char* icon, const char* caption, float y) {
    // The caption doubles as the row's object name. Measured from the row's left edge, the icon
    // covers 10 to 110 and the texts 130 to 330 of 360; the showcase spaces its rows 110 apart.
    auto& row = Node(e, caption, parent, kCentre, {300, y}, {360, 120});
    PictureNode(e, "Icon", &row.transform(), icon, {0, 0.5f}, {60, 0}, {100, 100});
    auto& name = Label(e, "Caption", &row.transform(), caption, 32, {0, 0.5f}, {230, 30}, {200, 44});
    name.alignment = engine::Text::Alignment::Left;
    auto& value = Label(e, "Value", &row.transform(), "", 60, {0, 0.5f}, {230, -20}, {200, 70});
    value.alignment = engine::Text::Alignment::Left;
    value.outline = true;
    return value;
}

// Keeps the order of the records, on which the card indexes rest. An empty picture name becomes a
// null sprite, and an empty model name leaves heroBlueprint unassigned.
std::vector<HeroData> Heroes(const ArmoryContent& armory) {
    std::vector<HeroData> out;
    for (const HeroRecord& r : armory.heroes) {
        HeroData h;
        h.godType = r.godType;
        if (!r.model.empty()) h.heroBlueprint = ModelTemplate(r.model);
        h.bannerSprite = r.banner.empty() ? nullptr : Art(r.banner);
        h.heroName = r.heroName;
        h.hp = r.hp;
        h.atk = r.atk;
        h.def = r.def;
        h.weaponIcon = r.weaponIcon.empty() ? nullptr : Art(r.weaponIcon);
        out.push_back(std::move(h));
    }
    return out;
}

void BuildShowcase(Engine& e, GameObject& panel, ArmoryMenuUI& armory) {
    auto& name = Label(e, "HeroName", &panel.transform(), "", 72, {0.5f, 1}, {0, -250}, {940, 110});
    name.outline = true;
    armory.heroNameText = &name;
    auto& show = Node(e, "Showcase", &panel.transform(), {0.5f, 1}, {0, -580}, {1000, 560});
    armory.bannerImage = &PictureNode(e, "Banner", &show.transform(), "", kCentre, {-290, 60}, {260, 357});
    armory.bannerImage->preserveAspect = true;
    // A point without size. At y -260 in a showcase 560 high it lies 20 above the lower edge, and
    // a model 5.04 high scaled by 100 reaches y 244, below the top at 280.
    armory.heroSpawnPoint =
        &Node(e, "HeroSpawnPoint", &show.transform(), kCentre, {-120, -260}, {0, 0}).transform();
    armory.hpText = &StatRow(e, &show.transform(), "icon_boost_health", "HP", 215);
    armory.atkText = &StatRow(e, &show.transform(), "icon_boost_attack", "ATK", 105);
    armory.defText = &StatRow(e, &show.transform(), "icon_boost_shield", "DEF", -5);
    PictureNode(e, "WeaponFrame", &show.transform(), "btn_round_grey", kCentre, {300, -130}, {150, 154});
    armory.weaponIcon = &PictureNode(e, "Weapon", &show.transform(), "", kCentre, {300, -128}, {105, 105});
    armory.weaponIcon->preserveAspect = true;
    Label(e, "WeaponCaption", &show.transform(), "WEAPON", 30, kCentre, {300, -228}, {240, 44});
}

void BuildList(Engine& e, GameObject& panel, ArmoryMenuUI& armory, const GodMilestones* milestones) {
    auto& view = Node(e, "GodList", &panel.transform(), {0.5f, 0}, {0, 655}, {1000, 810});
    view.AddComponent<engine::RectMask2D>();
    // Invisible, but Picture leaves the raycast setting alone, so a drag that starts between two
    // cards still has something to hit.
    Picture(view, "", Color::clear());
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    auto& content = Node(e, "Content", &view.transform(), {0.5f, 1}, {0, 0}, {1000, 0});
    // With the pivot at the top, the content grows downward when the fitter sets its height, and
    // the first row stays at the top.
    RectOf(content).set_pivot({0.5f, 1});
    RectOf(content).set_anchoredPosition({0, 0});
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = kCardSize;
    grid.spacing = {30, 40};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Three cards of 300 with two gaps of 30 take 960 of the 1000 width.
    grid.constraintCount = 3;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    grid.padding.top = 40;
    grid.padding.bottom = 40;
    // Seven cards would make three rows: 3 x 425 plus two gaps of 40 and 80 of padding is 1435,
    // more than the 810 of the view, so the list scrolls.
    content.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &RectOf(content);
    armory.myScrollRect = &scroll;
    armory.vlg = &grid;

    armory.tempalte_Smal = {"ArmoryGodCard", [](Engine& en, Transform* parent) -> GameObject& {
                                return BuildGodCard(en, parent);
                            }};
    // The tap handler outlives this function, so it holds a checked Ref and its own copy of the
    // index rather than references to locals.
    engine::Ref<ArmoryMenuUI> ref(armory);
    for (size_t i = 0; i < armory.allHeroes.size(); ++i) {
        GameObject& go = e.Instantiate(armory.tempalte_Smal, &content.transform());
        FillCard(go, armory.allHeroes[i], milestones);
        const int index = static_cast<int>(i);
        go.GetComponent<engine::Button>()->onClick.AddListener([ref, index] {
            if (ref) ref->SelectHero(index);
        });
        armory.smal.emplace_back(go);
    }
}

void BuildArmory(Engine& e, ScreenCanvas& s, const ArmoryContent& content, const GodMilestones* milestones) {
    auto& go = screen_builders::AddElementObject(s, screen_builders::ElementKind::Panel, "ArmoryMenu");
    auto& armory = go.AddComponent<ArmoryMenuUI>();
    armory.allHeroes = Heroes(content);
    // The numbers shown are the ones the god fights with, talents included.
    armory.talentBonuses = OwnedTalentBonuses;
    // The panel covers the sea: the island behind would show the god chosen before.
    Picture(go, "", Color::FromHex(0x1F2A44));
    auto& heading = Label(e, "Heading", &go.transform(), "ARMORY", 96, {0.5f, 1}, {0, -120}, {900, 140});
    heading.outline = true;
    BuildShowcase(e, go, armory);
    BuildList(e, go, armory, milestones);
}

// The strip sits under the god on the menu island and above the PLAY button.
void BuildGodStrip(Engine& e, ScreenCanvas& s, const ArmoryContent& content) {
    // Without a main menu there is nothing to hang the strip on; the armory panel is built all the
    // same.
    if (!s.mainMenu) return;
    auto& go = Node(e, "GodBarInfo", &s.mainMenu->transform(), {0.5f, 0}, {0, 610}, {720, 200});
    Picture(go, "infobar_bg").raycastTarget = false;
    auto& bar = go.AddComponent<GodBarInfoMainMenu>();
    bar.titleBG = &PictureNode(e, "TitleBG", &go.transform(), "", {0.5f, 1}, {0, -10}, {460, 110});
    auto& title = Label(e, "Title", &go.transform(), "", 44, {0.5f, 1}, {0, -12}, {400, 70});
    title.outline = true;
    title.shrinkToFit = 0.6f;
    bar.titleText = &title;
    // Icons 80 wide are centred at x 80, 170 and 260, which leaves gaps of 10.
    for (int i = 0; i < 3; ++i)
        bar.infoImages.emplace_back(&PictureNode(e, "Info", &go.transform(), "", {0, 0},
                                                 {80.0f + static_cast<float>(i) * 90.0f, 60}, {80, 80}));
    for (auto& img : bar.infoImages)
        img->preserveAspect = true;
    // Anchored at the lower right: a width of 430 centred 215 in from the edge ends flush with it.
    auto& wr = Label(e, "GlobalWR", &go.transform(), "", 32, {1, 0}, {-215, 60}, {430, 60});
    wr.outline = true;
    bar.globalWR = &wr;
    for (const GodStripRecord& r : content.godStrip) {
        auto art = [](const std::string& name) { return name.empty() ? nullptr : Art(name); };
        bar.godSprites.push_back({r.godType, r.godName, art(r.titleBG), art(r.infoSprite1),
                                  art(r.infoSprite2), art(r.infoSprite3), r.winChance});
    }
}

} // namespace

void Build(Engine& engine, ScreenCanvas& screens, const ArmoryContent& armory,
           const GodMilestones* milestones) {
    // Stays open until the function returns, so both builders run inside it.
    Engine::BuildScope scope(engine);
    BuildArmory(engine, screens, armory, milestones);
    BuildGodStrip(engine, screens, armory);
    // The god-unlock card shows over everything on the menu, the strip included.
    if (screens.mainMenu && screens.mainMenu->pullCardObj)
        screens.mainMenu->pullCardObj->transform().SetAsLastSibling();
}

} // namespace armory_builder
