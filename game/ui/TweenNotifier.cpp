/*
 * Walks the tweeners below on enable and applies those with applyTweenInStart set.
 */
#include "game/ui/TweenNotifier.h"

#include "engine/core/GameObject.h"
#include "game/ui/ImageTweener.h"

void TweenNotifier::OnEnable() {
    for (auto* tweener : gameObject().GetComponentsInChildren<ImageTweener>(true))
        if (tweener->applyTweenInStart) tweener->ApplyTween();
}
