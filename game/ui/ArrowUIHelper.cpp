/*
 * Projects a world target into the local plane of a round parent rect and sets an arrow there,
 * clamped to the circle. Both public functions choose a camera, let Place turn the arrow and
 * compute the points, then write the position through PutAt. They differ in what they do with the
 * result: one hides the arrow unless the target is outside, the other keeps it shown and enforces
 * a minimum gap.
 */
#include "game/ui/ArrowUIHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"

#include <cmath>
#include <optional>

using engine::Vector2;
using engine::Vector3;

namespace {

// Tries the given camera, then the battle camera, then the main one; both callers test the result
// for null before using it.
const engine::Camera* CameraOr(const engine::Camera* cam) {
    if (cam) return cam;
    if (GameManager::HasInstance())
        if (CameraManager* manager = GameManager::Instance()->camera())
            if (auto* c = manager->gameObject().GetComponent<engine::Camera>()) return c;
    return engine::Camera::main();
}

// Where the arrow goes, in the parent's local plane, and whether the target lies off the circle.
struct Placement {
    // The target's projected point as it came out, neither clamped nor mirrored.
    Vector2 targetPoint;
    // Equals targetPoint inside the circle, so the gap between the two is then 0.
    Vector2 arrowPoint;
    bool outside = false;
};

// The rotation is written before the early returns, so the arrow turns even when no placement
// comes back.
std::optional<Placement> Place(const engine::Transform& target, const engine::RectTransform& parent,
                               engine::RectTransform& arrow, const engine::Camera& cam) {
    // Turned about the view axis from straight up towards the target's ground direction.
    Vector2 ground{target.position().x, target.position().z};
    ground = ground.sqrMagnitude() > 0 ? ground.normalized() : Vector2{0, 1};
    // Ground (1, 0) gives atan2(-1, 0) = -90 degrees, and (0, 1) gives 0.
    const float angle = std::atan2(-ground.x, ground.y) * engine::Mathf::Rad2Deg;
    arrow.set_localRotation(engine::Quaternion::Euler(0, 0, angle));

    const Vector3 screen = cam.WorldToScreenPoint(target.position());
    const engine::Canvas* canvas = engine::Canvas::RootCanvasOf(parent.gameObject());
    if (!canvas) return std::nullopt;
    // An off-screen target is the point of the arrow, so the screen canvas maps any point.
    std::optional<Vector3> onPlane;
    if (canvas->isScreenSpace()) {
        const Vector2 c = canvas->WindowToCanvas({screen.x, screen.y});
        onPlane = Vector3{c.x, c.y, parent.position().z};
    } else {
        onPlane = canvas->WindowToWorldOnPlane({screen.x, screen.y}, parent);
    }
    if (!onPlane) return std::nullopt;
    const Vector3 local = parent.InverseTransformPoint(*onPlane);
    const engine::Rect rect = parent.rect();
    const Vector2 centre = rect.center();
    Vector2 offset = Vector2{local.x, local.y} - centre;
    // A parent 200 wide has radius 100: an offset of (300, 400) is 500 long, so the arrow lands at
    // centre + (60, 80), or centre - (60, 80) when the target is behind the camera.
    const float radius = rect.width / 2;
    Placement p;
    p.targetPoint = {local.x, local.y};
    p.outside = offset.magnitude() > radius;
    // Behind the camera the point comes out mirrored.
    if (screen.z < 0) offset = -offset;
    p.arrowPoint = p.outside && offset.sqrMagnitude() > 0 ? centre + offset.normalized() * radius
                                                          : Vector2{local.x, local.y};
    return p;
}

void PutAt(const engine::RectTransform& parent, engine::RectTransform& arrow, Vector2 local) {
    arrow.set_position(parent.TransformPoint({local.x, local.y, 0}));
}

} // namespace

void ArrowUIHelper::PlaceArrowOutsideParentCircle(const engine::Transform* target,
                                                  const engine::RectTransform& parent,
                                                  engine::RectTransform& arrow, const engine::Camera* cam) {
    cam = CameraOr(cam);
    std::optional<Placement> p;
    if (target && cam) p = Place(*target, parent, arrow, *cam);
    if (!p || !p->outside) {
        arrow.gameObject().SetActive(false);
        return;
    }
    PutAt(parent, arrow, p->arrowPoint);
    arrow.gameObject().SetActive(true);
}

void ArrowUIHelper::PlaceArrowCircleMinDist(const engine::Transform* target,
                                            const engine::RectTransform& parent, engine::RectTransform& arrow,
                                            float minimumDistance, const engine::Camera* cam) {
    cam = CameraOr(cam);
    arrow.gameObject().SetActive(true);
    // The arrow is already active here, so without a placement it stays visible at its last
    // position.
    if (!target || !cam) return;
    auto p = Place(*target, parent, arrow, *cam);
    if (!p) return;
    Vector2 at = p->arrowPoint;
    const engine::Canvas* canvas = engine::Canvas::RootCanvasOf(parent.gameObject());
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    const float display =
        static_cast<float>(parent.gameObject().engine().GetSystem<engine::Screen>().height());
    // Display pixels become canvas units: height 1920, 0.02 and scale 2 give 19.2.
    const float least = display * minimumDistance / scale;
    const float gap = Vector2::Distance(at, p->targetPoint);
    if (gap < least) {
        Vector2 ground{target->position().x, target->position().z};
        ground = ground.sqrMagnitude() > 0 ? ground.normalized() : Vector2{0, 1};
        // With a least distance of 19.2 and a gap of 5, the arrow moves back 14.2; inside the
        // circle it moves the full 19.2.
        at = at - ground * (least - gap);
    }
    PutAt(parent, arrow, at);
}
