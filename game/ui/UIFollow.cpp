/*
 * Looks up the enclosing canvas once in Start, then on each Update turns the pointer's screen
 * position into a viewport fraction and scales it by the canvas size to place this element. Update
 * leaves the element where it is while the canvas, camera or rect transform is missing.
 */
#include "game/ui/UIFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

void UIFollow::Start() {
    // The search begins at the parent, so a canvas on this object itself does not count.
    for (auto* t = transform().parent(); t; t = t->parent())
        if (auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) {
            parentCanvas = canvas;
            return;
        }
    engine::Log::Error("UI Element has no canvas parent. Please makesure UI element is child of a Canvas (" +
                       gameObject().name() + ")");
}

void UIFollow::Update() {
    auto* canvas = parentCanvas.get();
    auto* cam = engine::Camera::Main(engine());
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    auto* canvasRect = canvas ? canvas->rectTransform() : nullptr;
    if (!canvas || !cam || !rect || !canvasRect) return;
    const engine::Vector2 pointer = engine().GetSystem<engine::Input>().pointerPosition();
    const engine::Vector3 v = cam->ScreenToViewportPoint({pointer.x, pointer.y, 0});
    const engine::Vector2 size = canvasRect->rect().size();
    // A pointer halfway across gives v.x = 0.5, so on a canvas 1080 wide the element goes to x =
    // 540.
    rect->set_anchoredPosition({size.x * v.x, size.y * v.y});
}
