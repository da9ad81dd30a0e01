#pragma once
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/EnumValues.h"
#include "game/foundation/InvalidOperationError.h"

#include <functional>
#include <iterator>
#include <ranges>
#include <type_traits>
#include <vector>

// Small class-level helpers: delayed calls that die with their owner, waits, colour fades,
// random picks, list conversion and child clean-up.
class EngineHelper {
  public:
    using Callback = std::function<void()>;

    // Calls `action` once the summed scaled frame times reach `delay`, on a routine owned by
    // `owner` (deactivating or destroying it cancels the call). A delay of 0 or less calls at once.
    static engine::RoutineHandle RunAfterDelay(engine::Component& owner, float delay, Callback action);
    // The same for a lambda, which waits inside the routine's own frame: a std::function
    // allocates for captures over 16 bytes, and a fight delays every shot.
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> &&
             std::is_invocable_v<F&>) static engine::RoutineHandle
        RunAfterDelay(engine::Component& owner, float delay, F action) {
        return owner.StartRoutine(DelayRoutine(&owner.engine(), delay, std::move(action)));
    }
    // A wait for another routine to co_await: ends once the summed scaled frame times reach `duration`.
    static engine::Routine WaitSecondsRespectPause(float duration);
    // Destroys the object of every child of `parent`, last child first.
    static void DestroyAllChildren(engine::Transform& parent);

    // Sets the label to `fromColor` and tints it linearly to `toColor` over `duration`; with
    // `destroyAfter` its object goes at the end. No label: nothing happens.
    static engine::Tween AnimateLabelColorTransition(engine::Text* label, engine::Color fromColor,
                                                     engine::Color toColor, float duration,
                                                     bool destroyAfter = false);
    // Tints the image linearly from its current colour to `targetColor`, then calls `onComplete`.
    static engine::Tween FadeImageToColor(engine::Image* img, engine::Color targetColor, float duration,
                                          Callback onComplete = {});
    // Tints the sprite linearly from its current colour to `targetColor`, then calls `onComplete`.
    static engine::Tween FadeSpriteToColor(engine::SpriteRenderer* sr, engine::Color targetColor,
                                           float duration, Callback onComplete = {});

    // An element at a uniformly drawn index. Throws InvalidOperationError on an empty list.
    template <std::ranges::random_access_range R> static auto& GetRandom(R& list) {
        return std::ranges::begin(list)[DrawIndex(std::ranges::size(list))];
    }
    // A temporary list hands back a copy of the element.
    template <std::ranges::random_access_range R>
    requires(!std::is_lvalue_reference_v<R>) static std::ranges::range_value_t<R> GetRandom(R&& list) {
        return std::ranges::begin(list)[DrawIndex(std::ranges::size(list))];
    }
    // A missing list is as bad as an empty one.
    template <std::ranges::random_access_range R> static auto& GetRandom(R* list) {
        if (!list) ThrowEmpty();
        return GetRandom(*list);
    }

    // One of the declared values of E, drawn uniformly; the argument only names the type.
    template <ListedEnum E> static E GetRandomValue(E /*enumValue*/ = {}) {
        return EnumValues<E>::values[DrawIndex(EnumValues<E>::values.size())];
    }

    // Where a projectile of `projectileSpeed` fired now from `shooterPos` meets an enemy moving
    // at constant `enemyVelocity` (the earliest meeting ahead); the enemy's position itself when it
    // cannot be caught.
    static engine::Vector3 PredictInterceptPosition(engine::Vector3 shooterPos, engine::Vector3 enemyPos,
                                                    engine::Vector3 enemyVelocity, float projectileSpeed);
    // Where an enemy will be when a lobbed shot peaking `arcHeight` above the two positions'
    // middle comes down; `gravityY` defaults to the physics world's gravity.
    static engine::Vector3 PredictArcInterceptPosition(engine::Vector3 shooterPos, engine::Vector3 enemyPos,
                                                       engine::Vector3 enemyVelocity, float arcHeight);
    static engine::Vector3 PredictArcInterceptPosition(engine::Vector3 shooterPos, engine::Vector3 enemyPos,
                                                       engine::Vector3 enemyVelocity, float arcHeight,
                                                       float gravityY);

    // A new list with the array's elements in order.
    template <std::ranges::input_range R>
    static std::vector<std::ranges::range_value_t<R>> ToList(const R& array) {
        return std::vector<std::ranges::range_value_t<R>>(std::ranges::begin(array), std::ranges::end(array));
    }

  private:
    // Parameters by value: the routine outlives the call that starts it.
    // A call asked for inside a fixed step (the fight's own steps) waits in fixed steps, so it
    // lands on the same step whatever the frame rate or time scale; any other waits in frames.
    template <class F> static engine::Routine DelayRoutine(engine::Engine* e, float delay, F action) {
        if (e->time().inFixedStep()) {
            const double due = e->time().preciseTime() + delay - 1e-6;
            while (e->time().preciseTime() < due)
                co_await engine::NextFixedStep{};
            Call(action);
            co_return;
        }
        float elapsed = 0;
        while (elapsed < delay) {
            elapsed += e->time().deltaTime();
            co_await engine::NextFrame{};
        }
        Call(action);
    }
    template <class F> static void Call(F& action) {
        if constexpr (std::is_constructible_v<bool, F&>) {
            if (!action) return;
        }
        action();
    }

    // Uniform index in 0 .. count - 1 from the engine's seeded random source.
    static std::size_t DrawIndex(std::size_t count);
    [[noreturn]] static void ThrowEmpty();
};
