#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "game/foundation/Singleton.h"

#include <vector>

class Island;
class UnitBase;

// Moves and zooms the battle camera smoothly: a fixed framing of one island, a framing that
// follows a group of combatants, or a "mix" framing of a point with its own zoom and speed.
class CameraManager : public Singleton<CameraManager> {
  public:
    enum class CameraMode : int { Fixed = 0, FollowUnits = 1, Mix = 2 };

    float LerpSpeed = 5;
    CameraMode _mode = CameraMode::Fixed;
    engine::Vector2 Offset{};
    engine::Vector2 Offset2{};
    engine::Ref<engine::Camera> _cam;
    engine::Vector3 _targetPos{};
    float mixOrthoSize = 27;
    float mixLerpSpeed = 5;
    engine::Vector2 mixOffset{};
    std::vector<engine::Ref<UnitBase>> _units;
    engine::Ref<Island> _currentIsland;
    // The interface camera whose zoom follows this one (none: nothing to follow).
    engine::Ref<engine::Camera> uiCam;

    // Zoom (orthographic half-height) each mode settles at.
    static constexpr float kFixedZoom = 27;
    static constexpr float kFollowZoom = 17;

    void Awake() override;
    void LateUpdate() override;

    void FollowUnits(std::vector<engine::Ref<UnitBase>> units);
    void FocusOnIsland(Island* island, float offsetx = 0, float offsety = 0);
    void FocusOnIsland2(engine::GameObject* centerPoint, float offsetx = 0, float offsety = 0,
                        float orthoSize = 27, float lerpSpeed = 5);
    void StopFollowing();
};
