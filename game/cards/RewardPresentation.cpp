/*
 * Shows a won island's rewards one at a time, grants them, and runs a callback once the last grant
 * has reported back. The routine copies the reward template under the current reward parent, fills
 * in the listed kind and amount, starts its motion, waits, then grants. The rest builds what this
 * relies on: the template with its animator, the motion itself and the island's canvas. The motion
 * ends in an event that PresentedReward answers by hiding the object.
 */
#include "game/cards/RewardPresentation.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorMotion.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/Island.h"
#include "game/cards/CardWorld.h"
#include "game/cards/RewardElement.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/feedback/LerpParticles.h"

#include <initializer_list>
#include <memory>

// Both arguments are moved into the routine's own parameters, because it keeps using them over
// many frames after this call has returned.
void RewardSequenceManager::PlayRewardsSequentially(std::vector<engine::Ref<RewardElement>> rewards,
                                                    std::function<void()> onComplete) {
    StartRoutine(PlayRoutine(std::move(rewards), std::move(onComplete)));
}

engine::Routine RewardSequenceManager::PlayRoutine(std::vector<engine::Ref<RewardElement>> rewards,
                                                   std::function<void()> onComplete) {
    // onComplete waits for the last grant, a card pick until its offer has closed: what comes
    // after an island's rewards (the victory, after the last island) must not come before them.
    struct Pending {
        int left = 1; // the presentation itself
        std::function<void()> done;
    };
    // Shared with the grant callbacks, which can arrive after the routine has ended. Starting at
    // one keeps an early grant from reaching zero while rewards are still to come. With two coin
    // rewards the count goes 1, 2, 1 for the first, 2 for the second, 1 when the routine ends, and
    // 0 at the last grant, which runs done.
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(onComplete);
    auto granted = [pending] {
        if (--pending->left > 0 || !pending->done) return;
        // Emptied before the call, so done runs at most once even if it leads back here.
        auto done = std::move(pending->done);
        pending->done = nullptr;
        done();
    };
    for (const auto& listed : rewards) {
        if (!listed) continue;
        CardWorld::PlaySound("GetReward");
        // Without a current parent, the one used last stays in force.
        if (auto* parent = CardWorld::CurrentRewardParent()) currentParent = parent;
        if (islandRewardBlueprint) {
            engine::GameObject& go = engine().Instantiate(*islandRewardBlueprint, currentParent.get());
            if (auto* shown = go.GetComponentInChildren<RewardElement>(true)) {
                // RewardElement draws a random kind and amount when enabled, so the listed ones
                // must overwrite them. Both go in before DisplayReward, which builds its text from
                // myValue.
                shown->reward = listed->reward;
                shown->myValue = listed->myValue;
                if (!shown->lerpParticles) shown->lerpParticles = LerpParticles::Find();
                shown->DisplayReward(shown->reward);
                if (auto* anim = go.GetComponentInChildren<engine::Animator>(true))
                    anim->Play("IslandReward_Spawn");
                // Tested again after the wait, as the object may be gone by then. The count rises
                // only for a grant that is really started, so a vanished reward cannot hold back
                // onComplete.
                engine::Ref<RewardElement> presented(shown);
                co_await engine::WaitSeconds{kRewardSpacing};
                if (presented) {
                    ++pending->left;
                    presented->GiveReward(granted);
                }
                // Skips the fallback below, which would grant the same reward a second time.
                continue;
            }
        }
        // Nothing to show it with: the reward is still earned, so grant the listed one.
        engine::Ref<RewardElement> kept = listed;
        co_await engine::WaitSeconds{kRewardSpacing};
        if (kept) {
            ++pending->left;
            kept->GiveReward(granted);
        }
    }
    // Gives up the routine's own share of the count. With an empty list this takes it from 1 to 0
    // and onComplete runs right here.
    granted();
}

// ---- the presented reward -------------------------------------------------------------------

