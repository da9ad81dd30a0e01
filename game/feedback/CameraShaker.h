#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// Shakes the camera by jittering the shake parent it sits on: a burst of random jitter that
// fades to nothing, then a short glide back home. The camera's own placement, which the battle
// camera drives, is never touched.
class CameraShaker : public engine::Component {
  public:
    // The parent's local placement when the current shake began.
    engine::Vector3 cameraStartPosition;
    engine::Quaternion cameraStartRotation;
    // The parent's local placement at creation: every shake returns here.
    engine::Vector3 baseCameraStartPosition;
    engine::Quaternion baseCameraStartRotation;
    // The tilt of a running 3D shake, Euler degrees.
    engine::Vector3 lastFrameRotation;

    void Awake() override;
    // Stops any running shake and jitters the position only.
    void ShakeCamera2D(float shakeDuration, float shakeAmplitude, float shakeFrequency,
                       bool useUnscaledTime = false);
    // Stops any running shake and jitters the position and tilts the view.
    void ShakeCamera3D(float shakeDuration, float shakeAmplitude, float shakeFrequency,
                       bool useUnscaledTime = false);

    bool isShaking() const { return static_cast<bool>(shake_); }
    // How far a point of a child of the shaker now stands from where it would stand at home, in
    // world units: what a follower of the child adds on top of its own aim.
    engine::Vector3 WorldShift(engine::Vector3 childLocalPoint) const;

  private:
    engine::Routine Shake(float duration, float amplitude, float frequency, bool unscaled, bool tilt);
    engine::RoutineHandle shake_;
};
