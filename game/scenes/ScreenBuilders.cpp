/*
 * Builds the game's screen canvas in code: menu, HUD, bars and popups, with their buttons wired to
 * the components behind them. BuildScreenCanvas makes the root, the controller and the layers
 * first, because each screen builder hangs its objects on a layer and most register through
 * AddElementObject. The builders share one ScreenCanvas, leaving in it the pointers that later
 * steps and other builders use. Siblings draw in the order they are created, so the order of the
 * calls is also the stacking order. Clicks go through Bind, which guards against a target that is
 * gone.
 */
#include "game/scenes/ScreenBuilders.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/OddsSetting.h"
#include "game/data/PlayerData.h"
#include "game/feedback/LerpParticles.h"
#include "game/feedback/VignetteFX.h"
#include "game/progression/TalentCardsUI.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/scenes/ResultSummaryBuilder.h"
#include "game/scenes/StatsBuilder.h"
#include "game/scenes/TalentCardsBuilder.h"
#include "game/ui/BackKey.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/ButtonHighlight.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/ElementAnimations.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/ImageTweener.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/Preloader.h"
#include "game/ui/ResultPopups.h"
#include "game/ui/SettingToggle.h"
#include "game/ui/SnapToIsland.h"
#include "game/ui/TextDataDisplayer.h"
#include "game/ui/TextSizeChoice.h"
#include "game/ui/TweenNotifier.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>

