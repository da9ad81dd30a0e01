/*
 * Tracks a pointer drag once per frame and answers queries about what lies under the pointer.
 * Update turns successive pointer positions into _mouseDelta, which the static delta getters read
 * from the instance. The click queries keep no state: they turn the current pointer position into
 * a world point and ask the physics world for colliders there. Engine, input, physics and camera
 * are looked up on each call, and a missing one yields an empty answer.
 */
#include "game/foundation/RayCastUtil.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/EventSystem.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Input* InputOf() {
    auto* e = engine::Engine::Current();
    return e ? e->FindSystem<engine::Input>() : nullptr;
}

Vector3 Pointer() {
    auto* input = InputOf();
    Vector2 p = input ? input->pointerPosition() : Vector2{};
    return {p.x, p.y, 0};
}

// An empty list stands for a missing engine, camera or physics world as well as for no hit, so
// callers test only for emptiness. Trigger colliders count as hits too.
std::vector<engine::Collider2D*> UnderPointer(uint32_t layerMask, const engine::Camera* cam) {
    auto* e = engine::Engine::Current();
    if (!e) return {};
    if (!cam) cam = engine::Camera::main();
    auto* physics = e->FindSystem<engine::Physics2DWorld>();
    if (!cam || !physics) return {};
    Vector3 world = cam->ScreenToWorldPoint(Pointer());
    engine::ContactFilter2D filter;
    filter.layerMask = layerMask;
    filter.useTriggers = true;
    return physics->AtPoint({world.x, world.y}, filter, 64);
}

} // namespace

void RayCastUtil::Awake() {
    SingletonCreate<RayCastUtil>::Awake();
    // IsMouseDown reports only the frame of the press, so one already held at wake-up is picked up
    // here. IsMouseHold ignores the interface, hence the extra test.
    if (IsMouseHold() && !IsOverUI()) {
        lastMouse = Pointer();
        isPressing = true;
    }
}

void RayCastUtil::Update() {
    if (IsMouseDown()) {
        lastMouse = Pointer();
        isPressing = true;
    } else if (isPressing && IsMouseHold()) {
        // The delta is taken before lastMouse moves on; the other order would give zero. A press
        // at (100, 50) followed by (110, 45) gives (10, -5).
        Vector3 p = Pointer();
        _mouseDelta = {p.x - lastMouse.x, p.y - lastMouse.y};
        lastMouse = p;
    } else {
        _mouseDelta = {0, 0};
    }
}

bool RayCastUtil::IsOverUI() {
    auto* e = engine::Engine::Current();
    return e && engine::EventSystem::Of(*e).IsPointerOverGameObject();
}

bool RayCastUtil::IsMouseDown() {
    auto* input = InputOf();
    return input && input->GetPointerDown() && !IsOverUI();
}

bool RayCastUtil::IsMouseHold() {
    auto* input = InputOf();
    return input && input->GetPointer();
}

Vector2 RayCastUtil::mouseDelta() {
    return HasInstance() ? instance()->_mouseDelta : Vector2{};
}

Vector2 RayCastUtil::mouseDeltaViewport() {
    auto* e = engine::Engine::Current();
    if (!e) return {};
    Vector2 size = e->GetSystem<engine::Screen>().size();
    Vector2 d = mouseDelta();
    return {d.x / size.x, d.y / size.y};
}

// Both axes are divided by the height, so equal pixel distances stay equal. On a 1920 by 1080
// screen a move of (108, 108) gives (0.1, 0.1) here, but about (0.056, 0.1) from
// mouseDeltaViewport.
Vector2 RayCastUtil::mouseDeltaViewportUniform() {
    auto* e = engine::Engine::Current();
    if (!e) return {};
    float h = e->GetSystem<engine::Screen>().size().y;
    return mouseDelta() / h;
}

bool RayCastUtil::PlaneRaycast(const engine::Ray& ray, const engine::Plane& plane, Vector3& hit) {
    return engine::PlaneRaycast(ray, plane, hit);
}

bool RayCastUtil::YPlaneRaycast(const engine::Ray& ray, Vector3& hit) {
    return PlaneRaycast(ray, yZeroPlane, hit);
}

bool RayCastUtil::ZPlaneRaycast(const engine::Ray& ray, Vector3& hit) {
    return PlaneRaycast(ray, zZeroPlane, hit);
}

bool RayCastUtil::YPlaneRaycast(const engine::Ray& ray, float y, Vector3& hit) {
    // The plane stores the negated height: y = 3 gives -3.
    return PlaneRaycast(ray, engine::Plane{{0, 1, 0}, -y}, hit);
}

bool RayCastUtil::GetScreenToWorldPosition(Vector2 screenPosition, Vector3& hit, const engine::Camera* cam,
                                           const engine::Plane& plane) {
    // Cleared first, so a call that fails for want of a camera leaves zero in hit, not the
    // caller's old value.
    hit = {};
    if (!cam) cam = engine::Camera::main();
    if (!cam) return false;
    return PlaneRaycast(cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0}), plane, hit);
}

engine::GameObject* RayCastUtil::GetClickedOnObject(uint32_t layerMask, const engine::Camera* cam) {
    auto hits = UnderPointer(layerMask, cam);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

// Only the front hit is tested: if an untagged object comes before a tagged one, this returns null
// while ClickedAnyTag finds the tagged one.
engine::GameObject* RayCastUtil::ClickedTag(std::string_view tag, uint32_t layerMask,
                                            const engine::Camera* cam) {
    engine::GameObject* go = GetClickedOnObject(layerMask, cam);
    return go && go->CompareTag(tag) ? go : nullptr;
}

engine::GameObject* RayCastUtil::ClickedAnyTag(std::string_view tag, uint32_t layerMask,
                                               const engine::Camera* cam) {
    for (auto* c : UnderPointer(layerMask, cam))
        if (c->gameObject().CompareTag(tag)) return &c->gameObject();
    return nullptr;
}
