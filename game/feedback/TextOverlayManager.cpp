#include "game/feedback/TextOverlayManager.h"

namespace {
engine::Ref<TextOverlayManager> gCache;
}

TextOverlayManager* TextOverlayManager::Instance() {
    return feedback::FindOrCreateInstance(gCache, "TextOverlayManager");
}

void TextOverlayManager::ShowOverlayText(engine::GameObject* target, std::string_view message,
                                         engine::Color color, float duration, float fontSize, bool rotatetext,
                                         bool isCrit) {
    if (auto* m = Instance())
        m->requests_.Add({engine::Ref<engine::GameObject>(target), std::string(message), color, duration,
                          fontSize, rotatetext, isCrit});
}
