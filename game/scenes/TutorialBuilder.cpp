#include "game/scenes/TutorialBuilder.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/TemplateCard.h"
#include "game/data/GameData.h"
#include "game/progression/ArmoryMenuUI.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/TutorialPlacement.h"
#include "game/ui/TutorialUI.h"

#include <functional>
#include <memory>
#include <string>

namespace tutorial_builder {
namespace {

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
using engine::Vector2;
using Step = TutorialUI::TutorialStep;

constexpr Color kDim{0, 0, 0, 0.72f};
constexpr Color kEdge = Color::FromHex(0xF2C14E);
// God cards in one row of the armory's list.
constexpr int kArmoryColumns = 3;

std::shared_ptr<const engine::AnimatorController> StepLooks() {
    // Fades in over the screen and out again; the frozen battle behind stays as it is.
    static const auto controller = engine::AnimatorController::Builder("TutorialStep")
                                       .State("Shown", 1, true)
                                       .State("TutorialShow", 0.3f)
                                       .Motion(engine::MotionChannel::Alpha, {{0, 0}, {1, 1}})
                                       .State("TutorialHide", 0.2f)
                                       .Motion(engine::MotionChannel::Alpha, {{0, 1}, {1, 0}})
                                       .DefaultState("Shown")
                                       .Build();
    return controller;
}

// What a step's placement needs from the scene.
struct StepSpec {
    Step step;
    std::string title;
    // Where the skip button sits (anchored at the overlay's middle).
    Vector2 skipAt;
    // A gold edge around a wide hole instead of the ring.
    bool edged = false;
};

// The go button of the island a player should try first: the higher chance, the left on a tie.
RectTransform* RecommendedGoButton(RectTransform* row) {
    if (!row) return nullptr;
    int dir = 0;
    if (GameManager::HasInstance())
        if (Island* island = GameManager::Instance()->currentIsland()) {
            auto& next = island->ConnectedIslands;
            auto chance = [&](size_t i) {
                GodInfoBar* bar = i < next.size() && next[i] ? GodInfoBar::Of(*next[i]) : nullptr;
                return bar ? bar->FinalWinChance() : -1;
            };
            if (chance(1) > chance(0)) dir = 1;
        }
    auto* t = row->Find(dir == 0 ? kGoLeftButtonName : kGoRightButtonName);
    return t ? dynamic_cast<RectTransform*>(t) : nullptr;
}

// The armory card of the newest unlocked god other than the one selected: the list goes in the
// order the gods unlock.
int NewGodIndex(const ArmoryMenuUI& armory) {
    int found = -1;
    for (size_t i = 0; i < armory.allHeroes.size(); ++i) {
        const auto god = armory.allHeroes[i].godType;
        if (god != GameData::CurrentSelectedGod() && GameData::IsGodUnlocked(god))
            found = static_cast<int>(i);
    }
    return found;
}

RectTransform* NewGodButton() {
    auto* armory = CanvasController::HasInstance() ? CanvasController::GetPanel<ArmoryMenuUI>() : nullptr;
    const int index = armory ? NewGodIndex(*armory) : -1;
    TemplateCard* card = index >= 0 ? armory->CardFor(index) : nullptr;
    engine::Button* button = card ? card->selectButton.get() : nullptr;
    return button ? dynamic_cast<RectTransform*>(&button->transform()) : nullptr;
}

GameObject& BuildStep(Engine& e, GameObject& root, TutorialUI& ui, const StepSpec& spec) {
    auto& go = Fill(e, TutorialUI::NameOf(spec.step), &root.transform());
    auto& group = go.AddComponent<engine::CanvasGroup>();
    auto& anim = go.AddComponent<engine::Animator>();
    anim.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    anim.set_controller(StepLooks());
    auto& motion = go.AddComponent<engine::AnimatorMotion>();
    motion.animator = &anim;
    motion.group = &group;

    // The dim takes every tap around the hole; the hole lets taps through to the control.
    auto& art = go.AddComponent<TutorialOverlayArt>();
    for (auto [name, field] : {std::pair{"DimTop", &TutorialOverlayArt::dimTop},
                               std::pair{"DimBottom", &TutorialOverlayArt::dimBottom},
                               std::pair{"DimLeft", &TutorialOverlayArt::dimLeft},
                               std::pair{"DimRight", &TutorialOverlayArt::dimRight}}) {
        auto& dim = Node(e, name, &go.transform(), builders::kCentre, {0, 0}, {0, 0});
        Picture(dim, "", kDim);
        art.*field = &RectOf(dim);
    }
    // The hole itself is clear; a ring around a round control or a gold edge around a wide one
    // marks it, both a little outside so the control stays readable.
    auto& cutout = PictureNode(e, "Cutout", &go.transform(), "", builders::kCentre, {0, 0}, {0, 0});
    cutout.color = Color::clear();
    art.cutout = &RectOf(cutout.gameObject());
    if (spec.edged) {
        struct Edge {
            const char* name;
            Vector2 min, max, size;
        };
        for (const Edge& edge :
             {Edge{"EdgeTop", {0, 1}, {1, 1}, {16, 10}}, Edge{"EdgeBottom", {0, 0}, {1, 0}, {16, 10}},
              Edge{"EdgeLeft", {0, 0}, {0, 1}, {10, 16}}, Edge{"EdgeRight", {1, 0}, {1, 1}, {10, 16}}}) {
            auto& bar = e.CreateGameObjectWith<RectTransform>(edge.name, &cutout.transform());
            RectOf(bar).SetAnchors(edge.min, edge.max);
            RectOf(bar).set_sizeDelta(edge.size);
            Picture(bar, "", kEdge).raycastTarget = false;
        }
    } else {
        auto& ring = Fill(e, "Ring", &cutout.transform());
        RectOf(ring).set_sizeDelta({90, 90});
        Picture(ring, "tutorial_ring").raycastTarget = false;
    }
    art.hand = &RectOf(
        PictureNode(e, "Hand", &go.transform(), "tutorial_hand", builders::kCentre, {0, 0}, {150, 150})
            .gameObject());
    auto& title = Label(e, "Title", &go.transform(), spec.title, 56, builders::kCentre, {0, 0}, {980, 90});
    title.outline = true;
    title.shrinkToFit = 0.7f;

    auto& skip = Node(e, "SkipButton", &go.transform(), builders::kCentre, spec.skipAt, {340, 110});
    auto& skipImage = Picture(skip, "btn_grey");
    auto& skipButton = skip.AddComponent<engine::Button>();
    skipButton.targetGraphic = &skipImage;
    Label(e, "Text", &skip.transform(), "Skip tutorial", 40, builders::kCentre, {0, 0}, {300, 80});
    engine::Ref<TutorialUI> uiRef(ui);
    skipButton.onClick.AddListener([uiRef] {
        if (uiRef) uiRef->SkipTutorial();
    });

    TutorialUI::TutorialStepData row;
    row.tutorialStep = spec.step;
    row.overlay = go;
    row.anim = &anim;
    row.showClipName = "TutorialShow";
    row.hideClipName = "TutorialHide";
    ui.tutorialSteps.push_back(row);
    return go;
}

template <class Place> Place& Placed(GameObject& go, float offsetY) {
    auto& place = go.AddComponent<Place>();
    place.cutout = &RectOf(go.transform().Find("Cutout")->gameObject());
    place.title = &RectOf(go.transform().Find("Title")->gameObject());
    place.offsetY = offsetY;
    return place;
}

engine::RectTransform* BarButton(engine::Ref<BottomBarButton> BottomBarUI::*field) {
    auto* bar = CanvasController::HasInstance() ? CanvasController::GetOverlay<BottomBarUI>() : nullptr;
    BottomBarButton* b = bar ? (bar->*field).get() : nullptr;
    return b ? dynamic_cast<RectTransform*>(&b->transform()) : nullptr;
}

} // namespace

void Build(Engine& e, ScreenCanvas& s) {
    auto& root = Fill(e, "Tutorial", &s.root->transform());
    // Over the popups, under the touch blocker and the fade.
    root.transform().SetSiblingIndex(s.popupLayer->GetSiblingIndex() + 1);
    auto& ui = root.AddComponent<TutorialUI>();

    // The first card offer: a fixed hole over the three cards.
    auto& intro =
        BuildStep(e, root, ui, {Step::SelectCardIntro, "Pick a card to raise your army", {0, -560}, true});
    {
        auto& place = Placed<TutorialBasic>(intro, 330);
        place.cutout->set_sizeDelta({1060, 480});
    }
    // The first island: the go button of the island to try first.
    auto& enemy = BuildStep(e, root, ui, {Step::SelectFirstEnemy, "Tap GO to attack this island", {0, -560}});
    {
        auto& place = Placed<TutorialWeapon>(enemy, 190);
        RectTransform* row = nullptr;
        if (auto* t = s.panelLayer->Find(kIslandButtonsName)) row = dynamic_cast<RectTransform*>(t);
        engine::Ref<RectTransform> rowRef(row);
        place.findTarget = [rowRef] { return RecommendedGoButton(rowRef.get()); };
    }
    auto& armory = BuildStep(e, root, ui, {Step::OpenArmory, "Meet your gods in the armory", {0, 420}});
    Placed<TutorialOpenCards>(armory, 420).findTarget = [] { return BarButton(&BottomBarUI::armoryMenuBtn); };
    auto& newGod = BuildStep(e, root, ui, {Step::SelectNewGod, "Choose your new god", {0, 820}, true});
    {
        auto& place = Placed<TutorialClickHero>(newGod, 300);
        place.findTarget = NewGodButton;
        // The list goes to the new god's row, so its card is in sight: the first row at the top,
        // the last at the bottom.
        place.scrollToTarget = [] {
            auto* armoryUi = CanvasController::GetPanel<ArmoryMenuUI>();
            if (!armoryUi) return;
            const int index = NewGodIndex(*armoryUi);
            const int rows =
                (static_cast<int>(armoryUi->allHeroes.size()) + kArmoryColumns - 1) / kArmoryColumns;
            if (index >= 0 && rows > 1)
                armoryUi->scrollToPos =
                    1 - static_cast<float>(index / kArmoryColumns) / static_cast<float>(rows - 1);
            armoryUi->ScrollToIndex();
        };
    }
    auto& cards = BuildStep(e, root, ui, {Step::OpenTalentCards, "Your coins buy a talent card", {0, 420}});
    Placed<TutorialOpenCards>(cards, 420).findTarget = [] { return BarButton(&BottomBarUI::skillsBtn); };

    for (auto& row : ui.tutorialSteps)
        if (row.overlay) row.overlay->SetActive(false);
}

} // namespace tutorial_builder