namespace screen_builders {
namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

using builders::Art;
using builders::Fill;
using builders::Label;
using builders::Node;
using builders::Picture;
using builders::PictureNode;
using builders::RectOf;

// A tappable button with a picture and an optional caption or icon.
engine::Button& MakeButton(Engine& e, const std::string& name, Transform* parent, const std::string& sprite,
                           Vector2 anchor, Vector2 pos, Vector2 size, const std::string& caption = "",
                           const std::string& icon = "") {
    // With both an icon and a caption, the two share the height: on a 560 by 180 button the icon
    // is 90 square and raised by 20, and the caption sits 54 below the centre in a 520 by 108 box.
    // With just one of them, it stays in the middle. The child names "Icon" and "Text" matter,
    // because the pause and speed buttons look them up.
    auto& go = Node(e, name, parent, anchor, pos, size);
    auto& img = Picture(go, sprite);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &img;
    if (!icon.empty())
        PictureNode(e, "Icon", &go.transform(), icon, {0.5f, 0.5f}, {0, caption.empty() ? 0.0f : 20.0f},
                    {size.y * 0.5f, size.y * 0.5f});
    if (!caption.empty())
        Label(e, "Text", &go.transform(), caption, 56, {0.5f, 0.5f},
              {0, icon.empty() ? 0.0f : -size.y * 0.3f}, {size.x - 40, size.y * 0.6f});
    return button;
}

// Binds a button to an operation of a component, as long as that component lives.
template <class T> void Bind(engine::Button& button, T& target, void (T::*op)()) {
    // T is deduced from the target and from the method alike, so the two must agree. For an
    // operation inherited from a base class, cast the target to that base, as the claim buttons do
    // with ResultPopupBase.
    engine::Ref<T> ref(target);
    button.onClick.AddListener([ref, op] {
        if (ref) (ref.get()->*op)();
    });
}

// A popup frame over a dimmed screen.
GameObject& PopupFrame(Engine& e, GameObject& popup, const std::string& frame, const std::string& ribbon,
                       const std::string& heading, Vector2 size) {
    auto& dim = Picture(Fill(e, "Dim", &popup.transform()), "popup_dim", Color{1, 1, 1, 0.85f});
    (void)dim; // swallows taps on the battle behind
    // Created after the dim so that it draws above it. The frame picture takes no raycasts, so a
    // tap beside the buttons falls through to the dim and stops there. The frame is what the
    // function returns, so callers place their content relative to it and not to the full-screen
    // popup.
    auto& body = Node(e, "Frame", &popup.transform(), {0.5f, 0.5f}, {0, 40}, size);
    Picture(body, frame).raycastTarget = false;
    // With a ribbon, the heading sits on it across the frame's top edge, and the ribbon is 80
    // wider than the frame (980 for a frame of 900). Without one, the heading moves down by 120 to
    // lie inside the frame.
    if (!ribbon.empty()) {
        PictureNode(e, "Ribbon", &body.transform(), ribbon, {0.5f, 1}, {0, 0}, {size.x + 80, 220});
        Label(e, "Heading", &body.transform(), heading, 84, {0.5f, 1}, {0, 10}, {size.x - 80, 140});
    } else {
        Label(e, "Heading", &body.transform(), heading, 84, {0.5f, 1}, {0, -110}, {size.x - 80, 140});
    }
    return body;
}

// The controller is built on the first call and shared from then on. Each bar button still has its
// own Animator, so the buttons can be in different states at once.
std::shared_ptr<const engine::AnimatorController> BottomButtonLooks() {
    static const auto controller = [] {
        // Held looks: the selected button stands raised and larger, a locked one small and faded;
        // the cross-fades between them make the change smooth.
        using engine::MotionChannel;
        engine::AnimatorController::Builder b("BottomBarButton");
        // Each motion has the same value at both ends, so a state holds its look for as long as it
        // lasts instead of moving. Normal has no motion of its own.
        b.State("Normal", 0.2f)
            .State("Selected", 0.2f)
            .Motion(MotionChannel::Scale, {{0, 1.15f}, {1, 1.15f}})
            .Motion(MotionChannel::Y, {{0, 24}, {1, 24}})
            .State("Disabled", 0.2f)
            .Motion(MotionChannel::Scale, {{0, 0.92f}, {1, 0.92f}})
            .Motion(MotionChannel::Alpha, {{0, 0.45f}, {1, 0.45f}})
            .DefaultState("Normal");
        // These names repeat the state names above. A look added there needs adding here as well,
        // or it gets no transition.
        for (const char* look : {"Normal", "Selected", "Disabled"})
            b.Transition({"", look, look, std::nullopt, 0.1f, 0});
        return b.Build();
    }();
    return controller;
}

// Starts in Hidden, so attaching the controller plays nothing until `state` is asked for by name.
// No transition is defined out of `state`, so the code that plays it also has to deal with its
// end.
std::shared_ptr<const engine::AnimatorController> OneShot(const std::string& name, const std::string& state,
                                                          float length) {
    return engine::AnimatorController::Builder(name)
        .State("Hidden", 1, true)
        .State(state, length)
        .DefaultState("Hidden")
        .Build();
}

// BuildMainMenu indexes this with its card loop, which runs from 0 to 9, so the number of names
// and the loop's limit must change together.
constexpr std::array<const char*, 10> kDesignerZones = {
    "Sunlit Shore", "Gull Rocks",  "Reed Marsh", "Amber Dunes", "Twin Peaks",
    "Mist Harbor",  "Coral Reach", "Ash Fields", "Frost Gate",  "Titan's Rest"};

// One table for the HUD's god icon and for the two heads of the combat bar, so a god added here
// reaches both. The array size is written out and has to grow with the entries.
const std::array<std::pair<Enums::GodType, const char*>, 6> kGodHeads = {{
    {Enums::GodType::GodOfWar, "god_1_war_head"},
    {Enums::GodType::GodOfMagic, "god_2_magic_head"},
    {Enums::GodType::GodOfShadows, "god_3_shadows_head"},
    {Enums::GodType::GodOfNature, "god_4_nature_head"},
    {Enums::GodType::GodOfProtection, "god_5_protection_head"},
    {Enums::GodType::GodOfBlood, "god_6_blood_head"},
}};

// The card size and the spacing set the step of the strip: neighbouring card centres lie 300 + 40
// = 340 apart.
constexpr Vector2 kCardSize{300, 400};
constexpr float kCardSpacing = 40;

// Makes one card with two full-size faces, Unlocked and Locked, lying on top of each other, and a
// title and progress line shared by both. Both faces are left active; the MainLevelElement gets
// handles to them to choose between. The menu's own cards and those made from LevelCardTemplate
// come from here, so a change shows in both.
GameObject& BuildLevelCard(Engine& e, Transform* parent) {
    auto& go = e.CreateGameObjectWith<RectTransform>("LevelCard", parent);
    RectOf(go).set_sizeDelta(kCardSize);
    auto& card = go.AddComponent<MainLevelElement>();
    auto& unlocked = Fill(e, "Unlocked", &go.transform());
    Picture(unlocked, "menu_level_card").raycastTarget = false;
    PictureNode(e, "bg", &unlocked.transform(), "menu_level_bg_1", {0.5f, 0.6f}, {0, 0}, {260, 220});
    auto& locked = Fill(e, "Locked", &go.transform());
    Picture(locked, "menu_level_card_locked").raycastTarget = false;
    PictureNode(e, "Lock", &locked.transform(), "icon_lock", {0.5f, 0.6f}, {0, 0}, {120, 120});
    card.unlocked = unlocked;
    card.locked = locked;
    // The name fills the dark panel under the picture (two lines for a long one); the progress
    // is a rimmed line along the picture's lower edge, clear of the name.
    card.title = &Label(e, "Title", &go.transform(), "", 34, {0.5f, 0}, {0, 68}, {255, 80});
    card.title->shrinkToFit = 0.75f;
    card.progress = &Label(e, "Progress", &go.transform(), "", 30, {0.5f, 0}, {0, 138}, {255, 40});
    card.progress->outline = true;
    // One skull or three, in the same place: the two rows overlap, so just one should be active at
    // a time. The three stand at -56, 0 and 56.
    auto& enemies = Node(e, "Enemies", &go.transform(), {0.5f, 1}, {0, -30}, {240, 50});
    PictureNode(e, "Skull", &enemies.transform(), "popup_skull", {0.5f, 0.5f}, {0, 0}, {44, 44});
    auto& all = Node(e, "EnemiesAll", &go.transform(), {0.5f, 1}, {0, -30}, {240, 50});
    for (int i = 0; i < 3; ++i)
        PictureNode(e, "Skull", &all.transform(), "popup_skull", {0.5f, 0.5f},
                    {static_cast<float>(i - 1) * 56.0f, 0}, {44, 44});
    all.SetActive(false);
    // A tap on a locked card says what opens it; drags still go to the strip.
    auto& area = go.AddComponent<engine::Image>();
    // Clear but present: the button needs a graphic over the whole card to be hit, and the
    // pictures of the two faces take no raycasts.
    area.color = Color::clear();
    auto& tap = go.AddComponent<engine::Button>();
    tap.targetGraphic = &area;
    engine::Ref<MainLevelElement> ref(card);
    tap.onClick.AddListener([ref] {
        if (ref) ref->Tapped();
    });
    // Created after the faces and the title so that it covers them while it shows.
    auto& hint =
        PictureNode(e, "LockedHint", &go.transform(), "label_plate", {0.5f, 0.6f}, {0, -20}, {280, 110});
    card.lockedHintText = &Label(e, "Text", &hint.transform(), "", 32, {0.5f, 0.5f}, {0, 0}, {250, 92});
    card.lockedHint = hint.gameObject();
    hint.gameObject().SetActive(false);
    return go;
}

// Builds the menu panel in three parts: the strip of level cards with its snapping, the PLAY
// button with its shine, and the god-unlock card. MainUI and SnapToIsland sit on the same object;
// the strip reports the nearest card to the menu through onNearestIndexChanged. The coins, crowns
// and track at the top are not made here but added by the progression builder, which finds the
// menu through s.mainMenu.
void BuildMainMenu(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Panel, "Main");
    auto& menu = go.AddComponent<MainUI>();
    auto& snap = go.AddComponent<SnapToIsland>();
    s.mainMenu = &menu;

