#include "game/scenes/ProgressionBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/progression/GodProgression.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/NoImage.h"
#include "game/ui/ResultPopups.h"
#include "game/ui/TextDataDisplayer.h"
#include "game/ui/UI_Panel.h"

#include <algorithm>

namespace progression_builder {
namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;

using builders::Art;
using builders::Fill;
using builders::Label;
using builders::Node;
using builders::Picture;
using builders::PictureNode;
using builders::RectOf;

// Dark ink for text on the cream paper of frames and bubbles.
constexpr Color kInk = Color::FromHex(0x3b2412);

// A pill with an icon and a number, as on the in-game top bar.
engine::Text& Pill(Engine& e, const std::string& name, Transform* parent, const std::string& icon,
                   Vector2 anchor, Vector2 pos) {
    auto& pill = Node(e, name, parent, anchor, pos, {300, 100});
    Picture(pill, "hud_currency_pill").raycastTarget = false;
    PictureNode(e, "Icon", &pill.transform(), icon, {0, 0.5f}, {50, 0}, {80, 80});
    auto& text = Label(e, "Text", &pill.transform(), "", 52, {0.5f, 0.5f}, {30, 0}, {200, 80});
    text.outline = true;
    return text;
}

// A bar that shows a value: a slider nobody can drag, its fill stretched to the value.
engine::Slider& Bar(Engine& e, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& bar = Node(e, "Bar", parent, anchor, pos, size);
    Picture(bar, "track_bar").raycastTarget = false;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.interactable = false;
    auto& fill = Fill(e, "Fill", &bar.transform());
    Picture(fill, "track_bar_fill").raycastTarget = false;
    slider.fillRect = &RectOf(fill);
    return slider;
}

ProgressionStep StepFrom(const GodMilestone& m) {
    ProgressionStep step;
    step.threshold = m.threshold;
    step.unlocksGod = m.unlocksGod;
    step.gemLockedSprite = Art("icon_gem_locked");
    step.gemUnlockedSprite = Art("icon_gem_unlocked");
    if (!m.unlockCardSprite.empty()) step.unlockCardSprite = Art(m.unlockCardSprite);
    step.displayNameOverride = m.displayNameOverride;
    return step;
}

// The band across the top of the main menu: coins and crowns, then the compact track with a
// gem and the crowns it needs at each milestone. A tap on the track opens the trophy road.
GodProgression& BuildMenuBand(Engine& e, ScreenCanvas& s, const GodMilestones& milestones,
                              ProgressionScreens& out) {
    GameObject& menu = s.mainMenu->gameObject();
    out.coinsText = &Pill(e, "Coins", &menu.transform(), "icon_coin", {0, 1}, {400, -95});
    out.coinsText->gameObject().AddComponent<TextDataDisplayer>(
        std::vector{TextDataDisplayer::Values::Coins});
    engine::Text& crowns = Pill(e, "Crowns", &menu.transform(), "icon_crown", {0, 1}, {720, -95});

    auto& area = Node(e, "ProgressTrack", &menu.transform(), {0.5f, 1}, {0, -330}, {860, 110});
    auto& hit = area.AddComponent<NoImage>();
    auto& open = area.AddComponent<engine::Button>();
    open.targetGraphic = &hit;
    engine::Ref<BottomBarUI> bar(s.bottomBar);
    open.onClick.AddListener([bar] {
        if (bar) bar->ClickedTrophyRoad();
    });

    auto& track = area.AddComponent<GodProgression>();
    track.crownAmountText = &crowns;
    auto& slider = Bar(e, &area.transform(), {0.5f, 0.5f}, {0, 14}, {760, 30});
    track.progressSlider = &slider;
    auto& markers = Fill(e, "Markers", &slider.transform());
    track.trackRect = &RectOf(markers);
    for (const auto& m : milestones.steps) {
        ProgressionStep step = StepFrom(m);
        auto& marker = Node(e, "Milestone", &markers.transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
        step.markerRoot = &RectOf(marker);
        step.gemImage = &Picture(marker, "icon_gem_locked");
        step.gemImage->raycastTarget = false;
        step.thresholdText =
            &Label(e, "Threshold", &marker.transform(), "", 28, {0.5f, 0.5f}, {0, -50}, {100, 36});
        step.thresholdText->outline = true;
        track.steps.push_back(std::move(step));
    }
    return track;
}

// The trophy road: every milestone's god, its name, the crowns it needs and its gem, under the
// bar of all crowns won. The bottom bar and the close button lead back to the menu.
GodProgression& BuildTrophyRoad(Engine& e, ScreenCanvas& s, const GodMilestones& milestones,
                                ProgressionScreens& out) {
    auto& go = screen_builders::AddElementObject(s, screen_builders::ElementKind::Panel, "TrophyRoad");
    go.AddComponent<UI_Panel>();
    out.trophyRoad = &go;
    Picture(Fill(e, "Dim", &go.transform()), "popup_dim", Color{1, 1, 1, 0.85f});
    auto& frame = Node(e, "Frame", &go.transform(), {0.5f, 0.5f}, {0, 60}, {960, 1400});
    Picture(frame, "popup_frame").raycastTarget = false;
    PictureNode(e, "Ribbon", &frame.transform(), "popup_ribbon", {0.5f, 1}, {0, 0}, {1040, 220});
    Label(e, "Heading", &frame.transform(), "TROPHY ROAD", 84, {0.5f, 1}, {0, 10}, {880, 140});

    auto& close = Node(e, "CloseButton", &frame.transform(), {1, 1}, {-40, -40}, {120, 120});
    auto& closeImg = Picture(close, "btn_round_red");
    PictureNode(e, "Icon", &close.transform(), "icon_close", {0.5f, 0.5f}, {0, 0}, {64, 64});
    auto& closeBtn = close.AddComponent<engine::Button>();
    closeBtn.targetGraphic = &closeImg;
    engine::Ref<BottomBarUI> bar(s.bottomBar);
    closeBtn.onClick.AddListener([bar] {
        if (bar) bar->ClickedLevel();
    });

    auto& road = Fill(e, "Road", &frame.transform());
    auto& track = road.AddComponent<GodProgression>();
    track.crownAmountText = &Pill(e, "Crowns", &frame.transform(), "icon_crown", {0.5f, 1}, {0, -200});
    auto& slider = Bar(e, &frame.transform(), {0.5f, 1}, {0, -300}, {800, 40});
    track.progressSlider = &slider;
    // Notches on the bar where the milestones are; the rows below say what each one gives.
    int last = 1;
    for (const auto& m : milestones.steps)
        last = std::max(last, m.threshold);
    for (const auto& m : milestones.steps) {
        const float x = std::clamp(static_cast<float>(m.threshold) / static_cast<float>(last), 0.0f, 1.0f);
        auto& notch = Node(e, "Notch", &slider.transform(), {x, 0.5f}, {0, 0}, {8, 56});
        Picture(notch, "", kInk).raycastTarget = false;
    }
    for (size_t i = 0; i < milestones.steps.size(); ++i) {
        const GodMilestone& m = milestones.steps[i];
        ProgressionStep step = StepFrom(m);
        auto& row = Node(e, "Milestone", &frame.transform(), {0.5f, 1},
                         {0, -440.0f - static_cast<float>(i) * 185.0f}, {860, 165});
        Picture(row, "infobar_bg").raycastTarget = false;
        step.markerRoot = &RectOf(row);
        step.gemImage =
            &PictureNode(e, "Gem", &row.transform(), "icon_gem_locked", {0, 0.5f}, {75, 0}, {90, 90});
        step.rewardIcon =
            &PictureNode(e, "God", &row.transform(), m.rewardIcon, {0, 0.5f}, {210, 0}, {140, 140});
        const std::string name =
            m.displayNameOverride.empty() ? GodTypeName(m.unlocksGod) : m.displayNameOverride;
        auto& label = Label(e, "Name", &row.transform(), name, 46, {0, 0.5f}, {450, 0}, {320, 70});
        label.outline = true;
        label.shrinkToFit = 0.6f;
        label.alignment = engine::Text::Alignment::Left;
        PictureNode(e, "Crown", &row.transform(), "icon_crown", {1, 0.5f}, {-180, 0}, {64, 64});
        step.thresholdText = &Label(e, "Threshold", &row.transform(), "", 52, {1, 0.5f}, {-75, 0}, {120, 70});
        step.thresholdText->outline = true;
        track.steps.push_back(std::move(step));
    }
    return track;
}

// The god-unlock card grows in, holds long enough to read the name, and fades away.
void AnimateUnlockCard(Engine& e, ScreenCanvas& s) {
    MainUI& menu = *s.mainMenu;
    if (!menu.pullCardObj || !menu.pullCardAnimator) return;
    using engine::MotionChannel;
    menu.pullCardAnimator->set_controller(
        engine::AnimatorController::Builder("GodUnlockCard")
            .State("CardPull_Intro", 2.4f)
            .Motion(MotionChannel::Scale, {{0, 0.2f}, {0.12f, 1.08f}, {0.2f, 1}, {0.88f, 1}, {1, 0.9f}})
            .Motion(MotionChannel::Alpha, {{0, 0}, {0.08f, 1}, {0.88f, 1}, {1, 0}})
            .State("Hidden", 1, true)
            .DefaultState("Hidden")
            .Build());
    GameObject& card = *menu.pullCardObj;
    auto& heading = Label(e, "Heading", &card.transform(), "NEW GOD!", 52, {0.5f, 1}, {0, -75}, {460, 80});
    heading.outline = true;
    auto& motion = card.AddComponent<engine::AnimatorMotion>();
    motion.animator = menu.pullCardAnimator;
    motion.group = &card.AddComponent<engine::CanvasGroup>();
    if (menu.godUnlockName) {
        // Dark on the card's gold band, and small enough for the longest name.
        menu.godUnlockName->color = kInk;
        menu.godUnlockName->fontSize = 52;
        menu.godUnlockName->shrinkToFit = 0.6f;
    }
    // Over everything else on the menu.
    card.transform().SetAsLastSibling();
}

} // namespace

ProgressionScreens Build(Engine& e, ScreenCanvas& s, const GodMilestones& milestones) {
    Engine::BuildScope scope(e);
    ProgressionScreens out;
    if (s.mainMenu) {
        out.menuTrack = &BuildMenuBand(e, s, milestones, out);
        AnimateUnlockCard(e, s);
    }
    out.roadTrack = &BuildTrophyRoad(e, s, milestones, out);
    // The popup shows the crowns it queues when it opens.
    if (s.victory) s.victory->crownsPerWin = milestones.crownsPerWin;
    return out;
}

} // namespace progression_builder
