/*
 * Builds the talent card panel: a header, a scrolling card grid, a draw button and an overlay for
 * pulls and merges. The builders create the objects and store the ones that change in the shared
 * TalentCardsUI, which the button listeners call back into. Cards and slots are not created up
 * front; the grid step only hands over two templates that build them on demand. The overlay is
 * built last so that it lies above the rest of the panel.
 */
#include "game/scenes/TalentCardsBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/progression/TalentCardsUI.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/ui/TextDataDisplayer.h"

namespace screen_builders {
namespace {

using builders::Art;
using builders::Fill;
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

// The card face's picture is 200 x 280; the grid shows it a tenth larger.
constexpr Vector2 kCardSize{220, 308};
// Slightly larger than a card, leaving 5 units free at each side and 6 above and below.
constexpr Vector2 kCellSize{230, 320};
constexpr int kColumns = 4;
constexpr int kMaxStars = 5;
const Color kInk = Color::FromHex(0x1c1a2b);

// The caption is a child named "Text", which BuildDrawButton looks up by that name. Its box is 30
// narrower and 20 lower than the button, so a 440 x 190 button leaves 410 x 170 for words.
engine::Button& TextButton(Engine& e, const std::string& name, Transform* parent, const std::string& sprite,
                           Vector2 anchor, Vector2 pos, Vector2 size, const std::string& caption,
                           float fontSize) {
    auto& go = Node(e, name, parent, anchor, pos, size);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &Picture(go, sprite);
    auto& text = Label(e, "Text", &go.transform(), caption, fontSize, {0.5f, 0.5f}, {0, 0},
                       {size.x - 30, size.y - 20});
    text.outline = true;
    return button;
}

// A bare cell with no graphic of its own; it only reserves one grid place of kCellSize.
GameObject& BuildSlot(Engine& e, Transform* parent) {
    auto& go = e.CreateGameObjectWith<RectTransform>("CardSlot", parent);
    RectOf(go).set_sizeDelta(kCellSize);
    return go;
}

// Builds one card in layers, from bottom to top: glow, drop shadow, face, back. Later children
// draw over earlier ones, so the order of these steps matters. Face and back both stay active
// here, which means the back covers the face until one of them is switched. Title and stats start
// blank, and the face button gets its target graphic but no listener in this function.
GameObject& BuildCard(Engine& e, Transform* parent) {
    auto& go = e.CreateGameObjectWith<RectTransform>("TalentCard", parent);
    auto& rt = RectOf(go);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.set_sizeDelta(kCardSize);
    auto& card = go.AddComponent<TalentCardElement>();
    card.commonCard = Art("talent_card_common");
    card.superCard = Art("talent_card_rare");
    card.epicCard = Art("talent_card_epic");
    card.regularStars = card.epicStars = Art("icon_star");
    card.emptyStar = Art("icon_star_empty");

    card.glow = &PictureNode(e, "Glow", &go.transform(), "card_glow", {0.5f, 0.5f}, {0, 0}, {340, 440});
    // Glow and shadow start fully transparent, so they show only once their alpha is raised. The
    // glow is 340 x 440 around a 220 x 308 card and would reach 60 units past each side.
    card.glow->color.a = 0;
    card.dropShadow =
        &PictureNode(e, "DropShadow", &go.transform(), "card_back", {0.5f, 0.5f}, {6, -10}, kCardSize);
    card.dropShadow->color = Color(0, 0, 0, 0);

    auto& face = Fill(e, "Face", &go.transform());
    card.face = face;
    card.bg = &Picture(face, "talent_card_common");
    card.btn = &face.AddComponent<engine::Button>();
    card.btn->targetGraphic = card.bg.get();
    card.icon = &PictureNode(e, "Icon", &face.transform(), "", {0.5f, 0.5f}, {0, 48}, {104, 104});
    // The stars are created on one and the same spot; nothing in this function spreads them or
    // hides the spare ones.
    for (int i = 0; i < kMaxStars; ++i)
        card.stars.emplace_back(
            PictureNode(e, "Star", &face.transform(), "icon_star", {0.5f, 0.5f}, {0, 116}, {34, 34}));
    auto& title = Label(e, "Title", &face.transform(), "", 26, {0.5f, 0.5f}, {0, -60}, {196, 36});
    title.color = kInk;
    title.shrinkToFit = 0.6f;
    card.title = &title;
    auto& statsLine = Label(e, "Stats", &face.transform(), "", 24, {0.5f, 0.5f}, {0, -100}, {196, 44});
    statsLine.color = Color::FromHex(0x245ca8);
    statsLine.shrinkToFit = 0.6f;
    card.statsLine = &statsLine;
    auto& tag = Node(e, "NewTag", &face.transform(), {1, 1}, {-20, -14}, {90, 44});
    Picture(tag, "btn_red").raycastTarget = false;
    Label(e, "Text", &tag.transform(), "NEW", 26, {0.5f, 0.5f}, {0, 0}, {80, 40}).outline = true;
    card.newTag = tag;
    tag.SetActive(false);

    auto& back = Fill(e, "BackSide", &go.transform());
    auto& backImg = Picture(back, "card_back");
    auto& backBtn = back.AddComponent<engine::Button>();
    backBtn.targetGraphic = &backImg;
    card.backSide = back;
    // The back answers a tap like the face: during a pull it ends the stats display.
    engine::Ref<TalentCardElement> ref(card);
    // Two checks are needed: the card may be gone by the time of the tap, and panel is not
    // assigned in this function, so a tap before it is set does nothing.
    backBtn.onClick.AddListener([ref] {
        if (ref && ref->panel) ref->panel->ShowStats(*ref);
    });
    return go;
}

// The window is centred 1060 above the panel's bottom edge and 1000 high, so it spans 560 to 1560.
// That starts right where the draw hint ends (530 + 30), so moving one means checking the other.
void BuildGrid(Engine& e, GameObject& panel, TalentCardsUI& ui) {
    auto& view = Node(e, "Grid", &panel.transform(), {0.5f, 0}, {0, 1060}, {1080, 1000});
    view.AddComponent<engine::RectMask2D>();
    Picture(view, "", Color::clear());
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    auto& content = e.CreateGameObjectWith<RectTransform>("Content", &view.transform());
    auto& crt = RectOf(content);
    // Anchored to the full top edge, so a width delta of 0 means as wide as the window. The height
    // of 1000 is only a start value, since the fitter below sets the height from the grid.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.set_pivot({0.5f, 1});
    crt.set_sizeDelta({0, 1000});
    crt.set_anchoredPosition({0, 0});
    // Four cells of 230 with three gaps of 26 take 998 of the 1080 width. Two rows need 30 + 640 +
    // 26 + 40 = 736 and fit the window; three need 1082, and the list begins to scroll.
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = kCellSize;
    grid.spacing = {26, 26};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kColumns;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    grid.padding.top = 30;
    grid.padding.bottom = 40;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &crt;
    ui.scrollRect = &scroll;
    // The lambdas capture nothing and receive engine and parent when called, so the templates do
    // not depend on this call's locals.
    ui.elementAreaTemplate = {"CardSlot",
                              [](Engine& en, Transform* p) -> GameObject& { return BuildSlot(en, p); }};
    ui.elementTemplate = {"TalentCard",
                          [](Engine& en, Transform* p) -> GameObject& { return BuildCard(en, p); }};
}

// Coins hang from the right edge and the card count from the left. The coin text is filled by its
// own TextDataDisplayer, while the count is handed to the panel's component to fill.
void BuildHeader(Engine& e, GameObject& panel, TalentCardsUI& ui) {
    Label(e, "Title", &panel.transform(), "TALENT CARDS", 96, {0.5f, 1}, {0, -150}, {900, 140}).outline =
        true;
    auto& coins = Node(e, "Coins", &panel.transform(), {1, 1}, {-200, -300}, {320, 96});
    Picture(coins, "hud_currency_pill").raycastTarget = false;
    PictureNode(e, "Icon", &coins.transform(), "icon_coin", {0, 0.5f}, {46, 0}, {76, 76});
    Label(e, "Text", &coins.transform(), "", 48, {0.5f, 0.5f}, {30, 0}, {220, 76})
        .gameObject()
        .AddComponent<TextDataDisplayer>(std::vector{TextDataDisplayer::Values::Coins});
    auto& count = Label(e, "CardsUnlocked", &panel.transform(), "", 48, {0, 1}, {330, -300}, {600, 80});
    count.outline = true;
    ui.cardsUnlockedText = &count;
}

void BuildDrawButton(Engine& e, GameObject& panel, TalentCardsUI& ui) {
    auto& draw = TextButton(e, "DrawButton", &panel.transform(), "btn_yellow", {0.5f, 0}, {0, 390},
                            {440, 190}, "", 56);
    engine::Ref<TalentCardsUI> ref(ui);
    draw.onClick.AddListener([ref] {
        if (ref) ref->PullNewCard();
    });
    ui.pullCardButton = &draw;
    // The name must match the child that TextButton creates, and the result is used unchecked, so
    // rename both together.
    ui.pullCardButtontext = draw.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    auto& hint = Label(e, "DrawHint", &panel.transform(), "", 40, {0.5f, 0}, {0, 530}, {1000, 60});
    hint.color = Color::FromHex(0xff6b5a);
    hint.outline = true;
    ui.pullHintText = &hint;
}

// Fade comes first so that the merge places, stats text and SKIP lie above it. The overlay object
// itself stays active; fade, merge group and SKIP are switched off one by one and can be shown
// separately.
void BuildOverlay(Engine& e, GameObject& panel, TalentCardsUI& ui) {
    auto& overlay = Fill(e, "TalentCardsOverlay", &panel.transform());
    ui.talentCardsOverlay = overlay;
    auto& fade = Fill(e, "Fade", &overlay.transform());
    ui.fade = &Picture(fade, "", Color(0, 0, 0, 0));
    // A tap anywhere on the dimmed screen ends the stats display, as SKIP does.
    auto& tapAnywhere = fade.AddComponent<engine::Button>();
    tapAnywhere.targetGraphic = ui.fade.get();
    engine::Ref<TalentCardsUI> ref(ui);
    tapAnywhere.onClick.AddListener([ref] {
        if (ref) ref->SkipStats();
    });
    // Even at zero alpha an active fade would be a full-screen tap target over the grid and draw
    // button, so it starts inactive.
    fade.SetActive(false);

    auto& merge = Node(e, "TalentCardsMerge", &overlay.transform(), {0.5f, 0.5f}, {0, 180}, {1080, 600});
    // The places are 250 left and right of the centre, with the result between them. Cards 220
    // wide leave 30 units free between each source card and the result.
    ui.cardAPivot = &RectOf(Node(e, "CardA", &merge.transform(), {0.5f, 0.5f}, {-250, 0}, kCardSize));
    ui.cardBPivot = &RectOf(Node(e, "CardB", &merge.transform(), {0.5f, 0.5f}, {250, 0}, kCardSize));
    ui.cardResultPivot = &RectOf(Node(e, "CardResult", &merge.transform(), {0.5f, 0.5f}, {0, 0}, kCardSize));
    ui.talentCardsMerge = merge;
    merge.SetActive(false);

    // Shares its centre with the merge group, so the origin of this layer is also the result's
    // place.
    ui.cardAnimLayer =
        &RectOf(Node(e, "CardAnimLayer", &overlay.transform(), {0.5f, 0.5f}, {0, 180}, kCardSize));
    // Same anchor and offset as the draw button, so this spot lies on that button. SKIP is placed
    // there too and covers it while shown.
    ui.spawnCardPos = &RectOf(Node(e, "SpawnCardPos", &overlay.transform(), {0.5f, 0}, {0, 390}, kCardSize));
    auto& stats = Label(e, "Stats", &overlay.transform(), "", 64, {0.5f, 0.5f}, {0, -200}, {960, 200});
    stats.outline = true;
    stats.color = Color::FromHex(0xffc93c);
    ui.stats = &stats;
    ui.skipButton = &TextButton(e, "SkipButton", &overlay.transform(), "btn_blue", {0.5f, 0}, {0, 390},
                                {360, 150}, "SKIP", 60);
    ui.skipButton->onClick.AddListener([ref] {
        if (ref) ref->SkipStats();
    });
    ui.skipButton->gameObject().SetActive(false);
}

} // namespace

// The component is added before the builders run because they store their objects in it. The
// backdrop is a picture on the panel object itself, so it lies beneath its children.
void BuildTalentCards(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Panel, "TalentCards");
    auto& ui = go.AddComponent<TalentCardsUI>();
    Picture(go, "", Color(0.11f, 0.10f, 0.17f, 0.9f));
    BuildHeader(e, go, ui);
    BuildGrid(e, go, ui);
    BuildDrawButton(e, go, ui);
    BuildOverlay(e, go, ui);
}

} // namespace screen_builders