    // One line under the coins and crowns, above the progression track.
    Label(e, "Title", &go.transform(), "PANTHEON ISLES", 76, {0.5f, 1}, {0, -205}, {1000, 100});
    auto& settings = MakeButton(e, "SettingsButton", &go.transform(), "btn_round_blue", {1, 1}, {-100, -100},
                                {130, 130}, "", "icon_settings");
    Bind(settings, menu, &MainUI::OpenSettings);

    // The strip: a view across the screen with a centred row of cards inside. It floats over
    // the sea above the start island, so the island and the god landing on it stay in sight.
    auto& strip = Node(e, "LevelStrip", &go.transform(), {0.5f, 0}, {0, 1330}, {1080, 460});
    strip.AddComponent<engine::RectMask2D>();
    // An invisible picture gives the strip a surface to catch drags, also in the gaps between
    // cards.
    Picture(strip, "", Color::clear());
    auto& scroll = strip.AddComponent<engine::ScrollRect>();
    scroll.vertical = false;
    // The row has to run past its ends so that the first and last cards can reach the middle. Ten
    // cards take 10 * 300 + 9 * 40 = 3360; held to the edges of the 1080 view, the first card's
    // centre would stop 150 from the left edge and never get to 540.
    scroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
    // One card wide just to begin with: the fitter below widens it to what the layout group asks
    // for. The height stays at the 400 given here, since only the horizontal fit is set.
    auto& content = Node(e, "Content", &strip.transform(), {0.5f, 0.5f}, {0, 0}, {kCardSize.x, kCardSize.y});
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = kCardSpacing;
    row.childAlignment = engine::TextAnchor::MiddleCenter;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &RectOf(content);

    // The menu keeps the recipe as well as the finished cards, so that a card it makes later
    // matches those of the loop below.
    menu.levelCardBlueprint = LevelCardTemplate();
    for (int i = 0; i < 10; ++i) {
        auto& card = BuildLevelCard(e, &content.transform());
        auto* element = card.GetComponent<MainLevelElement>();
        // Numbers shown to the player start at 1, while the index into the names starts at 0: i =
        // 0 gives "1. Sunlit Shore".
        element->title->set_text(std::to_string(i + 1) + ". " + kDesignerZones[static_cast<size_t>(i)]);
        // Six pictures go round over ten cards: i = 5 takes number 6, i = 6 starts again at 1 and
        // i = 9 ends on 4. The lookup relies on the name "bg" given in BuildLevelCard; if it is
        // not found, the card keeps that function's first picture.
        if (auto* bg = element->unlocked->transform().Find("bg"))
            bg->gameObject().GetComponent<engine::Image>()->sprite =
                Art("menu_level_bg_" + std::to_string(i % 6 + 1));
        menu.levels.emplace_back(element);
    }
    // Stored from index 0, so menu_level_bg_1 is bgSprite[0].
    for (int i = 1; i <= 6; ++i)
        menu.bgSprite.push_back(Art("menu_level_bg_" + std::to_string(i)));

    snap.scrollRect = &scroll;
    snap.contentPanel = &RectOf(content);
    // Has to come after the card loop: front() needs at least one card in the list. The first card
    // can stand for the rest because they share one size.
    snap.sampleItem = &RectOf(menu.levels.front()->gameObject());
    snap.layoutGroup = &row;
    engine::Ref<MainUI> menuRef(menu);
    snap.onNearestIndexChanged.AddListener([menuRef](int index) {
        if (menuRef) menuRef->OnSnapChanged(index);
    });

    auto& start = MakeButton(e, "StartLevelButton", &go.transform(), "btn_green", {0.5f, 0}, {0, 400},
                             {560, 180}, "PLAY", "icon_play");
    Bind(start, menu, &MainUI::ClickedStartLevel);
    menu.startLevelBtn = &start;
    // A shine sweeps across the button now and then, inside its outline.
    auto& shineMask = Fill(e, "ShineMask", &start.transform());
    // The shine rests at -600, well outside a button that reaches 280 to either side, so the mask
    // is what hides it between sweeps. Without the mask it would be seen crossing the menu.
    shineMask.AddComponent<engine::RectMask2D>();
    auto& shine =
        PictureNode(e, "Shine", &shineMask.transform(), "card_shine", {0.5f, 0.5f}, {-600, 4}, {100, 150});
    shine.raycastTarget = false;
    auto& highlight = start.gameObject().AddComponent<ButtonHighlight>();
    highlight.highlightImage = shine.rectTransform();
    highlight.moveDuration = 0.35f;

    auto& pull = Node(e, "GodUnlockCard", &go.transform(), {0.5f, 0.5f}, {0, 100}, {560, 760});
    Picture(pull, "menu_god_unlock_card").raycastTarget = false;
    menu.godUnlockImg = &PictureNode(e, "God", &pull.transform(), "", {0.5f, 0.55f}, {0, 0}, {420, 420});
    menu.godUnlockName = &Label(e, "Name", &pull.transform(), "", 64, {0.5f, 0}, {0, 110}, {500, 90});
    auto& pullAnim = pull.AddComponent<engine::Animator>();
    // Unscaled time lets the card play at its own pace even when the game's time scale is zero or
    // raised.
    pullAnim.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // A plain controller that works by itself. AnimateUnlockCard in the progression builder
    // replaces it with one that adds scale and fade, under the same state names; keep the names
    // the same in both places.
    pullAnim.set_controller(engine::AnimatorController::Builder("GodUnlockCard")
                                .State("CardPull_Intro", 1.6f)
                                .State("Hidden", 1, true)
                                .DefaultState("Hidden")
                                .Build());
    menu.pullCardAnimator = &pullAnim;
    menu.pullCardObj = pull;
    pull.SetActive(false);
}

