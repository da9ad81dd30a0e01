#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/LevelGenerator.h"
#include "game/cards/Card.h"
#include "game/cards/CardAnimations.h"
#include "game/cards/CardCatalogue.h"
#include "game/cards/CardElement.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/CardLooks.h"
#include "game/cards/GodCardsPopup.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/RewardPresentation.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/feedback/FloatingTextLabel.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/progression/TalentCardBonuses.h"
#include "game/scenes/ArmoryBuilder.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/ProgressionBuilder.h"
#include "game/scenes/SceneLevelScreens.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/TutorialBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using engine::Engine;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

// Islands are ellipses of radius (7, 5.5); these leave a clear sea lane between neighbours.
constexpr float kIslandXSpacing = 17;
constexpr float kIslandYSpacing = 14;

constexpr const char* kCardTemplate = "UI/Card";
constexpr const char* kGodCardTemplate = "UI/GodCard";
constexpr const char* kGodCardAttackTemplate = "UI/GodCardAttack";

// The first scene only hands over to the game scene.
class StartupLoader : public engine::Component {
  public:
    void Start() override { engine().LoadScene(kMainSceneIndex); }
};

using builders::kCentre;
using builders::Label;
using builders::Node;
using builders::PictureNode;
using builders::RectOf;

// A dimmed full-screen backdrop that swallows taps on what lies behind a popup.
void Backdrop(Engine& e, GameObject& popup) {
    auto& dim = e.CreateGameObjectWith<RectTransform>("Dim", &popup.transform());
    RectOf(dim).SetAnchors({0, 0}, {1, 1});
    RectOf(dim).set_sizeDelta({0, 0});
    dim.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0.6f};
}

