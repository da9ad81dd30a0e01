#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

// Base of every screen element (panel, popup, overlay): plays its open and close animations,
// holds the interaction blocker while one runs, and runs the callbacks waiting for its close.
// The animator's end-of-state events "OpenAnimationComplete" and "CloseAnimationComplete"
// call the two completion operations.
class UI_ElementBase : public engine::Component, public engine::AnimationEventReceiver {
  public:
    using Callback = std::function<void()>;

    UI_ElementBase();

    // Designer-set name of the open state; empty uses the default.
    std::string animOpenName;
    std::string defaultAnimOpenName = "PopupSlideOpen";
    // Designer-set name of the close state; "SKIPANIMATION" closes at once.
    std::string animCloseName;
    std::string defaultAnimCloseName = "PopupSlideClosed";
    // Callbacks run when the element finishes closing; the open operations add to them.
    std::vector<Callback> onCloseAction;
    // Callbacks of the popup queue; one is taken per finished close.
    std::vector<Callback> onCloseQueueAction;
    // The element's animator (looked up on the object when missing).
    engine::Ref<engine::Animator> anim;
    // The one-shot callback of the close in progress.
    Callback onAnimationComplete;

    // The open state to play.
    const std::string& aOpen() const { return animOpenName.empty() ? defaultAnimOpenName : animOpenName; }
    // The close state to play.
    const std::string& aClose() const { return animCloseName.empty() ? defaultAnimCloseName : animCloseName; }

    // Closes with the element's animation.
    virtual void Close() { Close(nullptr); }
    // Closes with the animation; `onComplete` runs once the element is closed.
    virtual void Close(Callback onComplete);
    // End event of the open animation.
    virtual void OpenAnimationComplete();
    // End event of the close animation (or the immediate end of a close without one).
    virtual void CloseAnimationComplete();
    // Closes every other element of the same kind.
    virtual void CloseOtherElements() = 0;

    // Element opening: runs whenever the object becomes active.
    void OnEnable() override;
    void OnDisable() override;

    // Whether the element is holding the interaction blocker for a running animation.
    bool holdsAnimationCount() const;

  protected:
    // Whether this element's animations raise the animation count.
    virtual bool UsesBlocker() const { return true; }
    // Whether a close goes straight to its end without playing a state.
    virtual bool ClosesWithoutAnimation() const;
    // Starts the close state on the animator.
    virtual void PlayCloseState();
    // Whether the popup queue's callbacks run on close.
    virtual bool RunsQueueCallbacks() const { return true; }

    // Raises the animation count for this element's running animation (once).
    void HoldAnimationCount();
    // Gives back the count this element raised, if it still holds it.
    void ReleaseAnimationCount();

  private:
    // The controller generation the hold was taken in; 0 when none is held.
    unsigned holdEpoch_ = 0;
};