// Builds the navigation bar along the lower edge: five buttons made from one table, each with its
// look, badge and click, and the bubble that tells when a locked button opens.
void BuildBottomBar(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Overlay, "BottomBar");
    // AddElementObject returns an object stretched over its layer; these lines turn it into a
    // strip. The anchors span the full width at the bottom, so a width of 0 means as wide as the
    // layer, and with the pivot at the lower edge the 230 of height grows upward.
    auto& rt = RectOf(go);
    rt.SetAnchors({0, 0}, {1, 0});
    rt.set_pivot({0.5f, 0});
    rt.set_sizeDelta({0, 230});
    rt.set_anchoredPosition({0, 0});
    auto& bar = go.AddComponent<BottomBarUI>();
    s.bottomBar = &bar;
    Picture(go, "bottombar_bg");

    // Holds pointers to a click method and to a field of the bar, so that one loop can wire
    // buttons that differ only in those.
    struct Slot {
        BottomBarUI::Buttons type;
        const char* name;
        const char* icon;
        void (BottomBarUI::*op)();
        engine::Ref<BottomBarButton> BottomBarUI::*field;
    };
    const Slot slots[] = {
        {BottomBarUI::Buttons::ArmoryMenu, "ArmoryMenuButton", "icon_nav_armory",
         &BottomBarUI::ClickedArmoryMenu, &BottomBarUI::armoryMenuBtn},
        {BottomBarUI::Buttons::Skills, "SkillsButton", "icon_nav_skills", &BottomBarUI::ClickedSkills,
         &BottomBarUI::skillsBtn},
        {BottomBarUI::Buttons::Level, "LevelButton", "icon_nav_level", &BottomBarUI::ClickedLevel,
         &BottomBarUI::levelBtn},
        {BottomBarUI::Buttons::Upgrades, "UpgradesButton", "icon_nav_upgrades", &BottomBarUI::ClickedUpgrades,
         &BottomBarUI::upgradesBtn},
        {BottomBarUI::Buttons::TrophyRoad, "TrophyRoadButton", "icon_nav_trophy",
         &BottomBarUI::ClickedTrophyRoad, &BottomBarUI::trophyRoadBtn},
    };
    // The buttons are centred in equal fifths of the bar, at 0.1, 0.3, 0.5, 0.7 and 0.9 of its
    // width. On a width of 1080 that is 216 for each 200-wide button. The limit and the divisor
    // are both written as 5, so a new slot needs both changed.
    for (int i = 0; i < 5; ++i) {
        const Slot& slot = slots[i];
        auto& button =
            MakeButton(e, slot.name, &go.transform(), "bottombar_btn",
                       {(static_cast<float>(i) + 0.5f) / 5.0f, 0.5f}, {0, 0}, {200, 200}, "", slot.icon);
        Bind(button, bar, slot.op);
        auto& bb = button.gameObject().AddComponent<BottomBarButton>();
        auto& looks = button.gameObject().AddComponent<engine::Animator>();
        looks.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
        looks.set_controller(BottomButtonLooks());
        auto& lift = button.gameObject().AddComponent<engine::AnimatorMotion>();
        lift.animator = &looks;
        // The faded look of a disabled button works through a CanvasGroup. One that is already on
        // the object is used, and one is added only if there is none, so the button does not end
        // up with two.
        lift.group = button.gameObject().GetComponent<engine::CanvasGroup>();
        if (!lift.group) lift.group = &button.gameObject().AddComponent<engine::CanvasGroup>();
        auto& badge = Node(e, "Notification", &button.transform(), {1, 1}, {-30, -30}, {56, 56});
        Picture(badge, "badge").raycastTarget = false;
        badge.SetActive(false);
        bb.notification = badge;
        // Stores the button in the bar's own field for this slot, for example levelBtn for
        // "LevelButton".
        bar.*(slot.field) = &bb;
    }

    auto& hint = Node(e, "UnlockHint", &go.transform(), {0.5f, 1}, {0, 90}, {320, 110});
    Picture(hint, "bottombar_hint_bg").raycastTarget = false;
    bar.unlockAtLevelNotificationText =
        &Label(e, "Text", &hint.transform(), "", 40, {0.5f, 0.5f}, {0, 0}, {300, 90});
    bar.unlockAtLevelNotificationText->color = Color::FromHex(0x3b2412); // dark ink on the cream bubble
    bar.unlockAtLevelNotificationText->shrinkToFit = 0.6f;               // one line, whatever it says
    // The hint's animator is handed to the bar while the bubble itself is inactive, so the bar has
    // to activate the object before it can be seen playing.
    auto& hintAnim = hint.AddComponent<engine::Animator>();
    hintAnim.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    // The bar hides the bubble again when its state ends.
    hintAnim.set_controller(OneShot("UnlockHint", "Show", 2.0f));
    bar.unlockAtLevelNotification = &hintAnim;
    hint.SetActive(false);
}

// Returns a recipe, not an object: the lambda runs each time the HUD makes a marker. It copies the
// two pointers and not their characters, so name and sprite must outlive the template; the string
// literals passed below do.
engine::Template MarkerTemplate(const char* name, const char* sprite, Vector2 size) {
    return {name, [name, sprite, size](Engine& e, Transform* parent) -> GameObject& {
                auto& go = e.CreateGameObjectWith<RectTransform>(name, parent);
                RectOf(go).set_sizeDelta(size);
                PictureNode(e, "Image", &go.transform(), sprite, {0.5f, 0.5f}, {0, 0}, size);
                return go;
            }};
}

