#include "game/ui/ElementAnimations.h"

namespace element_animations {

std::shared_ptr<const engine::AnimatorController> SlideController() {
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("UIElement")
            .State("Idle", 1, true)
            .State("PopupSlideOpen", kOpenSeconds)
            .Event(kOpenSeconds, "OpenAnimationComplete")
            .State("PopupSlideClosed", kCloseSeconds)
            .Event(kCloseSeconds, "CloseAnimationComplete")
            .DefaultState("Idle")
            .Build();
    return controller;
}

engine::Animator& AddTo(engine::GameObject& element) {
    auto& animator = element.AddComponent<engine::Animator>();
    animator.updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator.set_controller(SlideController());
    return animator;
}

} // namespace element_animations
