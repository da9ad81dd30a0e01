/*
 * Shows one god card's title, description and icon, replays a shine on enabling or on an animation
 * event, and half a second after a tap passes the record given to Init to the popup.
 */
#include "game/cards/CardElement.h"

#include "game/cards/CardWorld.h"
#include "game/cards/GodCardsPopup.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"
#include "game/ui/CanvasController.h"

#include <algorithm>

CardElement::CardElement() {
    RegisterAnimationEvent("AnimateShine", [this] { AnimateShine(); });
}

void CardElement::Awake() {
    runtimeMat["_ShineProgress"] = 1;
    if (!anim) anim = GetComponent<engine::Animator>();
}

void CardElement::OnEnable() {
    AnimateShine();
}

void CardElement::AnimateShine() {
    runtimeMat["_ShineProgress"] = 1;
    engine::Ref<CardElement> self(this);
    // The progress runs from 1 through 0 at t = 0.5 to -1 at t = 1; the cap keeps an overshooting
    // t from going below -1.
    RoutineHelper::Lerp(0.2f, [self](float t) {
        if (self) self->runtimeMat["_ShineProgress"] = 1 - 2 * std::min(t, 1.0f);
    });
}

// A null record is stored too, but the texts and icon then keep what they showed before.
void CardElement::Init(std::shared_ptr<GodCardRecord> theData) {
    myGodCardData = std::move(theData);
    if (!myGodCardData) return;
    if (title) title->set_text(myGodCardData->CardName);
    if (description) description->set_text(myGodCardData->Description);
    if (iconSprite) iconSprite->sprite = myGodCardData->Icon;
}

void CardElement::OnClick() {
    GodCardsPopup* owner = popup ? popup.get() : CanvasController::GetPopup<GodCardsPopup>();
    if (anim) anim->Play("Select");
    CardWorld::PlaySound("CardSelect");
    engine::Ref<GodCardsPopup> target(owner);
    EngineHelper::RunAfterDelay(*this, 0.5f, [this, target] {
        if (target) target->Clicked(myGodCardData);
    });
}