// Builds the in-level HUD: the top bar with pause, speed, god icon and coins, the island track at
// the right edge and the wave banner. IngameUI receives pointers to the parts it changes, and the
// coin counter updates through its own TextDataDisplayer.
void BuildIngame(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Panel, "Ingame");
    auto& hud = go.AddComponent<IngameUI>();
    s.ingame = &hud;

    auto& top = Node(e, "TopBar", &go.transform(), {0.5f, 1}, {0, -90}, {1080, 180});
    Picture(top, "hud_topbar_bg").raycastTarget = false;
    // BuildScreenCanvas finds the coin counter by the path TopBar/Currency/Coins/Text to aim the
    // flying coins at it. If one of these names changes, the lookup comes back null and the coins
    // get no destination.
    auto& currency = Node(e, "Currency", &top.transform(), {1, 0.5f}, {-230, 0}, {380, 110});
    auto& coins = Node(e, "Coins", &currency.transform(), {0.5f, 0.5f}, {0, 0}, {360, 100});
    Picture(coins, "hud_currency_pill").raycastTarget = false;
    PictureNode(e, "Icon", &coins.transform(), "icon_coin", {0, 0.5f}, {50, 0}, {80, 80});
    Label(e, "Text", &coins.transform(), "", 52, {0.5f, 0.5f}, {30, 0}, {240, 80})
        .gameObject()
        .AddComponent<TextDataDisplayer>(std::vector{TextDataDisplayer::Values::Coins});
    auto& pause = MakeButton(e, "PauseButton", &top.transform(), "btn_round_blue", {0, 0.5f}, {100, 0},
                             {130, 130}, "", "icon_pause");
    Bind(pause, hud, &IngameUI::PauseGame);
    auto& speed = MakeButton(e, "SpeedButton", &top.transform(), "btn_round_blue", {0, 0.5f}, {420, 0},
                             {130, 130}, "1\u00d7");
    Bind(speed, hud, &IngameUI::CycleSpeed);
    // MakeButton creates the "Text" child only for a caption that isn't empty, and the result of
    // Find is used unchecked. The speed button must therefore keep a starting caption.
    hud.speedText = speed.gameObject().transform().Find("Text")->gameObject().GetComponent<engine::Text>();
    auto& godFrame = Node(e, "GodIcon", &top.transform(), {0, 0.5f}, {260, 0}, {140, 140});
    Picture(godFrame, "hud_god_icon_frame").raycastTarget = false;
    hud.playerGodIcon = &PictureNode(e, "God", &godFrame.transform(), "", {0.5f, 0.5f}, {0, 0}, {110, 110});
    for (auto& [type, sprite] : kGodHeads)
        hud.godIconTable.push_back({type, Art(sprite)});
    hud.fallbackGodIcon = Art("god_0_unknown_head");

    // Close to the right edge and slim: clear of the popups' frames and over as little of the
    // right-hand island as it can be.
    auto& track = Node(e, "IslandTrack", &go.transform(), {1, 0.5f}, {-34, 100}, {40, 1000});
    Picture(track, "hud_island_track").raycastTarget = false;
    // A slider used as a display: it fills upward as the player advances and cannot be dragged.
    auto& slider = track.AddComponent<engine::Slider>();
    slider.direction = engine::Slider::Direction::BottomToTop;
    slider.interactable = false;
    auto& fill = Fill(e, "Fill", &track.transform());
    Picture(fill, "hud_island_track_fill").raycastTarget = false;
    slider.fillRect = &RectOf(fill);
    // A layer of its own over the fill, so markers placed on it draw above the bar and are
    // positioned against the full track, whatever the fill's current length.
    auto& markers = Fill(e, "Markers", &track.transform());
    hud.islandSlider = &slider;
    hud.islandTrackRect = &RectOf(markers);
    hud.islandMarkerBlueprint = MarkerTemplate("IslandMarker", "hud_island_marker", {54, 54});
    hud.rewardMarkerBlueprint = MarkerTemplate("RewardMarker", "hud_reward_marker", {68, 68});

    // The banner sits just under the top bar, clear of the info bars over the islands.
    auto& wave = Node(e, "WaveBar", &go.transform(), {0.5f, 1}, {0, -245}, {760, 110});
    // One group over the banner lets frame, fill and text fade together.
    hud.waveBarCanvas = &wave.AddComponent<engine::CanvasGroup>();
    Picture(wave, "hud_wave_bar_frame").raycastTarget = false;
    hud.waveBarFill =
        &PictureNode(e, "Fill", &wave.transform(), "hud_wave_bar_fill", {0.5f, 0.5f}, {0, 0}, {700, 64});
    auto& banner =
        Label(e, "Text", &wave.transform(), "CHOOSE YOUR NEXT ISLAND", 34, {0.5f, 0.5f}, {0, 0}, {720, 56});
    banner.outline = true;
    hud.waveBarText = &banner;
}

// Builds the bar that shows the balance of a fight. It is placed on the overlay layer directly and
// not through AddElementObject, so the controller does not list it, and the loop that closes the
// overlays at the end of BuildScreenCanvas leaves it alone. CombatStatusBar itself shows and hides
// it.
void BuildCombatStatusBar(Engine& e, ScreenCanvas& s) {
    auto& go = Node(e, "CombatStatusBar", s.overlayLayer, {0.5f, 1}, {0, -260}, {860, 110});
    auto& bar = go.AddComponent<CombatStatusBar>();
    s.combatStatusBar = &bar;
    go.AddComponent<engine::CanvasGroup>();
    // The frame is a solid backdrop: drawn first, so both fills sit on it.
    PictureNode(e, "Frame", &go.transform(), "hud_combat_bar_frame", {0.5f, 0.5f}, {0, 0}, {860, 110});
    // The enemy's colour covers the full width and the player's fill lies over it, so only the
    // player's share has to change: at 0.5 each side shows 400 of the 800.
    PictureNode(e, "Enemy", &go.transform(), "hud_combat_bar_enemy", {0.5f, 0.5f}, {0, 0}, {800, 60});
    auto& fill = PictureNode(e, "PlayerFill", &go.transform(), "hud_combat_bar_player", {0.5f, 0.5f}, {0, 0},
                             {800, 60});
    // fillAmount has an effect only on an image of the Filled type.
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.fillAmount = 0.5f;
    bar.greenFill = &fill;
    bar.iconRect = &RectOf(
        PictureNode(e, "Marker", &go.transform(), "hud_combat_bar_marker", {0.5f, 0.5f}, {0, 0}, {70, 90})
            .gameObject());
    bar.playerText = &Label(e, "PlayerCount", &go.transform(), "0", 44, {0.5f, 0.5f}, {-200, 0}, {160, 60});
    bar.enemyText = &Label(e, "EnemyCount", &go.transform(), "0", 44, {0.5f, 0.5f}, {200, 0}, {160, 60});
    // The heads have no picture yet; they are chosen for each fight from the table below.
    bar.playerGodImage = &PictureNode(e, "PlayerHead", &go.transform(), "", {0, 0.5f}, {-40, 0}, {110, 110});
    bar.enemyGodImage = &PictureNode(e, "EnemyHead", &go.transform(), "", {1, 0.5f}, {40, 0}, {110, 110});
    for (auto& [type, sprite] : kGodHeads)
        bar.godHeadTable.push_back({type, Art(sprite)});
    bar.fallbackHead = Art("god_0_unknown_head");
}

