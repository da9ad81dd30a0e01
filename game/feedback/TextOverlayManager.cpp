#include "game/feedback/TextOverlayManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/feedback/FloatingTextLabel.h"

namespace {
engine::Ref<TextOverlayManager> gCache;
}

TextOverlayManager* TextOverlayManager::Instance() {
    return feedback::FindOrCreateInstance(gCache, "TextOverlayManager");
}

void TextOverlayManager::ShowOverlayText(engine::GameObject* target, std::string_view message,
                                         engine::Color color, float duration, float fontSize, bool rotatetext,
                                         bool isCrit) {
    auto* m = Instance();
    if (!m) return;
    m->requests_.Add({engine::Ref<engine::GameObject>(target), std::string(message), color, duration,
                      fontSize, rotatetext, isCrit});
    if (!m->overlayTextBlueprint || !target) return;
    engine::Engine& e = m->engine();
    engine::Vector3 at = target->transform().position() + engine::Vector3{0, 1, 0};
    auto& go = e.Instantiate(*m->overlayTextBlueprint, at, {}, m->container.get());
    // Facing the same way as the main camera.
    if (engine::Camera* cam = engine::Camera::Main(e))
        go.transform().set_rotation(cam->transform().rotation());
    if (auto* label = go.GetComponent<FloatingTextLabel>())
        label->Setup(message, color, duration, 1, fontSize, rotatetext, isCrit);
}
