#pragma once
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenNode.h"

#include <functional>
#include <memory>

namespace engine {

class Engine;
class Graphic;
class Object;
class Sequence;
class SpriteRenderer;
class Transform;

// A handle to a running tween. Make one with a class-level call, shape it with the setters,
// keep it to kill it later:
//   Tween::Move(transform(), end, 0.8f).SetEase(Ease::OutQuad).OnComplete([] { ... });
// A tween starts in the frame after it was made, on scaled time unless told otherwise. A tween
// tied to an object (the transform it moves, the renderer it tints, or SetTarget) ends silently,
// without callbacks, once that object is destroyed. The default curve is Ease::OutQuad.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenNode> node) : node_(std::move(node)) {}

    // World position to `end`.
    static Tween Move(Transform& t, Vector3 end, float duration);
    // Position in the parent's space to `end`.
    static Tween LocalMove(Transform& t, Vector3 end, float duration);
    // World rotation to these angles in degrees, taken literally from the current angles: a turn
    // to (0, 0, -360) from zero is a full clockwise turn.
    static Tween Rotate(Transform& t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform& t, Vector3 endEuler, float duration);
    // Local scale to `end` (or to the same factor on every axis).
    static Tween Scale(Transform& t, Vector3 end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    // Colour to `end`.
    static Tween Tint(SpriteRenderer& r, Color end, float duration);
    static Tween Tint(Graphic& g, Color end, float duration);
    // Alpha only, colour channels kept.
    static Tween Fade(SpriteRenderer& r, float alpha, float duration);
    static Tween Fade(Graphic& g, float alpha, float duration);
    // Any value through a getter and a setter (anchored positions, group alpha, sliders).
    // Tie it to the object that owns the value with SetTarget.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // A plain number from `from` to `to`, handed to `onValue` on every update.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `call` once after `seconds`.
    static Tween DelayedCall(float seconds, std::function<void()> call);
    // An empty timeline to fill with Append, Join, Insert and calls.
    static Sequence NewSequence();

    // Ends every tween tied to this object or to a component of it (sequences holding one
    // included); with `complete` they first jump to their end and report completion.
    static int KillTweensOf(const Object& target, bool complete = false);
    static bool IsTweening(const Object& target);

    Tween& SetEase(Ease ease);
    // Eases by a designer curve over 0..1.
    Tween& SetEase(const AnimationCurve& curve);
    // Waits this long before starting (once, not before every loop).
    Tween& SetDelay(float seconds);
    // Plays `loops` rounds (-1: forever), restarting or going back and forth.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, so it keeps going while the game is paused.
    Tween& SetUnscaled(bool unscaled = true);
    // Advances on the fixed step (scaled time) instead of per frame: for tweens whose state
    // the fight reads, such as a body's size.
    Tween& SetFixedStep(bool fixedStep = true);
    // Takes the end as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Ties the tween to an object: it ends silently once the object is destroyed, and
    // KillTweensOf finds it.
    Tween& SetTarget(Object& target);
    Tween& OnStart(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);

    // Stops it where it stands (or, with `complete`, at its end with its completion call).
    void Kill(bool complete = false);
    // Jumps to the end, reports completion and stops.
    void Complete() { Kill(true); }
    void Pause();
    void Play();
    // Not yet finished or killed.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Length of one round in seconds.
    float Duration() const;
    // Seconds since the tween began (delay included), for tweens not inside a sequence.
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }
    const std::shared_ptr<TweenNode>& node() const { return node_; }

  protected:
    // Hands a fresh node to the running engine's tween system.
    static void Register(const std::shared_ptr<TweenNode>& node, Engine* engine);
    std::shared_ptr<TweenNode> node_;
};

// A timeline of tweens, pauses and calls, played as one tween.
class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceNode> node) : Tween(node), seq_(std::move(node)) {}
    // After everything so far.
    Sequence& Append(const Tween& t);
    // Together with the item appended last.
    Sequence& Join(const Tween& t);
    // At this time from the sequence's start.
    Sequence& Insert(float at, const Tween& t);
    // A pause after everything so far.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float at, std::function<void()> call);

  private:
    bool Adopt(const Tween& t);
    std::shared_ptr<SequenceNode> seq_;
};

} // namespace engine