// Builds the victory popup: turning rays, three stars, the level summary and the claim button on a
// framed body. Pieces that should be animated in are listed in objectsToAnim, here from the stars
// down to the button. The popup is left in s.victory, where the progression builder later sets the
// crowns for a win.
void BuildVictory(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Popup, "Victory");
    auto& popup = go.AddComponent<VictoryPopUp>();
    popup.animCloseName = "PopupSlideClosed";
    s.victory = &popup;
    auto& body = PopupFrame(e, go, "popup_frame_victory", "popup_ribbon_victory", "VICTORY!", {900, 1000});
    auto& rays = PictureNode(e, "Rays", &body.transform(), "popup_rays", {0.5f, 0.66f}, {0, 0}, {720, 720});
    rays.color.a = 0.6f;
    // The rays turn slowly behind the stars, from each opening on, while the battle is frozen.
    auto& turn = rays.gameObject().AddComponent<ImageTweener>();
    turn.tweenType = ImageTweener::TweenType::Rotation360Loop;
    turn.rotationDuration = 12;
    turn.applyTweenInStart = true;
    go.AddComponent<TweenNotifier>();
    for (int i = 0; i < 3; ++i) {
        // The stars stand at -200, 0 and 200, the middle one 30 higher. They are created after the
        // rays, so they draw in front.
        auto& star = PictureNode(e, "Star", &body.transform(), "popup_star", {0.5f, 0.66f},
                                 {static_cast<float>(i - 1) * 200.0f, i == 1 ? 30.0f : 0.0f}, {170, 170});
        popup.objectsToAnim.emplace_back(star.gameObject());
    }
    // Just the block of figures is animated: the level's name line hangs on the body and is there
    // from the start.
    popup.objectsToAnim.emplace_back(BuildLevelSummary(e, &body.transform(), popup));
    auto& claim = MakeButton(e, "ClaimButton", &body.transform(), "btn_green", {0.5f, 0}, {0, 140},
                             {520, 170}, "CLAIM");
    // ClickedClaim belongs to the base class, so the target is cast for Bind to find one matching
    // T.
    Bind(claim, static_cast<ResultPopupBase&>(popup), &ResultPopupBase::ClickedClaim);
    popup.objectsToAnim.emplace_back(claim.gameObject());
}

// Builds the defeat popup along the lines of the victory one, with a skull in place of the stars
// and a second button to try again.
void BuildGameOver(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Popup, "GameOver");
    auto& popup = go.AddComponent<GameOverPopup>();
    popup.animCloseName = "PopupSlideClosed";
    s.gameOver = &popup;
    auto& body = PopupFrame(e, go, "popup_frame_defeat", "popup_ribbon_defeat", "DEFEAT", {900, 1000});
    auto& skull =
        PictureNode(e, "Skull", &body.transform(), "popup_skull", {0.5f, 0.66f}, {0, 0}, {220, 220});
    popup.objectsToAnim.emplace_back(skull.gameObject());
    // The returned block is not put into objectsToAnim, so here the figures stand still while the
    // skull and the buttons are animated.
    BuildLevelSummary(e, &body.transform(), popup);
    // Home on the right where the victory's claim sits; another go at the level beside it.
    auto& claim = MakeButton(e, "ClaimButton", &body.transform(), "btn_red", {0.5f, 0}, {200, 140},
                             {380, 160}, "CONTINUE");
    Bind(claim, static_cast<ResultPopupBase&>(popup), &ResultPopupBase::ClickedClaim);
    popup.objectsToAnim.emplace_back(claim.gameObject());
    auto& retry = MakeButton(e, "RetryButton", &body.transform(), "btn_green", {0.5f, 0}, {-200, 140},
                             {380, 160}, "RETRY");
    Bind(retry, popup, &GameOverPopup::ClickedRetry);
    popup.objectsToAnim.emplace_back(retry.gameObject());
}

