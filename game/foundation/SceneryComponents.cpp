#include "game/foundation/SceneryComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void CloudLooper::Start() {
    engine::Transform& t = transform();
    t.set_position(t.position() + engine::Vector3{startXOffset, 0, 0});
    startPosition = t.position();
    const engine::Vector3 end = startPosition + direction.normalized() * distance;
    loop_ = engine::Tween::Move(t, end, duration)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetTarget(gameObject());
}

void CloudLooper::OnDestroy() {
    loop_.Kill();
}
