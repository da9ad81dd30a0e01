/*
 * Holds the working parts behind the helper calls: colour tints, delays, child removal, random
 * indices and aim prediction. The three colour calls end in TintBetween, which runs one tween and
 * an optional closing step. The random picks of the header's templates go through DrawIndex. Both
 * predictions solve for a flight time and move the enemy along its velocity for that long, falling
 * back to its present position when no lead can be worked out.
 */
#include "game/foundation/EngineHelper.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A plain 0..1 tween on the element's object that paints the colour between the two ends; it
// ends silently with the object, and skips updates once the element alone is gone.
template <class Element>
engine::Tween TintBetween(Element& element, engine::Color from, engine::Color to, float duration,
                          std::function<void(engine::Ref<Element>)> atEnd) {
    engine::Ref<Element> ref(element);
    auto tween = engine::Tween::Value(0, 1, duration, [ref, from, to](float v) {
        // The last step lands on the target itself, not on a rounding of it.
        if (Element* e = ref.get()) e->color = v >= 1 ? to : from + (to - from) * engine::Mathf::Clamp01(v);
    });
    tween.SetEase(engine::Ease::Linear).SetTarget(element.gameObject());
    // The closing step gets the Ref, not the element, because the element may be gone by then
    // while its object lives on; a step that uses it must check.
    if (atEnd) tween.OnComplete([ref, atEnd = std::move(atEnd)] { atEnd(ref); });
    return tween;
}

template <class Element>
engine::Tween FadeToColor(Element* element, engine::Color targetColor, float duration,
                          EngineHelper::Callback onComplete) {
    // Without an element the result is an empty tween and onComplete is not called.
    if (!element) return {};
    std::function<void(engine::Ref<Element>)> atEnd;
    // Wrapped only when set: a wrapper around an empty callback would itself count as set, and
    // calling it would throw.
    if (onComplete) atEnd = [onComplete = std::move(onComplete)](engine::Ref<Element>) { onComplete(); };
    return TintBetween(*element, element->color, targetColor, duration, std::move(atEnd));
}

} // namespace

engine::Tween EngineHelper::AnimateLabelColorTransition(engine::Text* label, engine::Color fromColor,
                                                        engine::Color toColor, float duration,
                                                        bool destroyAfter) {
    if (!label) return {};
    // Applied at once, so the label does not keep its old colour until the tween's first step.
    label->color = fromColor;
    std::function<void(engine::Ref<engine::Text>)> atEnd;
    if (destroyAfter)
        atEnd = [](engine::Ref<engine::Text> ref) {
            // Removes the whole game object, not just the text component.
            if (engine::Text* l = ref.get()) l->engine().Destroy(l->gameObject());
        };
    return TintBetween(*label, fromColor, toColor, duration, std::move(atEnd));
}

engine::Tween EngineHelper::FadeImageToColor(engine::Image* img, engine::Color targetColor, float duration,
                                             Callback onComplete) {
    return FadeToColor(img, targetColor, duration, std::move(onComplete));
}

engine::Tween EngineHelper::FadeSpriteToColor(engine::SpriteRenderer* sr, engine::Color targetColor,
                                              float duration, Callback onComplete) {
    return FadeToColor(sr, targetColor, duration, std::move(onComplete));
}

engine::RoutineHandle EngineHelper::RunAfterDelay(engine::Component& owner, float delay, Callback action) {
    return owner.StartRoutine(DelayRoutine(&owner.engine(), delay, std::move(action)));
}

engine::Routine EngineHelper::WaitSecondsRespectPause(float duration) {
    // Only the engine that runs this routine can resume it, so it is current whenever this runs.
    engine::Engine* e = engine::Engine::Current();
    float elapsed = 0;
    // The current frame's time is added before waiting. With a duration of 0.05 and frames of 0.02
    // the sums are 0.02, 0.04 and 0.06, so it ends at the third resume. A duration of 0 or less
    // ends without waiting, and a frame time of 0 makes no progress.
    while (e && elapsed < duration) {
        elapsed += e->time().deltaTime();
        co_await engine::NextFrame{};
    }
}

void EngineHelper::DestroyAllChildren(engine::Transform& parent) {
    engine::Engine& e = parent.engine();
    const auto& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        e.Destroy((*it)->gameObject());
}

