/*
 * Swaps sprite materials, waits in game time and swaps back to originalMaterial, not to whatever
 * the renderer wore before. Flash and FlashAll obey the flashOn setting, while FlashRoutine run
 * directly does not.
 */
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
    // The renderer may have been destroyed during the wait, so the reference is tested again.
    if (renderer) renderer->material = originalMaterial;
}

void SimpleFlash::FlashAll(float duration,
                           const std::vector<engine::Ref<engine::SpriteRenderer>>& renderers) {
    if (!FeedbackSettings::Current().flashOn) return;
    Lit lit;
    lit.reserve(renderers.size());
    // Living renderers are copied into a list the routine owns, since the caller's list may change
    // before the flash ends.
    for (auto& r : renderers)
        if (r) lit.push_back(r);
    if (lit.empty()) return;
    flashCount_ += static_cast<int>(lit.size());
    StartRoutine(FlashAllRoutine(duration, std::move(lit)));
}

engine::Routine SimpleFlash::FlashAllRoutine(float duration, Lit renderers) {
    for (auto& r : renderers)
        r->material = flashMaterial;
    co_await engine::WaitSeconds{duration};
    for (auto& r : renderers)
        if (r) r->material = originalMaterial;
}
