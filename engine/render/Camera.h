#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Plane.h"
#include "engine/math/Points4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

// Where a camera stands and what it shows, worked out once for many points: drawing maps
// thousands of corners a frame, and each comes out exactly as WorldToScreenPoint gives it.
struct CameraView {
    Vector3 position;
    Quaternion inverseRotation;
    float halfWidth = 1, halfHeight = 1;
    Rect pixels{0, 0, 1, 1};

    Vector3 WorldToScreenPoint(Vector3 world) const {
        Vector3 local = inverseRotation * (world - position);
        return {ToPixelX(local.x), ToPixelY(local.y), local.z};
    }
    // Four points at once (a picture's corners), each as WorldToScreenPoint gives it.
    void WorldToScreenPoints(const Vector3 (&world)[4], Vector2 (&screen)[4]) const {
        Points4 p(world);
        p.Subtract(position);
        p.Rotate(inverseRotation);
        for (int i = 0; i < 4; ++i)
            screen[i] = {ToPixelX(p.x[i]), ToPixelY(p.y[i])};
    }

  private:
    static float Fraction(float v, float half) { return half != 0 ? v / (2 * half) + 0.5f : 0.5f; }
    float ToPixelX(float local) const { return pixels.x + Fraction(local, halfWidth) * pixels.width; }
    float ToPixelY(float local) const { return pixels.y + Fraction(local, halfHeight) * pixels.height; }
};

// An orthographic view of the world: it looks along its forward axis (+z), shows
// `orthographicSize` world units above and below its centre, and fills the window. Screen
// points are window pixels from the lower-left corner; viewport points run 0..1 on both axes;
// the z of either is the distance in front of the camera.
class Camera : public Component {
  public:
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::FromHex(0x1e3a5f);
    // Cameras draw in ascending depth.
    int depth = 0;
    // The part of the window it draws into, as fractions (a letterboxed view uses less).
    Rect rect{0, 0, 1, 1};

    // Width over height; follows the window unless set.
    float aspect() const;
    void set_aspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }
    // The window area it draws into, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The camera as it stands now, for mapping many points.
    CameraView view() const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The ray through a screen point, starting on the camera plane.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // The camera tagged "MainCamera" (else the first active camera) of the current engine.
    static Camera* main();
    static Camera* Main(const Engine& engine);

    void OnEnable() override;
    void OnDisable() override;

  private:
    float aspect_ = 0;
};

} // namespace engine
