/*
 * Turns static show calls into floating labels above a game object: a call gets the shared
 * manager, logs the request, then instantiates a template and hands the text to its label. The
 * first kind of text is also shifted by a row kept per target in stacks_, so quick repeats spread
 * out. The second kind neither reads nor advances those rows.
 */
#include "game/feedback/TextOverlayManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/feedback/FloatingTextLabel.h"

#include <algorithm>

namespace {
thread_local engine::Ref<TextOverlayManager> gCache;
}

TextOverlayManager* TextOverlayManager::Instance() {
    return feedback::FindOrCreateInstance(gCache, "TextOverlayManager");
}

void TextOverlayManager::ShowOverlayText(engine::GameObject* target, std::string_view message,
                                         engine::Color color, float duration, float fontSize, bool rotatetext,
                                         bool isCrit) {
    auto* m = Instance();
    if (!m) return;
    // Logged ahead of the template and target checks, so a request that puts nothing on screen is
    // still recorded.
    m->requests_.Add({engine::Ref<engine::GameObject>(target), std::string(message), color, duration,
                      fontSize, rotatetext, isCrit});
    if (!m->overlayTextBlueprint || !target) return;
    engine::Engine& e = m->engine();
    // StackOffset also books this text into the target's stack, so it must run once per displayed
    // text.
    engine::Vector3 at = target->transform().position() + engine::Vector3{0, 1, 0} +
                         m->StackOffset(*target, m->engine().time().time());
    auto& go = e.Instantiate(*m->overlayTextBlueprint, at, {}, m->container.get());
    // Facing the same way as the main camera.
    if (engine::Camera* cam = engine::Camera::Main(e))
        go.transform().set_rotation(cam->transform().rotation());
    if (auto* label = go.GetComponent<FloatingTextLabel>())
        label->Setup(message, color, duration, 1, fontSize, rotatetext, isCrit);
}

void TextOverlayManager::ShowOverlayText2(engine::GameObject* target, std::string_view message,
                                          engine::Color color, float duration, float fontSize) {
    auto* m = Instance();
    if (!m) return;
    m->requests_.Add(
        {engine::Ref<engine::GameObject>(target), std::string(message), color, duration, fontSize});
    if (!m->overlayTextBlueprint2 || !target) return;
    engine::Engine& e = m->engine();
    const engine::Vector3 at = target->transform().position() + engine::Vector3{0, 3, 0};
    auto& go = e.Instantiate(*m->overlayTextBlueprint2, at, {}, m->container.get());
    if (engine::Camera* cam = engine::Camera::Main(e))
        go.transform().set_rotation(cam->transform().rotation());
    if (auto* label = go.GetComponent<FloatingTextLabel>())
        label->Setup2(message, color, duration, 2, fontSize);
}

engine::Vector3 TextOverlayManager::StackOffset(engine::GameObject& target, float now) {
    // Dropping stale entries first is what sends a target back to row 0. The window counts from
    // its latest text: at 0.35, hits 0.3 seconds apart keep climbing, while a gap of 0.4 starts
    // over.
    std::erase_if(stacks_, [&](const Stack& s) { return !s.target || now - s.lastTime > stackWindow; });
    int row = 0;
    auto it = std::find_if(stacks_.begin(), stacks_.end(),
                           [&](const Stack& s) { return s.target.get() == &target; });
    if (it == stacks_.end()) {
        stacks_.push_back({engine::Ref<engine::GameObject>(target), now, 0});
    } else {
        // With 4 rows the sequence is 0, 1, 2, 3, 0. A stackRows of 0 or less stays on row 0 and
        // avoids a modulo by zero.
        row = stackRows > 0 ? (it->row + 1) % stackRows : 0;
        it->row = row;
        it->lastTime = now;
    }
    if (row == 0) return {};
    // By default row 1 lands at (0.5, 0.75), row 2 at (-0.5, 1.5) and row 3 at (0.5, 2.25).
    const float side = row % 2 == 1 ? stackSideStep : -stackSideStep;
    return {side, static_cast<float>(row) * stackRowHeight, 0};
}
