#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineMemory.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"

#include <vector>

// A curve-driven scale pop of an object. Attached on demand; it removes itself two seconds
// after its last pop, and a pop started meanwhile reuses it and starts again from baseScale.
class ScaleEffect : public engine::Component {
  public:
    // The object's local scale when the component was made: every pop starts and ends here.
    engine::Vector3 baseScale{1, 1, 1};

    void Awake() override { ResetScale(); }

    // Scales the object by curve(progress)^multiplier over `duration` seconds. With `offsetAxis`
    // the y axis follows its own curve position, (1 - progress)^offsetScale (flipped with
    // `flipOffset`), raised by multiplier * yScaleMultiplier.
    void StartScaleEffect(const engine::AnimationCurve& scaleAnim, float duration, float multiplier,
                          bool flipOffset = false, float offsetScale = 1.5f, float yScaleMultiplier = 1,
                          bool unscaledTime = false, bool offsetAxis = false);
    // Takes the object's current local scale as the new baseScale.
    void ResetScale();

    // Finds or attaches the component on `go` and starts a pop there.
    static void Pop(engine::GameObject& go, const engine::AnimationCurve& scaleAnim, float duration,
                    float multiplier, bool unscaledTime = false);
    // A pop that swells past full size and settles back: the plain pop of counters.
    static const engine::AnimationCurve& PlainPopCurve();

  private:
    // Plays curve_, which stays as it is while the routine runs (a new pop stops it first).
    engine::Routine ScaleRoutine(float duration, float multiplier, bool flipOffset, float offsetScale,
                                 float yScaleMultiplier, bool unscaledTime, bool offsetAxis);
    // The running pop's curve keys, kept here so a pop copies them into room it already has.
    // The room is recycled engine memory: a critical hit makes a fresh effect every time.
    using Keys = std::vector<engine::Keyframe, engine::RecyclingAllocator<engine::Keyframe>>;
    Keys curve_{Keys::allocator_type(nullptr)};
};