// A row of empty slot rectangles the popups place their cards at.
GameObject& Slots(Engine& e, GameObject& popup, int count, float spacing) {
    auto& row = Node(e, "Slots", &popup.transform(), {0.5f, 0.5f}, {0, 0}, {1080, 600});
    for (int i = 0; i < count; ++i)
        Node(e, "Slot", &row.transform(), {0.5f, 0.5f},
             {(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing, 0}, {300, 440});
    return row;
}

// A popup's title on a dark plate under the cards: the plate keeps it readable over the islands
// and info bars behind the dim.
GameObject& PopupTitle(Engine& e, GameObject& popup, const std::string& text, float y) {
    auto& plate =
        PictureNode(e, "TitlePlate", &popup.transform(), "label_plate", {0.5f, 0.5f}, {0, y}, {760, 100});
    auto& label = Label(e, "Title", &plate.transform(), text, 48, {0.5f, 0.5f}, {0, 0}, {700, 80});
    label.outline = true;
    return plate.gameObject();
}

// Text colours that read on the cards' cream and dark panels.
constexpr engine::Color kInk = engine::Color::FromHex(0x1C1A2B);
constexpr engine::Color kGold = engine::Color::FromHex(0xF2C14E);

// A clear tap area the size of the card; the pictures are its children so the glow lies behind
// the background.
engine::Button& TapArea(GameObject& go) {
    auto& area = go.AddComponent<engine::Image>();
    area.color = engine::Color::clear();
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &area;
    return button;
}

// A label may shrink to fit its box, but never below `smallest`.
void ShrinkNoSmallerThan(engine::Text& label, float smallest) {
    label.shrinkToFit = label.fontSize > 0 ? std::min(1.0f, smallest / label.fontSize) : 1.0f;
}

// A normal card: the god's glow behind, the god's background, the icon in the picture window,
// the name on the band and the description on the cream panel below it.
GameObject& BuildCard(Engine& e, Transform* parent, const CardLooks& looks) {
    Engine::BuildScope scope(e);
    constexpr Vector2 kSize{300, 425};
    auto& go = Node(e, "Card", parent, {0.5f, 0.5f}, {0, 0}, kSize);
    auto& button = TapArea(go);
    auto& effects = Node(e, "Effects", &go.transform(), {0.5f, 0.5f}, {0, 0}, {380, 510});
    PictureNode(e, "Glow", &effects.transform(), engine::MakeSprite("card_glow"), kCentre, {0, 0},
                {380, 510});
    auto& bg =
        PictureNode(e, "Background", &go.transform(), looks.godBackgrounds.front(), kCentre, {0, 0}, kSize);
    card_animations::AddTo(go, card_animations::NormalCard());
    auto& card = go.AddComponent<Card>();
    card.cardBG = &bg;
    card.godBackgrounds = looks.godBackgrounds;
    card.godColors = looks.godColors;
    card.effects = effects;
    card.icon = &PictureNode(e, "Icon", &go.transform(), nullptr, kCentre, {0, 92}, {150, 150});
    card.icon->preserveAspect = true;
    // The name sits inside the band under the picture, the description inside the cream panel.
    card.title = &Label(e, "Title", &go.transform(), "", 29, kCentre, {0, -23}, {236, 42});
    card.title->outline = true;
    ShrinkNoSmallerThan(*card.title, looks.minLabelSize);
    card.description = &Label(e, "Description", &go.transform(), "", 28, kCentre, {0, -118}, {232, 122});
    card.description->color = kInk;
    ShrinkNoSmallerThan(*card.description, looks.minLabelSize);
    // The tag stands on a dark plate of its own so it reads over whatever lies behind the offer.
    auto& tag = PictureNode(e, "RecommendTag", &go.transform(), "label_plate", kCentre, {0, 252}, {340, 66});
    card.recommendTag = tag.gameObject();
    card.recommendText = &Label(e, "Recommend", &tag.transform(), "", 34, kCentre, {0, 0}, {320, 56});
    card.recommendText->set_text("RECOMMENDED");
    card.recommendText->color = kGold;
    card.recommendText->outline = true;
    button.targetGraphic = &bg;
    engine::Ref<Card> ref(card);
    button.onClick.AddListener([ref] {
        if (ref) ref->OnClick();
    });
    return go;
}

// A god card on its offensive or defensive background: the icon in the round window, the name
// on the band and the description on the dark panel.
GameObject& BuildGodCard(Engine& e, Transform* parent, engine::SpritePtr background, float minLabelSize) {
    Engine::BuildScope scope(e);
    constexpr Vector2 kSize{360, 510};
    auto& go = Node(e, "GodCard", parent, {0.5f, 0.5f}, {0, 0}, kSize);
    auto& button = TapArea(go);
    auto& bg = PictureNode(e, "Background", &go.transform(), std::move(background), kCentre, {0, 0}, kSize);
    card_animations::AddTo(go, card_animations::GodCard());
    auto& element = go.AddComponent<CardElement>();
    element.cardBG = &bg;
    element.iconSprite = &PictureNode(e, "Icon", &go.transform(), nullptr, kCentre, {0, 122}, {130, 130});
    element.iconSprite->preserveAspect = true;
    element.title = &Label(e, "Title", &go.transform(), "", 34, kCentre, {0, -75}, {276, 52});
    element.title->outline = true;
    ShrinkNoSmallerThan(*element.title, minLabelSize);
    element.description = &Label(e, "Description", &go.transform(), "", 26, kCentre, {0, -166}, {280, 108});
    ShrinkNoSmallerThan(*element.description, minLabelSize);
    button.targetGraphic = &bg;
    engine::Ref<CardElement> ref(element);
    button.onClick.AddListener([ref] {
        if (ref) ref->OnClick();
    });
    return go;
}

void RegisterCardTemplates(engine::Resources& resources, const CardLooks& looks) {
    if (!resources.FindTemplate(kCardTemplate))
        resources.AddTemplate(kCardTemplate, [looks](Engine& e, Transform* parent) -> GameObject& {
            return BuildCard(e, parent, looks);
        });
    if (!resources.FindTemplate(kGodCardTemplate))
        resources.AddTemplate(kGodCardTemplate, [looks](Engine& e, Transform* parent) -> GameObject& {
            return BuildGodCard(e, parent, looks.defensiveBackground, looks.minLabelSize);
        });
    if (!resources.FindTemplate(kGodCardAttackTemplate))
        resources.AddTemplate(kGodCardAttackTemplate, [looks](Engine& e, Transform* parent) -> GameObject& {
            return BuildGodCard(e, parent, looks.offensiveBackground, looks.minLabelSize);
        });
}

void BuildCardPopups(Engine& e, ScreenCanvas& screens) {
    using screen_builders::ElementKind;
    auto& spawnGo = screen_builders::AddElementObject(screens, ElementKind::Popup, "UnitSpawnPopup");
    Backdrop(e, spawnGo);
    auto& spawn = spawnGo.AddComponent<UnitSpawnPopup>();
    spawn.cardBlueprint = e.resources().FindTemplate(kCardTemplate);
    spawn.cardSpawnParent = &Slots(e, spawnGo, 3, 340).transform();
    // Shown unless the flow hides it (the tutorial's first pick has its own words).
    spawn.infoText = PopupTitle(e, spawnGo, "Pick a card", -300);

    auto& godGo = screen_builders::AddElementObject(screens, ElementKind::Popup, "GodCardsPopup");
    Backdrop(e, godGo);
    auto& god = godGo.AddComponent<GodCardsPopup>();
    god.cardBlueprint = e.resources().FindTemplate(kGodCardTemplate);
    god.cardBlueprintAttack = e.resources().FindTemplate(kGodCardAttackTemplate);
    god.cardParent = &godGo.transform();
    god.cardSpawnParent = &Slots(e, godGo, 2, 420).transform();
    PopupTitle(e, godGo, "Choose your god's power", -345);
}

// The hand of kept cards along the bottom of the screen, fanned over four slots; it lies over
// the panels and under the popups.
void BuildCardHand(Engine& e, ScreenCanvas& screens) {
    // High enough that the outer, tilted cards stay whole on the screen.
    auto& go = Node(e, "CardHandOverlay", screens.overlayLayer, {0.5f, 0}, {0, 300}, {1080, 440});
    auto& hand = go.AddComponent<CardHandOverlay>();
    // Above the fanned cards, under the go buttons' captions.
    auto& hint = PictureNode(e, "TapHint", &go.transform(), "label_plate", kCentre, {0, 420}, {560, 76});
    Label(e, "Text", &hint.transform(), "Tap a card to play it", 38, kCentre, {0, 0}, {520, 60}).outline =
        true;
    hand.tapHint = hint.gameObject();
    hint.gameObject().SetActive(false);
    constexpr int kSlots = 4;
    for (int i = 0; i < kSlots; ++i) {
        const float fromMiddle = static_cast<float>(i) - (kSlots - 1) * 0.5f;
        auto& slot = Node(e, "Slot", &go.transform(), {0.5f, 0.5f},
                          {fromMiddle * 230, -std::fabs(fromMiddle) * 25}, {300, 440});
        slot.transform().set_localRotation(engine::Quaternion::Euler(0, 0, -fromMiddle * 6));
        hand.templatePositions.emplace_back(&slot.transform());
    }
}

// The two go buttons above the in-game panel; each island shows them while it is the island the
// player chooses from. A tap hides them at once so a second tap cannot send the army twice.
std::vector<engine::Ref<GameObject>> BuildGoButtons(Engine& e, ScreenCanvas& screens) {
    auto& layer = e.CreateGameObjectWith<RectTransform>(kIslandButtonsName, screens.panelLayer);
    RectOf(layer).SetAnchors({0, 0}, {1, 1});
    RectOf(layer).set_sizeDelta({0, 0});
    std::vector<engine::Ref<GameObject>> buttons;
    for (int dir = 0; dir < 2; ++dir) {
        // Round arrow buttons on the strip of sea under the two islands it can reach, clear of
        // their armies so the player sees what they would fight; the caption sits outside.
        const float side = dir == 0 ? -1.0f : 1.0f;
        auto& go = Node(e, dir == 0 ? kGoLeftButtonName : kGoRightButtonName, &layer.transform(),
                        {0.5f, 0.5f}, {side * 250, -265}, {140, 144});
        auto& img = go.AddComponent<engine::Image>();
        img.sprite = engine::MakeSprite(dir == 0 ? "btn_go_left" : "btn_go_right");
        auto& caption = Label(e, "Text", &go.transform(), "", 40, kCentre, {side * 125, 0}, {110, 60});
        caption.set_text("GO");
        caption.outline = true;
        auto& button = go.AddComponent<engine::Button>();
        button.targetGraphic = &img;
        button.onClick.AddListener([dir] {
            if (!GameManager::HasInstance()) return;
            GameManager* gm = GameManager::Instance();
            Island* island = gm->currentIsland();
            if (!island) return;
            island->ShowIslandInfo(false);
            island->ClickGo(dir);
        });
        go.SetActive(false);
        buttons.emplace_back(go);
    }
    return buttons;
}

void BuildLoaderScene(Engine& engine, engine::Scene&) {
    engine.CreateGameObject("Loader").AddComponent<StartupLoader>();
}

void BuildMainScene(Engine& engine, const GameContent& game, const GameSceneHooks& hooks) {
    Engine::BuildScope scope(engine);
    std::shared_ptr<const BattleContent> content = game.battle;
    BattleWorld world = BuildBattleWorld(engine, *content);
    CardCatalogue::Register(engine.resources(), *game.cards);
    RegisterCardTemplates(engine.resources(), game.cardLooks);
    SoundManager::Register(engine.resources(), *game.sounds);
    auto& rewardSequence =
        engine.CreateGameObject("RewardSequenceManager").AddComponent<RewardSequenceManager>();
    rewardSequence.islandRewardBlueprint = &reward_presentation::IslandRewardTemplate(engine);
    auto& overlayTexts = engine.CreateGameObject("TextOverlayManager").AddComponent<TextOverlayManager>();
    overlayTexts.overlayTextBlueprint = &FloatingTextLabel::FloatingTextTemplate(engine);
    overlayTexts.overlayTextBlueprint2 = &FloatingTextLabel::FloatingTextTemplate(engine);
    overlayTexts.container = world.gameManager->Container;

    auto& cameraGo = engine.CreateGameObject("Main Camera");
    cameraGo.set_tag("MainCamera");
    cameraGo.transform().set_position({0, 0, -10});
    auto& camera = cameraGo.AddComponent<engine::Camera>();
    camera.orthographicSize = CameraManager::kFixedZoom;
    camera.backgroundColor = engine::Color::FromHex(0x2480b3);
    auto& cameraManager = cameraGo.AddComponent<CameraManager>();
    // The fixed framing (half-height 27) shows the island the army stands on low on the screen
    // and the two reachable islands with their info bars above it, clear of the HUD's top
    // strip. The following framing (half-height 17) aims at the player's army, which lines up
    // in the lower half of an island: aiming above it centres the island under the HUD.
    cameraManager.Offset = {0, 14.5f};
    cameraManager.Offset2 = {0, 4};
    world.gameManager->cameraManager = &cameraManager;
    // The sea reaches well past the last row of islands and the slides of the islands not taken.
    BuildSea(engine, {0, kIslandYSpacing * 3, 0}, {160, kIslandYSpacing * 10});

    auto screens = screen_builders::BuildScreenCanvas(engine);
    BuildCardPopups(engine, screens);
    BuildCardHand(engine, screens);
    const ProgressionScreens progression = progression_builder::Build(engine, screens, *game.milestones);
    auto goButtons = BuildGoButtons(engine, screens);
    world.island->UI = goButtons;
    // Every generated island gets its info bar (win chance and rewards); the flow reaches them,
    // and every other screen it drives, through the level screens.
    auto names = InfoBarNames::Register(engine.resources(), game.infoBarNames);
    GodMilestones::Register(engine.resources(), game.milestones);
    armory_builder::Build(engine, screens, *game.armory, game.milestones.get());
    tutorial_builder::Build(engine, screens);
    TalentCards::Register(engine.resources(), game.talentCards);
    world.gameManager->screens = std::make_shared<SceneLevelScreens>();
    // Talent cards bought between levels count from the next level on.
    world.gameManager->playerTalents = OwnedTalentBonuses;

    auto& islands = engine.CreateGameObject("Islands");
    auto& generator = engine.CreateGameObject("LevelGenerator").AddComponent<LevelGenerator>();
    generator.IslandBlueprint = world.island;
    generator.islandParent = &islands.transform();
    generator.xSpacing = kIslandXSpacing;
    generator.ySpacing = kIslandYSpacing;
    generator.copyIsland = [&engine, content, goButtons, names](engine::Vector3 position,
                                                                Transform* parent) -> Island& {
        Island& island = BuildIsland(engine, content->island, position, parent, content->islandAnimator);
        island.UI = goButtons;
        if (names) BuildGodInfoBar(engine, island, *names);
        reward_presentation::BuildIslandRewardParent(engine, island);
        return island;
    };
    if (hooks.afterMainScene) hooks.afterMainScene(engine, MainSceneParts{game, screens, progression});
}

} // namespace

void RegisterGameScenes(engine::Engine& engine, std::string contentDir) {
    RegisterGameScenes(engine, GameContent::Load(std::move(contentDir)));
}

void RegisterGameScenes(engine::Engine& engine, std::shared_ptr<const GameContent> content,
                        GameSceneHooks hooks) {
    engine.AddScene("Loader", BuildLoaderScene);
    engine.AddScene(kMainSceneName, [content, hooks = std::move(hooks)](Engine& e, engine::Scene&) {
        BuildMainScene(e, *content, hooks);
    });
}
