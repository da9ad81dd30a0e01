/*
 * Steers the battle camera towards an aim a little every frame. The focus and follow calls mostly
 * just store a mode, an aim and its settings; LateUpdate reads them and closes part of the
 * remaining distance and zoom, so a change of mode never makes the camera jump. While following,
 * the aim is worked out afresh from the combatants still alive.
 */
#include "game/battle/CameraManager.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "game/battle/Island.h"
#include "game/battle/UnitBase.h"
#include "game/feedback/CameraShaker.h"

using engine::Vector3;
using engine::Mathf::Clamp01;

void CameraManager::Awake() {
    Singleton<CameraManager>::Awake();
    // Our camera is orthographic by construction; finding it is all there is to do.
    _cam = gameObject().GetComponent<engine::Camera>();
}

void CameraManager::FollowUnits(std::vector<engine::Ref<UnitBase>> units) {
    _units = std::move(units);
    _mode = CameraMode::FollowUnits;
}

void CameraManager::FocusOnIsland(Island* island, float offsetx, float offsety) {
    _currentIsland = island;
    _mode = CameraMode::Fixed;
    // Without an island the mode still changes, but the previous aim stays.
    if (!island) return;
    engine::Vector2 c = island->GetCenter();
    _targetPos = {c.x + offsetx, c.y + offsety, transform().position().z};
}

void CameraManager::FocusOnIsland2(engine::GameObject* centerPoint, float offsetx, float offsety,
                                   float orthoSize, float lerpSpeed) {
    _mode = CameraMode::Mix;
    mixOffset = {offsetx, offsety};
    if (centerPoint) {
        Vector3 p = centerPoint->transform().position();
        _targetPos = {p.x + offsetx, p.y + offsety, transform().position().z};
    }
    // Zoom and speed are taken over even without a centre point, in which case the camera keeps
    // its old aim.
    mixOrthoSize = orthoSize;
    mixLerpSpeed = lerpSpeed;
}

// The last average position stays in _targetPos, so the camera settles there at the fixed zoom.
void CameraManager::StopFollowing() {
    _units.clear();
    _mode = CameraMode::Fixed;
}

void CameraManager::LateUpdate() {
    engine::Camera* cam = _cam.get();
    if (!cam) return;
    const float dt = engine().time().deltaTime();
    engine::Transform& t = transform();
    // The camera follows its aim as if nothing shook it; a shake of the parent rides on top.
    const engine::Transform* above = t.parent();
    const CameraShaker* shaker = above ? above->GetComponent<CameraShaker>() : nullptr;
    const Vector3 shake = shaker ? shaker->WorldShift(t.localPosition()) : Vector3{};
    const Vector3 current = t.position() - shake;
    // Covers the share f of the gap: with dt 0.02 and a speed of 5, f is 0.1 and a gap of 10
    // shrinks to 9. Clamping f to 1 keeps a long frame from overshooting the goal.
    auto moveTowards = [&](engine::Vector2 offset, float f, float depth) {
        Vector3 goal{_targetPos.x + offset.x, _targetPos.y + offset.y, depth};
        t.set_position(Vector3{current.x + (goal.x - current.x) * f, current.y + (goal.y - current.y) * f,
                               current.z + (goal.z - current.z) * f} +
                       shake);
    };
    auto zoomTowards = [&](float size) {
        // The zoom ignores the mode's speed: going from 27 to 17 with dt 0.1, the first frame
        // reaches 26.
        cam->orthographicSize += (size - cam->orthographicSize) * Clamp01(dt);
    };

    switch (_mode) {
    case CameraMode::Fixed:
        moveTowards(Offset, Clamp01(dt), _targetPos.z);
        zoomTowards(kFixedZoom);
        break;
    case CameraMode::Mix:
        moveTowards(mixOffset, Clamp01(dt * mixLerpSpeed), _targetPos.z);
        zoomTowards(mixOrthoSize);
        break;
    case CameraMode::FollowUnits: {
        if (_units.empty()) break;
        engine::Vector2 sum{};
        int alive = 0;
        for (auto& ref : _units) {
            UnitBase* u = ref.get();
            if (!u || u->IsDead()) continue;
            sum += u->transform().position().xy();
            ++alive;
        }
        // With nobody alive the camera stays put, and the division below never meets a zero.
        if (alive == 0) break;
        _targetPos = {sum.x / static_cast<float>(alive), sum.y / static_cast<float>(alive), current.z};
        moveTowards(Offset2, Clamp01(dt * LerpSpeed), current.z);
        zoomTowards(kFollowZoom);
        break;
    }
    }
    // Copied after the switch, so both cameras show the same zoom within one frame.
    if (engine::Camera* ui = uiCam.get()) ui->orthographicSize = cam->orthographicSize;
}
