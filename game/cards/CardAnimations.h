#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

#include <memory>

// The looks of a shown card: it pops in when it appears, rests, and when picked it swells with
// a shine and fades out while its effect is applied. Only scale and opacity move, so a hand that
// slides and turns its cards is left alone.
namespace card_animations {

// How long a picked card takes to swell and fade; it matches the wait before the card applies.
inline constexpr float kPickSeconds = 0.5f;
inline constexpr float kAppearSeconds = 0.3f;

// The normal card's states: "Card_Appear", "Card_Normal" and "CardGod_Selected".
std::shared_ptr<const engine::AnimatorController> NormalCard();
// The god card's states: "Card_Appear", "Card_Normal" and "Select".
std::shared_ptr<const engine::AnimatorController> GodCard();

// Adds an animator with `controller` on real time, an opacity group and the motion that drives
// both to a card object.
engine::Animator& AddTo(engine::GameObject& card,
                        std::shared_ptr<const engine::AnimatorController> controller);

} // namespace card_animations