// Builds the pause popup with resume, home and mute, and the question asked before leaving. The
// question is part of this popup and not one of its own, so it needs no entry in the controller
// and goes away when the popup closes.
void BuildPause(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Popup, "Pause");
    auto& popup = go.AddComponent<PausePopup>();
    popup.animCloseName = "PopupSlideClosed";
    s.pause = &popup;
    auto& body = PopupFrame(e, go, "popup_frame_pause", "popup_ribbon", "PAUSED", {860, 900});
    Bind(MakeButton(e, "ResumeButton", &body.transform(), "btn_green", {0.5f, 0.55f}, {0, 0}, {520, 170},
                    "RESUME"),
         popup, &PausePopup::Resume);
    Bind(MakeButton(e, "HomeButton", &body.transform(), "btn_red", {0.5f, 0.3f}, {0, 0}, {520, 170}, "HOME",
                    "icon_home"),
         popup, &PausePopup::GoHome);
    auto& mute = MakeButton(e, "MuteButton", &body.transform(), "btn_round_blue", {0.5f, 0.1f}, {0, 0},
                            {140, 140}, "", "icon_sound_on");
    // The toggle gives the button its look from the setting, while the click goes to the popup's
    // MuteSound. soundToggle lets the popup reach the toggle from there.
    auto& speaker = mute.gameObject().AddComponent<SettingToggle>();
    speaker.setting = &PlayerData::Settings::SoundEnabled;
    speaker.background = mute.gameObject().GetComponent<engine::Image>();
    speaker.onBackground = Art("btn_round_blue");
    speaker.offBackground = Art("btn_round_grey");
    // Relies on MakeButton naming the picture "Icon"; the result of Find is used unchecked, so the
    // button must be made with an icon.
    speaker.icon = mute.transform().Find("Icon")->gameObject().GetComponent<engine::Image>();
    speaker.onIcon = Art("icon_sound_on");
    speaker.offIcon = Art("icon_sound_off");
    popup.soundToggle = &speaker;
    Bind(mute, popup, &PausePopup::MuteSound);

    // Asked over the pause popup before the level is thrown away.
    auto& question = Fill(e, "LeaveQuestion", &go.transform());
    Picture(question, "popup_dim", Color{1, 1, 1, 0.85f});
    auto& box = Node(e, "Frame", &question.transform(), {0.5f, 0.5f}, {0, 40}, {820, 600});
    Picture(box, "popup_frame").raycastTarget = false;
    Label(e, "Heading", &box.transform(), "Leave the level?", 64, {0.5f, 1}, {0, -110}, {740, 100}).color =
        Color::FromHex(0x3b2412);
    auto& warning = Label(e, "Text", &box.transform(), "Progress in this level is lost", 44, {0.5f, 1},
                          {0, -230}, {700, 120});
    warning.color = Color::FromHex(0x3b2412);
    Bind(MakeButton(e, "LeaveButton", &box.transform(), "btn_red", {0.5f, 0}, {-190, 130}, {340, 160},
                    "LEAVE"),
         popup, &PausePopup::ConfirmLeave);
    Bind(
        MakeButton(e, "StayButton", &box.transform(), "btn_green", {0.5f, 0}, {190, 130}, {340, 160}, "STAY"),
        popup, &PausePopup::StayInLevel);
    popup.leaveQuestion = question;
    question.SetActive(false);
}

// Builds the settings popup: six switches from a table, then the text size and statistics buttons.
// Each switch pairs a button with a SettingToggle that holds an accessor for its setting, so
// adding a switch is mostly a matter of one more row and room for it.
void BuildSettings(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Popup, "Settings");
    auto& popup = go.AddComponent<SettingsPopup>();
    popup.animCloseName = "PopupSlideClosed";
    s.settings = &popup;
    auto& body = PopupFrame(e, go, "popup_frame_settings", "popup_ribbon", "SETTINGS", {860, 1640});
    Bind(MakeButton(e, "CloseButton", &body.transform(), "btn_round_red", {1, 1}, {-40, -40}, {120, 120}, "",
                    "icon_close"),
         popup, &SettingsPopup::CloseSettings);
    // Sound and music, the strong effects a player may want off, how win chances are found, the
    // text size and the statistics.
    struct Switch {
        const char* name;
        const char* caption;
        // A function and not a reference to the data: the toggle can ask for the setting when it
        // needs it, and nothing is read while the table is made.
        BoolData& (*setting)();
        const char* onIcon;
        const char* offIcon;
        float y;
    };
    // Rows lie 0.1 of the frame's height apart, which is 164 of 1640; with buttons 136 high that
    // leaves 28 between them. The text size and statistics buttons carry the same steps on to
    // 0.205 and 0.105.
    for (const Switch& sw :
         {Switch{"SoundToggle", "SOUND", &PlayerData::Settings::SoundEnabled, "icon_sound_on",
                 "icon_sound_off", 0.805f},
          Switch{"MusicToggle", "MUSIC", &PlayerData::Settings::MusicEnabled, "icon_music_on",
                 "icon_music_off", 0.705f},
          Switch{"ShakeToggle", "SCREEN SHAKE", &PlayerData::Settings::ShakeEnabled, nullptr, nullptr,
                 0.605f},
          Switch{"FlashToggle", "FLASHES", &PlayerData::Settings::FlashEnabled, nullptr, nullptr, 0.505f},
          Switch{"MotionToggle", "REDUCE MOTION", &PlayerData::Settings::ReduceMotion, nullptr, nullptr,
                 0.405f},
          Switch{"OddsToggle", "SIMULATED ODDS", &SimulatedOddsSetting, nullptr, nullptr, 0.305f}}) {
        // Made without a caption because the toggle writes its own label; a caption here would add
        // a second text under it.
        auto& button =
            MakeButton(e, sw.name, &body.transform(), "btn_green", {0.5f, sw.y}, {0, 0}, {660, 136});
        auto& toggle = button.gameObject().AddComponent<SettingToggle>();
        toggle.setting = sw.setting;
        toggle.caption = sw.caption;
        toggle.background = button.gameObject().GetComponent<engine::Image>();
        toggle.onBackground = Art("btn_green");
        toggle.offBackground = Art("btn_grey");
        // Only onIcon is tested, so a row must give both icons or neither: a null offIcon beside a
        // set onIcon would be passed on to Art.
        if (sw.onIcon) {
            toggle.icon =
                &PictureNode(e, "Icon", &button.transform(), sw.onIcon, {0, 0.5f}, {90, 0}, {90, 90});
            toggle.onIcon = Art(sw.onIcon);
            toggle.offIcon = Art(sw.offIcon);
        }
        // Beside an icon the label moves 50 to the right and narrows from 580 to 480, so that long
        // captions stay clear of it.
        auto& label = Label(e, "Text", &button.transform(), "", 50, {0.5f, 0.5f},
                            {sw.onIcon ? 50.0f : 0.0f, 0}, {sw.onIcon ? 480.0f : 580.0f, 100});
        label.shrinkToFit = 0.6f;
        toggle.label = &label;
        Bind(button, toggle, &SettingToggle::Toggle);
    }
    auto& sizeButton =
        MakeButton(e, "TextSizeButton", &body.transform(), "btn_blue", {0.5f, 0.205f}, {0, 0}, {660, 136});
    auto& sizeChoice = sizeButton.gameObject().AddComponent<TextSizeChoice>();
    auto& sizeLabel = Label(e, "Text", &sizeButton.transform(), "", 50, {0.5f, 0.5f}, {0, 0}, {580, 100});
    sizeLabel.shrinkToFit = 0.6f;
    sizeChoice.label = &sizeLabel;
    Bind(sizeButton, sizeChoice, &TextSizeChoice::Next);
    // Applied while the canvas is built, so the chosen size holds without waiting for a tap on the
    // button.
    TextSizeChoice::Apply(e);
    Bind(MakeButton(e, "StatsButton", &body.transform(), "btn_blue", {0.5f, 0.105f}, {0, 0}, {660, 136},
                    "STATISTICS"),
         popup, &SettingsPopup::OpenStats);
}

