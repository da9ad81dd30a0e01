#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "game/foundation/SingletonCreate.h"

#include <cstdint>
#include <string_view>

// Pointer input and casts from the camera: is the pointer over the interface, pressed, held,
// how far it moved, where its ray meets a plane, and which object it points at.
class RayCastUtil : public SingletonCreate<RayCastUtil> {
  public:
    static inline const engine::Plane yZeroPlane{{0, 1, 0}, 0};
    static inline const engine::Plane zZeroPlane{{0, 0, 1}, 0};

    engine::Vector3 lastMouse;
    engine::Vector2 _mouseDelta;
    bool isPressing = false;

    void Awake() override;
    void Update() override;

    // The pointer is over an interface element.
    static bool IsOverUI();
    // The pointer went down this frame, not over the interface.
    static bool IsMouseDown();
    static bool IsMouseHold();
    // How far the held pointer moved this frame, in pixels ((0, 0) without an instance).
    static engine::Vector2 mouseDelta();
    static engine::Vector2 mouseDeltaViewport();
    static engine::Vector2 mouseDeltaViewportUniform();

    static bool PlaneRaycast(const engine::Ray& ray, const engine::Plane& plane, engine::Vector3& hit);
    static bool YPlaneRaycast(const engine::Ray& ray, engine::Vector3& hit);
    static bool ZPlaneRaycast(const engine::Ray& ray, engine::Vector3& hit);
    // Against the horizontal plane at height y.
    static bool YPlaneRaycast(const engine::Ray& ray, float y, engine::Vector3& hit);
    // Where the camera's ray through a screen point meets the plane (the main camera if none).
    static bool GetScreenToWorldPosition(engine::Vector2 screenPosition, engine::Vector3& hit,
                                         const engine::Camera* cam = nullptr,
                                         const engine::Plane& plane = zZeroPlane);

    // The object of the first collider under the pointer (the world is flat: the ray through the
    // pointer meets the colliders at its point on the view plane), or none.
    static engine::GameObject* GetClickedOnObject(uint32_t layerMask, const engine::Camera* cam = nullptr);
    static engine::GameObject* GetClickedOnObject(const engine::Camera* cam = nullptr) {
        return GetClickedOnObject(0xffffffffu, cam);
    }
    template <class T> static T* GetClickedOnObject(const engine::Camera* cam = nullptr) {
        engine::GameObject* go = GetClickedOnObject(cam);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // That object only when it carries `tag`.
    static engine::GameObject* ClickedTag(std::string_view tag, uint32_t layerMask = 0xffffffffu,
                                          const engine::Camera* cam = nullptr);
    // Among every collider under the pointer, the first whose object carries `tag`.
    static engine::GameObject* ClickedAnyTag(std::string_view tag, uint32_t layerMask = 0xffffffffu,
                                             const engine::Camera* cam = nullptr);
};
