/*
 * Puts the developer tools into a game scene and describes, as templates, the buttons and fields
 * they create later. Build always makes the DevHelper and gives it the meteorite templates and
 * crown track, then stops unless developer mode is on. BuildDeveloperPanel adds the panel and
 * debug menu, whose own start-up code turns the templates into entries. Hooks wraps Build so that
 * it can run for each scene that is built.
 */
#include "game/devtools/DevTools.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "game/battle/MeteoriteBlueprints.h"
#include "game/battle/UnitManager.h"
#include "game/devtools/DebugMenu.h"
#include "game/devtools/DevHelper.h"
#include "game/devtools/ScreenShotTool_Complete.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/scenes/ProgressionBuilder.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/MainUI.h"

namespace {

using builders::Label;
using builders::Node;
using builders::Picture;
using builders::RectOf;
using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// A picture button with a caption on it.
engine::Button& CaptionButton(Engine& e, const std::string& name, Transform* parent,
                              const std::string& sprite, Vector2 anchor, Vector2 pos, Vector2 size,
                              const std::string& caption, float fontSize) {
    auto& go = Node(e, name, parent, anchor, pos, size);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = &Picture(go, sprite);
    // The caption leaves a margin of 10 at the sides and 5 above and below: a 200 by 110 button
    // gets a 180 by 100 label.
    Label(e, "Text", &go.transform(), caption, fontSize, builders::kCentre, {0, 0},
          {size.x - 20, size.y - 10})
        .outline = true;
    return button;
}

// One developer button: its label on the button itself, so a tap on the words presses it.
engine::Template DevButtonTemplate() {
    return {
        "Dev/Button", [](Engine& e, Transform* parent) -> GameObject& {
            // The label is created empty because DevHelper::AddButton fills it in, finding both it
            // and the button by searching the copy.
            auto& go = Node(e, "DevButton", parent, {0, 1}, {0, 0}, {300, 64});
            auto& button = go.AddComponent<engine::Button>();
            button.targetGraphic = &Picture(go, "btn_blue");
            button.targetGraphic->raycastTarget = true;
            auto& label = Label(e, "Label", &go.transform(), "", 30, builders::kCentre, {0, 0}, {280, 52});
            label.outline = true;
            // "God Selection [G]" and the like stay on one line.
            label.shrinkToFit = 0.6f;
            return go;
        }};
}

engine::Template DebugButtonTemplate() {
    return {
        "Dev/DebugButton", [](Engine& e, Transform* parent) -> GameObject& {
            auto& go = Node(e, "DebugButton", parent, {0, 1}, {0, 0}, {420, 80});
            auto& button = go.AddComponent<engine::Button>();
            button.targetGraphic = &Picture(go, "btn_grey");
            auto& debug = go.AddComponent<DebugButton>();
            // DebugMenuBase::CreateButton looks for this component on the root object, so it must
            // sit here and not on a child.
            debug.button = &button;
            debug.title = &Label(e, "Title", &go.transform(), "", 28, builders::kCentre, {0, 0}, {400, 70});
            debug.title->outline = true;
            // The title fills the button, whatever size it is given.
            RectOf(debug.title->gameObject()).SetAnchors({0, 0}, {1, 1});
            // With the anchors stretched, the size is a difference from the button's: at 420 by 80
            // the title gets 408 by 72, and at the toggle's 60 by 130 it gets 48 by 122.
            RectOf(debug.title->gameObject()).set_sizeDelta({-12, -8});
            debug.title->shrinkToFit = 0.5f;
            return go;
        }};
}

engine::Template DebugInputTemplate() {
    return {"Dev/DebugInput", [](Engine& e, Transform* parent) -> GameObject& {
                auto& go = Node(e, "DebugInput", parent, {0, 1}, {0, 0}, {420, 80});
                // The plate is only a background, so it takes no taps; the grey field on it does.
                Picture(go, "label_plate").raycastTarget = false;
                auto& input = go.AddComponent<DebugInput>();
                input.titleText = &Label(e, "Title", &go.transform(), "", 30, {0, 0.5f}, {85, 0}, {160, 70});
                auto& fieldGo = Node(e, "Field", &go.transform(), {1, 0.5f}, {-115, 0}, {210, 64});
                auto& field = fieldGo.AddComponent<DebugInputField>();
                auto& fieldButton = fieldGo.AddComponent<engine::Button>();
                fieldButton.targetGraphic = &Picture(fieldGo, "btn_grey");
                field.textComponent =
                    &Label(e, "Text", &fieldGo.transform(), "", 32, builders::kCentre, {0, 0}, {200, 60});
                // The listener holds a checked reference, not the field itself, so a click after
                // the field is gone does nothing.
                engine::Ref<DebugInputField> ref(field);
                fieldButton.onClick.AddListener([ref] {
                    if (ref) ref->Focus();
                });
                // DebugInput works through these two links, the title and the field, so both are
                // filled before the object is handed back.
                input.inputField = &field;
                return go;
            }};
}

// A column that stacks its children from the top.
engine::RectTransform& Column(Engine& e, const std::string& name, Transform* parent, Vector2 anchor,
                              Vector2 pos, Vector2 size, float spacing) {
    auto& go = Node(e, name, parent, anchor, pos, size);
    // A pivot at the top makes pos the column's upper edge, so entries grow downwards from there.
    // The side pivot follows the anchor.
    RectOf(go).set_pivot({anchor.x, 1});
    auto& column = go.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = spacing;
    // Children line up on the side the column is anchored to; an anchor of exactly 0.5 counts as
    // right.
    column.childAlignment = anchor.x < 0.5f ? engine::TextAnchor::UpperLeft : engine::TextAnchor::UpperRight;
    return RectOf(go);
}

void BuildDeveloperPanel(Engine& e, DevHelper& helper, const ScreenCanvas& screens) {
    auto& layer = builders::Fill(e, "DevTools", screens.root);
    // This layer covers the screen, so it must not take taps or the game beneath would get none.
    Picture(layer, nullptr, engine::Color::clear()).raycastTarget = false;
    // Both toggles keep to the screen's side edges, clear of the cards, the level strip and the
    // go buttons: the collapsed debug menu is see-through, yet its toggle still takes taps.
    auto& toggle = CaptionButton(e, "ToggleDevButton", &layer.transform(), "btn_red", {0, 0.5f}, {26, 60},
                                 {52, 120}, "DEV", 22);
    helper.toggleDevButton = &toggle;
    // The column starts at x 56, just past the 52-wide toggle. The eight buttons that DevHelper
    // adds need 8 x 64 + 7 x 4 = 540 of its 1000 height.
    auto& panel = Column(e, "DevButtons", &layer.transform(), {0, 0.5f}, {56, 40}, {300, 1000}, 4);
    helper.devButtonParent = panel.gameObject();
    // DevHelper::Start adds no buttons or keys without this template, so setting it is what
    // switches them on.
    helper.devButtonBlueprint = DevButtonTemplate();

    auto& menuGo = Node(e, "DebugMenu", &layer.transform(), {1, 0.5f}, {0, 160}, {420, 400});
    RectOf(menuGo).set_pivot({1, 1});
    // DebugMenuBase::Awake picks this up from the same object to fade the collapsed menu.
    menuGo.AddComponent<engine::CanvasGroup>();
    auto& column = menuGo.AddComponent<engine::VerticalLayoutGroup>();
    // The toggle at 130, two buttons and one currency field at 80 each, and three gaps of 8 come
    // to 394 of the 400 height. Another currency would need more room.
    column.spacing = 8;
    column.childAlignment = engine::TextAnchor::UpperRight;
    auto& menu = menuGo.AddComponent<DebugMenu>();
    // Awake reads the size and both templates, so they must be set before it runs. The toggle
    // would otherwise take the full 420 by 80 of its template.
    menu.toggleSize = {60, 130};
    menu.debugButtonTemplate = DebugButtonTemplate();
    menu.debugInputTemplate = DebugInputTemplate();
}

} // namespace

