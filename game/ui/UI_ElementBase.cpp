#include "game/ui/UI_ElementBase.h"

#include "engine/core/GameObject.h"
#include "game/ui/CanvasController.h"

#include <utility>

UI_ElementBase::UI_ElementBase() {
    RegisterAnimationEvent("OpenAnimationComplete", [this] { OpenAnimationComplete(); });
    RegisterAnimationEvent("CloseAnimationComplete", [this] { CloseAnimationComplete(); });
}

void UI_ElementBase::HoldAnimationCount() {
    if (!UsesBlocker()) return;
    const unsigned epoch = CanvasController::AnimationCountEpoch();
    if (holdEpoch_ == epoch) return;
    holdEpoch_ = epoch;
    CanvasController::set_AnimationCount(CanvasController::AnimationCount() + 1);
}

bool UI_ElementBase::holdsAnimationCount() const {
    // A hold from before a controller reset was already wiped with it.
    return holdEpoch_ != 0 && holdEpoch_ == CanvasController::AnimationCountEpoch();
}

void UI_ElementBase::ReleaseAnimationCount() {
    if (holdEpoch_ == 0) return;
    const bool current = holdEpoch_ == CanvasController::AnimationCountEpoch();
    holdEpoch_ = 0;
    // A count raised under an earlier controller was already wiped by its reset.
    if (current) CanvasController::set_AnimationCount(CanvasController::AnimationCount() - 1);
}

void UI_ElementBase::OnEnable() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (!anim) {
        OpenAnimationComplete();
        return;
    }
    // Held before playing, so an end event that comes at once cannot lower the count first.
    HoldAnimationCount();
    anim->Play(aOpen(), 0.0f);
}

void UI_ElementBase::OnDisable() {
    // Switched off mid-animation (by another element of its kind or a close-all): its end
    // event will never come, so the blocker is given back here.
    ReleaseAnimationCount();
}

void UI_ElementBase::OpenAnimationComplete() {
    if (anim) ReleaseAnimationCount();
}

bool UI_ElementBase::ClosesWithoutAnimation() const {
    return !anim || aClose() == "SKIPANIMATION" || animCloseName.empty();
}

void UI_ElementBase::PlayCloseState() {
    anim->Play(aClose(), 0.0f);
    anim->Update(0);
}

void UI_ElementBase::Close(Callback onComplete) {
    onAnimationComplete = std::move(onComplete);
    if (ClosesWithoutAnimation()) {
        CloseAnimationComplete();
        return;
    }
    HoldAnimationCount();
    PlayCloseState();
}

void UI_ElementBase::CloseAnimationComplete() {
    engine::Ref<UI_ElementBase> self(this);
    ReleaseAnimationCount();
    gameObject().SetActive(false);
    if (!self) return;
    if (onAnimationComplete) {
        Callback done = std::exchange(onAnimationComplete, nullptr);
        done();
        if (!self) return;
    }
    if (!onCloseAction.empty()) {
        // Taken out before running: a callback that opens this element again adds the
        // callback for its next close, which must survive.
        auto callbacks = std::exchange(onCloseAction, {});
        for (auto& callback : callbacks)
            if (callback) callback();
        if (!self) return;
    }
    if (RunsQueueCallbacks() && !onCloseQueueAction.empty()) {
        Callback next = std::move(onCloseQueueAction.front());
        onCloseQueueAction.erase(onCloseQueueAction.begin());
        if (next) next();
    }
}
