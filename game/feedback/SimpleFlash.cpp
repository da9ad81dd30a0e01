#include "game/feedback/SimpleFlash.h"

#include "engine/core/Engine.h"
#include "game/feedback/FeedbackSettings.h"

void SimpleFlash::Flash(float duration, engine::SpriteRenderer* spriteRenderer) {
    if (!FeedbackSettings::Current().flashOn) return;
    ++flashCount_;
    StartRoutine(FlashRoutine(duration, spriteRenderer));
}

engine::Routine SimpleFlash::FlashRoutine(float duration, engine::SpriteRenderer* spriteRenderer) {
    engine::Ref<engine::SpriteRenderer> renderer(spriteRenderer);
    if (!renderer) co_return;
    renderer->material = flashMaterial;
    co_await engine::WaitSeconds{duration};
    if (renderer) renderer->material = originalMaterial;
}
