/*
 * Builds the animator controllers that shown cards play and fits a card object to play one. Both
 * controllers come from one recipe and differ only in their own name and the name of the picked
 * state, so a change to the recipe changes both kinds of card.
 */
#include "game/cards/CardAnimations.h"

#include "engine/anim/AnimatorMotion.h"
#include "engine/ui/CanvasGroup.h"

#include <string>

namespace card_animations {
namespace {

using engine::MotionChannel;

std::shared_ptr<const engine::AnimatorController> Build(const std::string& name, const std::string& picked) {
    return engine::AnimatorController::Builder(name)
        .State("Card_Appear", kAppearSeconds)
        .Motion(MotionChannel::Scale, {{0, 0.6f}, {0.7f, 1.06f}, {1, 1}})
        .Motion(MotionChannel::Alpha, {{0, 0}, {0.5f, 1}, {1, 1}})
        .State("Card_Normal", 1, true)
        .State(picked, kPickSeconds)
        .Event(0, "AnimateShine")
        .Motion(MotionChannel::Scale, {{0, 1}, {0.35f, 1.15f}, {1, 1.1f}})
        .Motion(MotionChannel::Alpha, {{0, 1}, {0.6f, 1}, {1, 0}})
        .DefaultState("Card_Appear")
        .Transition({"Card_Appear", "Card_Normal", "", 1.0f, 0, 0})
        .Build();
}

} // namespace

std::shared_ptr<const engine::AnimatorController> NormalCard() {
    // Built on the first call and shared from then on; the controller is const, so no card can
    // change it for another.
    static const auto controller = Build("Card", "CardGod_Selected");
    return controller;
}

std::shared_ptr<const engine::AnimatorController> GodCard() {
    static const auto controller = Build("GodCard", "Select");
    return controller;
}

engine::Animator& AddTo(engine::GameObject& card,
                        std::shared_ptr<const engine::AnimatorController> controller) {
    auto& animator = card.AddComponent<engine::Animator>();
    // Unscaled time keeps the card moving while the game's time scale is lowered or zero.
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.set_controller(std::move(controller));
    auto* group = card.GetComponent<engine::CanvasGroup>();
    // An opacity group already on the object is reused, so the card ends up with one group for the
    // motion to fade.
    if (!group) group = &card.AddComponent<engine::CanvasGroup>();
    auto& motion = card.AddComponent<engine::AnimatorMotion>();
    motion.animator = &animator;
    motion.group = group;
    return animator;
}

} // namespace card_animations
