/*
 * Sets up an endless back-and-forth tween once at start, and moves a picture's window a little on
 * each frame.
 */
#include "game/foundation/SceneryComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

void CloudLooper::Start() {
    engine::Transform& t = transform();
    t.set_position(t.position() + engine::Vector3{startXOffset, 0, 0});
    startPosition = t.position();
    // Normalizing leaves the length to `distance` alone: direction (-2, 0, 0) with distance 20
    // ends at x - 20.
    const engine::Vector3 end = startPosition + direction.normalized() * distance;
    loop_ = engine::Tween::Move(t, end, duration)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetTarget(gameObject());
}

void CloudLooper::OnDestroy() {
    // A loop count of -1 never finishes by itself, so the tween is stopped here.
    loop_.Kill();
}

void ImageScroller::Update() {
    engine::RawImage* img = _img.get();
    if (!img) return;
    const float dt = engine().time().deltaTime();
    engine::Rect& r = img->uvRect;
    // Whole repeats look the same: keeping the offset within one repeat keeps it precise forever.
    r.x = std::fmod(r.x + _x * dt, 1.0f);
    r.y = std::fmod(r.y + _y * dt, 1.0f);
}
