/*
 * Makes a click on the object's button start a light 2D camera shake; without a button, nothing is
 * hooked up.
 */
#include "game/feedback/ButtonScreenShake.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/feedback/FeedbackManager.h"

void ButtonScreenShake::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // A Ref, so a click after this component is gone does nothing.
        engine::Ref<ButtonScreenShake> self(this);
        button->onClick.AddListener([self] {
            if (ButtonScreenShake* s = self.get()) s->ScreenShake();
        });
    }
}

void ButtonScreenShake::ScreenShake() {
    FeedbackManager::CameraShake2D(0.25f, 0.2f, 3);
}