// A short announcement, not a dialog: it has no dimmed backdrop, no frame and no button to close
// it.
void BuildLevelStart(Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Popup, "LevelStart");
    auto& popup = go.AddComponent<LevelStartPopup>();
    s.levelStart = &popup;
    PictureNode(e, "Ribbon", &go.transform(), "popup_ribbon", {0.5f, 0.6f}, {0, 0}, {900, 240});
    Label(e, "Text", &go.transform(), "FIGHT!", 96, {0.5f, 0.6f}, {0, 10}, {800, 140});
}

} // namespace

// The lambda captures nothing, so the template may be copied and kept for as long as needed. Its
// caller supplies the engine and the parent.
engine::Template LevelCardTemplate() {
    return {"LevelCard",
            [](Engine& e, Transform* parent) -> GameObject& { return BuildLevelCard(e, parent); }};
}

// The common way for a screen to join the canvas: it makes a full-size object on the layer of its
// kind, adds the open and close animations and lists it with the controller. Other builders use it
// too, such as the trophy road's. The canvas's controller and layers must be set before the first
// call.
engine::GameObject& AddElementObject(ScreenCanvas& s, ElementKind kind, const std::string& name) {
    Engine& e = s.controller->engine();
    Transform* layer = kind == ElementKind::Panel     ? s.panelLayer
                       : kind == ElementKind::Overlay ? s.overlayLayer
                                                      : s.popupLayer;
    auto& go = Fill(e, name, layer);
    element_animations::AddTo(go);
    switch (kind) {
    case ElementKind::Panel:
        s.controller->panels.emplace_back(go);
        break;
    case ElementKind::Popup:
        s.controller->popups.emplace_back(go);
        break;
    case ElementKind::Overlay:
        s.controller->overlays.emplace_back(go);
        break;
    }
    // Panels and popups start closed. An overlay is left active here and closed at the end of
    // BuildScreenCanvas, so one added after that stays active unless its builder hides it.
    if (kind != ElementKind::Overlay) go.SetActive(false);
    return go;
}

// Builds the canvas from back to front: vignette, panels, flying coins, overlays, popups, touch
// blocker and fade. The screens are then filled into their layers, followed by the links that need
// two of them to exist. The result is a set of pointers to objects in the scene, so it is of use
// only while that scene lives.
ScreenCanvas BuildScreenCanvas(Engine& e) {
    Engine::BuildScope scope(e);
    ScreenCanvas s;
    auto& root = e.CreateGameObjectWith<RectTransform>("Canvas");
    s.canvas = &root.AddComponent<engine::Canvas>();
    s.root = &RectOf(root);
    // Needed before any screen is built, since AddElementObject takes both the engine and the
    // lists from the controller.
    s.controller = &root.AddComponent<CanvasController>();
    s.controller->canvas = s.canvas;
    root.AddComponent<BackKey>();
    // Over the battle, under every screen: the red edge pulse when the player's army is hurt.
    auto& vignette = Fill(e, "Vignette", &root.transform());
    auto& vignetteFx = vignette.AddComponent<VignetteFX>();
    vignetteFx.vignette = &Picture(vignette, "fx_vignette");
    vignetteFx.vignette->raycastTarget = false;
    // Strong enough to read over the bright sea and grass at a glance.
    vignetteFx.maxAlpha = 0.55f;
    // Starts switched off, so no red edge shows before the effect is first called for.
    vignetteFx.Disable();
    s.panelLayer = &RectOf(Fill(e, "Panels", &root.transform()));
    // Reward coins fly over the panels to the coin counter of the in-game panel.
    auto& coinFlight = Fill(e, "CoinFlight", &root.transform()).AddComponent<LerpParticles>();
    coinFlight.sprite = Art("icon_coin");
    s.overlayLayer = &RectOf(Fill(e, "Overlays", &root.transform()));
    s.popupLayer = &RectOf(Fill(e, "Popups", &root.transform()));

    BuildMainMenu(e, s);
    BuildTalentCards(e, s);
    BuildIngame(e, s);
    // Possible only after BuildIngame has set s.ingame. The cast holds because the counter is a UI
    // node and so has a RectTransform.
    if (auto* counter = s.ingame->transform().Find("TopBar/Currency/Coins/Text"))
        coinFlight.particleDestination = &static_cast<RectTransform&>(*counter);
    BuildCombatStatusBar(e, s);
    BuildBottomBar(e, s);
    // The bar's badge on the talent cards button asks that screen.
    s.bottomBar->talentCardCanBeUpgraded = &TalentCardsUI::CanUpgrade;
    BuildVictory(e, s);
    BuildGameOver(e, s);
    BuildPause(e, s);
    BuildSettings(e, s);
    BuildStats(e, s);
    BuildLevelStart(e, s);

    // On top of everything: the touch blocker while screens animate, and the fade.
    auto& blocker = Fill(e, "InteractionBlocker", &root.transform());
    Picture(blocker, "", Color::clear());
    s.controller->interactionBlocker = blocker;
    auto& fade = Fill(e, "FadeToBlack", &root.transform());
    s.controller->fadeToBlackImage = &Picture(fade, "", Color::black());
    // The menu panels stay closed until the level controller opens the first ones.
    for (auto& overlay : s.controller->overlays)
        if (overlay) overlay->SetActive(false);
    return s;
}

void BuildLoaderScene(Engine& e) {
    e.CreateGameObject("Preloader").AddComponent<Preloader>();
}

} // namespace screen_builders