namespace reward_presentation {
namespace {

using engine::MotionChannel;

// Reference pixels to world units on an island, as for the info bars.
constexpr float kCanvasScale = 0.03f;
// Joins the controller's last event to the handler in PresentedReward; both must use this same
// name.
constexpr const char* kShownEvent = "IslandRewardShown";

// The cast is unchecked, so pass only objects created with a RectTransform.
engine::RectTransform& Rect(engine::GameObject& go) {
    return static_cast<engine::RectTransform&>(go.transform());
}

engine::GameObject& Part(engine::Engine& e, const char* name, engine::Transform* parent, engine::Vector2 at,
                         engine::Vector2 size) {
    auto& go = e.CreateGameObjectWith<engine::RectTransform>(name, parent);
    Rect(go).set_anchoredPosition(at);
    Rect(go).set_sizeDelta(size);
    return go;
}

// Builder handed to the resources for the template. It fills in the element's icon, glow and text
// references itself, so Awake has no text to search for.
engine::GameObject& BuildPresentedReward(engine::Engine& e, engine::Transform* parent) {
    engine::Engine::BuildScope scope(e);
    auto& go = e.CreateGameObjectWith<engine::RectTransform>("IslandReward", parent);
    Rect(go).set_sizeDelta({180, 200});
    auto& element = go.AddComponent<RewardElement>();
    // In the order of RewardType, whose value is the index into sprites; a new kind needs its icon
    // at the same position.
    static const char* kIcons[kRewardTypeCount] = {
        "reward_coins_small", "reward_coins_big", "reward_god_card", "reward_unit_card",
        "reward_tank",        "reward_archer",    "reward_healer",   "reward_crown"};
    for (int i = 0; i < kRewardTypeCount; ++i)
        element.sprites[static_cast<size_t>(i)] = engine::MakeSprite(kIcons[i]);
    auto& glow = Part(e, "Glow", &go.transform(), {0, 20}, {190, 190}).AddComponent<engine::Image>();
    glow.sprite = engine::MakeSprite("reward_glow");
    element.glowImage = &glow;
    auto& icon = Part(e, "Icon", &go.transform(), {0, 20}, {130, 130}).AddComponent<engine::Image>();
    icon.preserveAspect = true;
    element.rewardIcon = &icon;
    auto& amount = Part(e, "Amount", &go.transform(), {0, -70}, {220, 70}).AddComponent<engine::Text>();
    amount.fontSize = 60;
    element.rewardText = &amount;
    for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{&glow, &icon, &amount})
        g->raycastTarget = false;

    auto& animator = go.AddComponent<engine::Animator>();
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.set_controller(Controller());
    auto& motion = go.AddComponent<engine::AnimatorMotion>();
    motion.animator = &animator;
    motion.group = &go.AddComponent<engine::CanvasGroup>();
    go.AddComponent<PresentedReward>();
    return go;
}

} // namespace

// Built on the first call and shared by all later ones. The rise of 70 reference pixels at a
// canvas scale of 0.03 makes 2.1 world units. The event sits at the state's full length, so hiding
// waits for the motion to finish.
std::shared_ptr<const engine::AnimatorController> Controller() {
    // Pops in past full size, settles, drifts up about two world units, and fades at the end.
    static const auto controller =
        engine::AnimatorController::Builder("IslandReward")
            .State(kSpawnState, kShowSeconds)
            .Motion(MotionChannel::Scale, {{0, 0.2f}, {0.1f, 1.25f}, {0.2f, 1}, {1, 1}})
            .Motion(MotionChannel::Y, {{0, 0}, {0.2f, 20}, {1, 70}})
            .Motion(MotionChannel::Alpha, {{0, 0}, {0.08f, 1}, {0.8f, 1}, {1, 0}})
            .Event(kShowSeconds, kShownEvent)
            .Build();
    return controller;
}

// Looks the template up first, so repeated calls do not register it again.
const engine::Template& IslandRewardTemplate(engine::Engine& engine) {
    if (const auto* t = engine.resources().FindTemplate(kTemplateName)) return *t;
    engine.resources().AddTemplate(kTemplateName, BuildPresentedReward);
    return *engine.resources().FindTemplate(kTemplateName);
}

engine::Transform& BuildIslandRewardParent(engine::Engine& engine, Island& island) {
    engine::Engine::BuildScope scope(engine);
    auto& pivot = engine.CreateGameObject("Pivot", &island.transform());
    // Over the middle of the island, where the army stands after the fight.
    pivot.transform().set_localPosition({0, 1.5f, 0});
    auto& canvasGo = engine.CreateGameObjectWith<engine::RectTransform>("Canvas", &pivot.transform());
    // Scaling the canvas lets everything below it be laid out in reference pixels: its 400 pixels
    // span 12 world units.
    canvasGo.transform().set_localScale({kCanvasScale, kCanvasScale, kCanvasScale});
    auto& canvas = canvasGo.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvas.sortingOrder = 25;
    Rect(canvasGo).set_sizeDelta({400, 400});
    auto& rewards = Part(engine, "IslandRewards", &canvasGo.transform(), {0, 0}, {400, 400});
    return rewards.transform();
}

} // namespace reward_presentation

// Registered at construction, so the handler is in place before the animator can send the event.
PresentedReward::PresentedReward() {
    RegisterAnimationEvent(reward_presentation::kShownEvent, [this] { gameObject().SetActive(false); });
}
