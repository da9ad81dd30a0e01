/*
 * Keeps a table of viewpoints with their marker transforms and brings the main camera to them,
 * either at once or through a routine that blends from where the camera stands. The static calls
 * go through the scene singleton and do nothing without one. Force and LerpTo both record
 * currentPosition and stop a running glide before they move the camera. OnValueChanged completes
 * and orders the table that Find searches.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/foundation/EnumValues.h"
#include "game/foundation/RoutineHelper.h"
#include "game/foundation/SingletonScene.h"

#include <algorithm>
#include <string>
#include <vector>

// One named viewpoint and the camera object that marks it in the scene (may be missing).
template <class T> struct CamData {
    T position{};
    engine::Ref<engine::Transform> cam;
};

// Moves the main camera between named viewpoints, at once or gliding along a curve. T names the
// viewpoints (an enumeration listed through EnumValues); U is the concrete scene singleton and
// gives each viewpoint its name with `static std::string NameOf(T)`.
template <ListedEnum T, class U> class CameraPositionsBase : public SingletonScene<U> {
  public:
    engine::Ref<engine::Transform> lightRotationPivot;
    std::vector<CamData<T>> cams;
    // Stays set after a glide has run out, which is why IsMoving also asks whether it is running.
    RoutineHelper::Handle cameraLerp;
    bool testPosition = false;
    // The viewpoint last accepted, not proof of where the camera is: a glide sets it at its start.
    T currentPosition{};
    engine::AnimationCurve defaultLerpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Ref<engine::Camera> cam;

    // A glide is running.
    bool IsMoving() const { return cameraLerp && cameraLerp.IsRunning(); }

    static void ForcePosition(T position) {
        if (U* u = U::Instance()) u->Force(position);
    }
    static void LerpPosition(T position, float duration = 0.5f) {
        if (U* u = U::Instance()) u->LerpTo(position, duration, u->defaultLerpCurve);
    }
    static void LerpPosition(T position, float duration, const engine::AnimationCurve& curve) {
        if (U* u = U::Instance()) u->LerpTo(position, duration, curve);
    }

    // The old glide has to stop first, or its next step would pull the camera away again. Unlike
    // LerpTo, this also acts when the viewpoint is already current, so it can snap a camera that
    // is still gliding there.
    void Force(T position) {
        StopGlide();
        currentPosition = position;
        SetPosition();
    }

    void SetPosition() {
        const CamData<T>* entry = Find(currentPosition);
        engine::Camera* main = MainCamera();
        if (!entry || !entry->cam) {
            engine::Log::Error("Missing camera position: " + U::NameOf(currentPosition));
            return;
        }
        if (!main) return;
        main->transform().set_position(entry->cam->position());
        main->transform().set_rotation(entry->cam->rotation());
    }

    void LerpTo(T position, float duration, const engine::AnimationCurve& c) {
        // A repeated request for the viewpoint being glided to returns here, so the glide is not
        // restarted from the middle.
        if (position == currentPosition) return;
        const CamData<T>* entry = Find(position);
        if (!entry || !entry->cam) {
            engine::Log::Error("Missing camera position: " + U::NameOf(position));
            return;
        }
        // Changed only after the marker check, so a missing viewpoint leaves the current one and
        // any running glide as they were.
        currentPosition = position;
        StopGlide();
        engine::Camera* main = MainCamera();
        if (!main) return;
        // The glide spans many frames, so it holds Refs and skips its steps once the camera or
        // marker is gone. The start is fixed, but the marker is read at each step, so a moving
        // marker is followed.
        engine::Ref<engine::Transform> camera(main->transform());
        engine::Ref<engine::Transform> marker = entry->cam;
        const engine::Vector3 startPosition = main->transform().position();
        const engine::Quaternion startRotation = main->transform().rotation();
        cameraLerp =
            RoutineHelper::Lerp(duration, c, [camera, marker, startPosition, startRotation](float t) {
                if (!camera || !marker) return;
                // A curve that overshoots is cut to 0..1, so the camera does not pass the marker.
                // From x 0 to a marker at x 10, a curve value of 0.25 gives 2.5.
                const float k = engine::Mathf::Clamp01(t);
                camera->set_position(engine::Vector3::Lerp(startPosition, marker->position(), k));
                camera->set_rotation(engine::Quaternion::Lerp(startRotation, marker->rotation(), k));
            });
    }

    // Gives every viewpoint one entry, in order.
    void OnValueChanged() override {
        cam = engine::Camera::main();
        // An added entry has no marker yet; moving to it logs an error until one is set.
        for (T value : EnumValues<T>::values)
            if (!Find(value)) cams.push_back({value, {}});
        // Sorting must come before std::unique, which only drops neighbouring equals. The stable
        // sort keeps the first listed of two duplicates in front, so that one and its marker
        // survive.
        std::stable_sort(cams.begin(), cams.end(), [](const CamData<T>& a, const CamData<T>& b) {
            return static_cast<long long>(a.position) < static_cast<long long>(b.position);
        });
        auto last = std::unique(cams.begin(), cams.end(), [](const CamData<T>& a, const CamData<T>& b) {
            return a.position == b.position;
        });
        cams.erase(last, cams.end());
    }

  protected:
    void Awake() override {
        SingletonScene<U>::Awake();
        cam = engine::Camera::main();
    }

  private:
    // The pointer leads into cams and is good only until that vector changes.
    const CamData<T>* Find(T position) const {
        for (auto& c : cams)
            if (c.position == position) return &c;
        return nullptr;
    }
    engine::Camera* MainCamera() {
        if (!cam) cam = engine::Camera::main();
        return cam.get();
    }
    void StopGlide() {
        if (cameraLerp) RoutineHelper::StopRoutine(cameraLerp);
        cameraLerp = {};
    }
};
