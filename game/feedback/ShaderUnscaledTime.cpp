/*
 * Start gives an image without a material a new one and notes the real time; Update then writes
 * the difference, and does nothing without an image.
 */
#include "game/feedback/ShaderUnscaledTime.h"

#include "engine/core/Engine.h"

void ShaderUnscaledTime::Start() {
    ren = GetComponent<engine::Image>();
    if (auto* image = ren.get(); image && !image->material)
        image->material = std::make_shared<engine::Material>();
    startedAt_ = engine().time().realtimeSinceStartup();
}

void ShaderUnscaledTime::Update() {
    auto* image = ren.get();
    if (!image || !image->material) return;
    image->material->floats["_UnscaledTime"] = engine().time().realtimeSinceStartup() - startedAt_;
}
