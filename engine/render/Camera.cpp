/*
 * Converts points between world, viewport and screen space for an orthographic camera, and finds
 * the main camera. The conversions rest on pixelRect, the camera's fraction of the screen in
 * pixels, and on the object's transform, both read afresh on each call. Enabling and disabling a
 * camera adds it to and removes it from the registry that Main searches.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/CameraRegistry.h"

#include <cmath>

namespace engine {

Rect Camera::pixelRect() const {
    auto* s = engine().FindSystem<Screen>();
    // Without a Screen system, a default-constructed Screen supplies the size.
    Vector2 size = s ? s->size() : Screen().size();
    return {rect.x * size.x, rect.y * size.y, rect.width * size.x, rect.height * size.y};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect px = pixelRect();
    // A zero-height area gives 1 instead of dividing by zero.
    return px.height > 0 ? px.width / px.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = transform().rotation().inverse() * (world - transform().position());
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // With half 5, a local value of 2 gives 2 / 10 + 0.5 = 0.7. A zero extent maps everything to
    // the middle.
    auto safe = [](float v, float half) { return half != 0 ? v / (2 * half) + 0.5f : 0.5f; };
    return {safe(local.x, halfW), safe(local.y, halfH), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // Undoes WorldToViewportPoint: 0.7 with half 5 gives 0.2 * 2 * 5 = 2. z passes through as
    // distance along the camera's forward axis.
    Vector3 local{(v.x - 0.5f) * 2 * halfW, (v.y - 0.5f) * 2 * halfH, v.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect px = pixelRect();
    auto frac = [](float v, float origin, float size) { return size != 0 ? (v - origin) / size : 0.0f; };
    return {frac(s.x, px.x, px.width), frac(s.y, px.y, px.height), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect px = pixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

CameraView Camera::view() const {
    Rect px = pixelRect();
    // Same rule as aspect(), but reuses the rectangle already worked out.
    float a = aspect_ > 0 ? aspect_ : (px.height > 0 ? px.width / px.height : 1.0f);
    return {transform().position(), transform().rotation().inverse(), orthographicSize * a, orthographicSize,
            px};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return view().WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // Zero depth puts the ray's origin on the camera plane, whatever z the caller passed.
    viewport.z = 0;
    return {ViewportToWorldPoint(viewport), transform().rotation() * Vector3::forward()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    Engine* e = Engine::Current();
    return e ? Main(*e) : nullptr;
}

void Camera::OnEnable() {
    engine().GetSystem<CameraRegistry>().Add(this);
}

void Camera::OnDisable() {
    if (auto* r = engine().FindSystem<CameraRegistry>()) r->Remove(this);
}

Camera* Camera::Main(const Engine& engine) {
    auto* registry = engine.FindSystem<CameraRegistry>();
    if (!registry) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : registry->cameras()) {
        // A tagged camera wins wherever it sits in the list; otherwise the one enabled earliest is
        // returned.
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

} // namespace engine
