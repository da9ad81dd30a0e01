/*
 * Runs a camera shake as a routine that moves this object's local position and, for the 3D kind,
 * its rotation. It first jitters around the place where the shake began, with a strength that
 * falls over the duration, then glides to the placement stored by Awake. One handle, shake_, holds
 * the routine: starting a shake of either kind stops the one before.
 */
#include "game/feedback/CameraShaker.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <cmath>

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Clamp01;

namespace {

constexpr float kReturnSeconds = 0.2f;
// A tilt of the 3D shake per unit of jitter, in degrees.
constexpr float kTiltDegrees = 20;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

Vector3 Wrap360(Vector3 e) {
    return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

} // namespace

// Home is read once, here, and not when a shake starts, since a shake that cuts another short
// begins at a displaced position.
void CameraShaker::Awake() {
    baseCameraStartPosition = transform().localPosition();
    baseCameraStartRotation = transform().localRotation();
}

void CameraShaker::ShakeCamera2D(float shakeDuration, float shakeAmplitude, float shakeFrequency,
                                 bool useUnscaledTime) {
    StopRoutine(shake_);
    shake_ = StartRoutine(Shake(shakeDuration, shakeAmplitude, shakeFrequency, useUnscaledTime, false));
}

void CameraShaker::ShakeCamera3D(float shakeDuration, float shakeAmplitude, float shakeFrequency,
                                 bool useUnscaledTime) {
    StopRoutine(shake_);
    shake_ = StartRoutine(Shake(shakeDuration, shakeAmplitude, shakeFrequency, useUnscaledTime, true));
}

Vector3 CameraShaker::WorldShift(Vector3 childLocalPoint) const {
    const engine::Transform& t = transform();
    // Home is worked out in the parent's space, then taken to world space. With no parent, a
    // shaker 0.1 off home on x shifts the point (0, 0, 0) by 0.1 on x.
    Vector3 home = baseCameraStartPosition +
                   baseCameraStartRotation * engine::Vector3::Scale(t.localScale(), childLocalPoint);
    if (const engine::Transform* p = t.parent()) home = p->TransformPoint(home);
    return t.TransformPoint(childLocalPoint) - home;
}

engine::Routine CameraShaker::Shake(float duration, float amplitude, float frequency, bool unscaled,
                                    bool tilt) {
    engine::Engine& e = engine();
    engine::Transform& t = transform();
    // Jitter is looks only: its own random stream, so a shake never changes the fight.
    engine::Random& rnd = e.presentationRandom();
    auto step = [&e, unscaled] { return unscaled ? e.time().unscaledDeltaTime() : e.time().deltaTime(); };

    cameraStartPosition = t.localPosition();
    if (tilt) {
        cameraStartRotation = t.localRotation();
        lastFrameRotation = Wrap360(cameraStartRotation.eulerAngles());
    }
    // Has the same 0 to 360 form as lastFrameRotation, so blending the two below does not swing
    // through a near full turn.
    const Vector3 startTilt = Wrap360(cameraStartRotation.eulerAngles());
    for (float left = duration; left >= 0;) {
        const float rx = rnd.Range(-1.0f, 1.0f);
        const float ry = rnd.Range(-1.0f, 1.0f);
        // The strength falls in a straight line: amplitude 0.2 over 0.25 s is down to 0.1 with
        // 0.125 s left. A duration of 0 gives no strength instead of a division by zero.
        const float power = duration > 0 ? amplitude * left / duration : 0;
        // The share of the way covered this frame: frequency 3 at a 1/60 s frame gives about 0.39.
        // A higher frequency gives a smaller share and softer motion; Clamp01 prevents
        // overshooting.
        const float k = frequency > 0 ? Clamp01((1 / frequency) * e.time().deltaTime() * 70) : 1;
        const Vector3 p = t.localPosition();
        t.set_localPosition(p + ((cameraStartPosition + Vector3{rx * power, ry * power, 0}) - p) * k);
        if (tilt) {
            const Vector3 target =
                startTilt + Vector3{rx * power * kTiltDegrees, ry * power * kTiltDegrees, 0};
            lastFrameRotation = lastFrameRotation + (target - lastFrameRotation) * k;
            t.set_localRotation(Quaternion::Euler(lastFrameRotation));
        }
        left -= step();
        co_await engine::NextFrame{};
    }
    for (float r = kReturnSeconds;;) {
        // b grows from 0 towards 1 as r runs out. The position blends from where it stands now,
        // the tilt from the jitter's last value, which stays fixed here.
        const float b = Clamp01(1 - r / kReturnSeconds);
        t.set_localPosition(Vector3::Lerp(t.localPosition(), baseCameraStartPosition, b));
        if (tilt)
            t.set_localRotation(
                Quaternion::Slerp(Quaternion::Euler(lastFrameRotation), baseCameraStartRotation, b));
        r -= step();
        co_await engine::NextFrame{};
        if (r < 0) break;
    }
    // The last step lands exactly home.
    t.set_localPosition(baseCameraStartPosition);
    if (tilt) t.set_localRotation(baseCameraStartRotation);
    // Clears the handle that isShaking() reads.
    shake_ = {};
}
