#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

#include <memory>

// The open and close animations every screen element shares: a resting state, a slide in that
// ends with "OpenAnimationComplete" and a slide out that ends with "CloseAnimationComplete".
namespace element_animations {

inline constexpr float kOpenSeconds = 0.35f;
inline constexpr float kCloseSeconds = 0.3f;
// How far below its place an element starts its slide in, and ends its slide out (canvas units).
inline constexpr float kSlideDistance = 140;

// The shared controller (made once).
std::shared_ptr<const engine::AnimatorController> SlideController();

// Adds an animator with the shared controller to an element object, and the motion that moves
// and fades the element by it. It runs on real time, so popups that open while the battle is
// frozen still finish their animations.
engine::Animator& AddTo(engine::GameObject& element);

} // namespace element_animations
