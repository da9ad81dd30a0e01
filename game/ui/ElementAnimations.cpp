/*
 * Builds one animator controller for opening and closing screen elements and attaches it to
 * objects. AddTo gives each element its own Animator driven by the controller from
 * SlideController, plus an AnimatorMotion that carries the animated values over to the element and
 * its CanvasGroup.
 */
#include "game/ui/ElementAnimations.h"

#include "engine/anim/AnimatorMotion.h"
#include "engine/ui/CanvasGroup.h"

namespace element_animations {

using engine::MotionChannel;

// Key times are fractions of the state's length, while event times are in seconds: the 0.7 key of
// the 0.35 second opening falls at about 0.245 seconds, with the element 14 units above its place.
std::shared_ptr<const engine::AnimatorController> SlideController() {
    // Open: rises from below while fading in, overshoots a little and settles.
    // Close: sinks and fades out, a little quicker than it came.
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("UIElement")
            .State("Idle", 1, true)
            .State("PopupSlideOpen", kOpenSeconds)
            .Event(kOpenSeconds, "OpenAnimationComplete")
            .Motion(MotionChannel::Y, {{0, -kSlideDistance}, {0.7f, 14}, {1, 0}})
            .Motion(MotionChannel::Alpha, {{0, 0}, {0.5f, 1}, {1, 1}})
            .Motion(MotionChannel::Scale, {{0, 0.92f}, {0.7f, 1.02f}, {1, 1}})
            .State("PopupSlideClosed", kCloseSeconds)
            .Event(kCloseSeconds, "CloseAnimationComplete")
            .Motion(MotionChannel::Y, {{0, 0}, {1, -kSlideDistance}})
            .Motion(MotionChannel::Alpha, {{0, 1}, {1, 0}})
            .Motion(MotionChannel::Scale, {{0, 1}, {1, 0.95f}})
            .DefaultState("Idle")
            .Build();
    return controller;
}

engine::Animator& AddTo(engine::GameObject& element) {
    auto& animator = element.AddComponent<engine::Animator>();
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.set_controller(SlideController());
    // An element that already has a CanvasGroup keeps it, so the fade works on that same group.
    auto* group = element.GetComponent<engine::CanvasGroup>();
    if (!group) group = &element.AddComponent<engine::CanvasGroup>();
    auto& motion = element.AddComponent<engine::AnimatorMotion>();
    motion.animator = &animator;
    motion.group = group;
    return animator;
}

} // namespace element_animations