namespace dev_tools {

void Build(Engine& engine, const MainSceneParts& parts, const DevToolsOptions& options) {
    // Opened before the first component is added: DevHelper and DebugMenu read in Start and Awake
    // fields that are filled in only after AddComponent.
    Engine::BuildScope scope(engine);
    auto& helper = engine.CreateGameObject("DevHelper").AddComponent<DevHelper>();
    // If the asset cannot be loaded, the helper keeps its default offset and an empty list, and
    // SpawnMeteorite only logs a warning.
    if (auto meteorites = engine.resources().LoadAsset<MeteoriteBlueprints>(MeteoriteBlueprints::kPath)) {
        helper.meteoriteBlueprint = meteorites->meteoriteBlueprint;
        helper.meteoriteOffset = meteorites->meteoriteOffset;
    }
    helper.crownTrack = parts.progression.menuTrack;
    // The helper made so far has no button template, toggle or panel, so outside developer mode it
    // only holds data.
    if (!options.developerMode) return;

    BuildDeveloperPanel(engine, helper, parts.screens);
    auto& shots = engine.CreateGameObject("ScreenShotTool").AddComponent<ScreenShotTool_Complete>();
    shots.dataFolder = options.dataFolder;
    if (auto* units = engine.FindObjectOfType<UnitManager>(true)) units->developerKeys = true;
    if (MainUI* menu = parts.screens.mainMenu) {
        // A child of the main menu, so it shows and hides with it. A scene without a main menu
        // gets no such button.
        auto& gold = CaptionButton(engine, "AddGoldButton", &menu->transform(), "btn_yellow", {0, 1},
                                   {130, -100}, {200, 110}, "+100", 56);
        engine::Ref<MainUI> ref(*menu);
        gold.onClick.AddListener([ref] {
            if (ref) ref->AddGoldDebug();
        });
    }
}

GameSceneHooks Hooks(DevToolsOptions options) {
    // The options are captured by copy because the hook may run long after the caller's own are
    // gone.
    return {[options](Engine& engine, const MainSceneParts& parts) { Build(engine, parts, options); }};
}

} // namespace dev_tools