std::size_t EngineHelper::DrawIndex(std::size_t count) {
    if (count == 0) ThrowEmpty();
    engine::Engine* e = engine::Engine::Current();
    // Index 0 is valid here because an empty list has already thrown.
    if (!e) {
        engine::Log::Error("No running engine to draw a random element with");
        return 0;
    }
    // Range takes ints, so a larger count is capped and elements past the cap are not drawn.
    const int n = count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    return static_cast<std::size_t>(e->random().Range(0, n));
}

void EngineHelper::ThrowEmpty() {
    throw InvalidOperationError("Cannot get a random element from an empty or null list.");
}

engine::Vector3 EngineHelper::PredictInterceptPosition(engine::Vector3 shooterPos, engine::Vector3 enemyPos,
                                                       engine::Vector3 enemyVelocity, float projectileSpeed) {
    using engine::Vector3;
    // Shot and enemy meet when |d + v * t| = speed * t; squared, that is a * t^2 + b * t + c = 0.
    // For an enemy 10 ahead fleeing at 5 and a shot at 10, a = -75, b = 100 and c = 100. The roots
    // are 2 and about -0.67, so they meet after 2 seconds at distance 20.
    const Vector3 d = enemyPos - shooterPos;
    const float a = enemyVelocity.sqrMagnitude() - projectileSpeed * projectileSpeed;
    const float b = 2 * Vector3::Dot(enemyVelocity, d);
    const float c = d.sqrMagnitude();
    const float discriminant = b * b - 4 * a * c;
    // A negative discriminant means no meeting. With nearly equal speeds a is close to 0 and the
    // division by 2a would blow up, so the present position is used.
    if (discriminant < 0 || std::fabs(a) < 1e-6f) return enemyPos;
    // The earliest meeting still ahead. (Taking only the root (sqrt(D) - b) / 2a would miss
    // every target slower than the shot, where a < 0 makes that root negative.)
    const float root = std::sqrt(discriminant);
    const float t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
    // A negative a swaps which root is smaller, so they are ordered by value and not by sign of
    // the square root.
    const float early = std::min(t1, t2), late = std::max(t1, t2);
    const float t = early >= 0 ? early : late;
    if (t < 0) return enemyPos;
    return enemyPos + enemyVelocity * t;
}

engine::Vector3 EngineHelper::PredictArcInterceptPosition(engine::Vector3 shooterPos,
                                                          engine::Vector3 enemyPos,
                                                          engine::Vector3 enemyVelocity, float arcHeight) {
    // Used when there is no current engine or it has no 2D physics world.
    float gravityY = -9.81f;
    if (auto* e = engine::Engine::Current())
        if (auto* physics = e->FindSystem<engine::Physics2DWorld>()) gravityY = physics->gravity.y;
    return PredictArcInterceptPosition(shooterPos, enemyPos, enemyVelocity, arcHeight, gravityY);
}

engine::Vector3 EngineHelper::PredictArcInterceptPosition(engine::Vector3 shooterPos,
                                                          engine::Vector3 enemyPos,
                                                          engine::Vector3 enemyVelocity, float arcHeight,
                                                          float gravityY) {
    const float g = std::fabs(gravityY);
    // The peak is never below either end, even with a negative arcHeight, which keeps both square
    // roots below from getting a negative input.
    const float peak = std::max({shooterPos.y, enemyPos.y, (shooterPos.y + enemyPos.y) / 2 + arcHeight});
    // A nearly still enemy or one closer than 1 unit needs no lead, and zero gravity would divide
    // by zero.
    if (enemyVelocity.magnitude() < 0.01f || engine::Vector3::Distance(shooterPos, enemyPos) < 1 || g <= 0)
        return enemyPos;
    // Rising or falling a height h takes sqrt(2h / g), so the flight is the climb from the shooter
    // plus the drop to the enemy's present height. With both at 0, arcHeight 5 and g 10, that is 1
    // + 1 = 2 seconds, and an enemy moving at 3 is led by 6.
    const float flight = std::sqrt(2 * (peak - shooterPos.y) / g) + std::sqrt(2 * (peak - enemyPos.y) / g);
    return enemyPos + enemyVelocity * flight;
}
