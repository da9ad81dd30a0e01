#pragma once
#include "engine/core/Object.h"
#include "engine/core/RoutineMemory.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Sequence;

// How a looping tween starts its next round: from the beginning, or back the way it came.
enum class LoopType { Restart, Yoyo };

// The shared state behind a tween handle: timing, loops, callbacks and the object it is tied
// to. A value tween sets one property; a sequence drives other nodes on a timeline.
class TweenNode {
  public:
    virtual ~TweenNode() = default;

    // Time from creation to the end: delay plus every loop (infinite for endless loops).
    double Length() const;
    // Moves to `pos` seconds after the node began (its delay included), firing callbacks once
    // each as they are passed. A parent drives its children through here.
    void Goto(double pos, bool fireCallbacks = true);
    // Puts the node at its end (or, when it loops forever, at the end of a round) and reports
    // completion.
    void Complete();
    // Whether it, or any node it drives, is tied to an object that has been destroyed.
    virtual bool TargetGone() const;
    // Whether it, or any node it drives, is tied to this object or to a component of it.
    virtual bool TiedTo(const Object& object) const;
    // Forgets that it reached its end, so a parent's next round plays it again.
    virtual void Rewind() { endReported_ = false; }

    double delay = 0;
    double duration = 0;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve;
    bool unscaled = false;
    bool fixedStep = false; // advances on the fixed step instead of per frame
    bool relative = false;
    bool paused = false;
    std::function<void()> onStart, onUpdate, onComplete;
    Ref<Object> target;
    bool hasTarget = false;

    // Life.
    bool alive = true;      // false once finished or killed
    bool nested = false;    // driven by a sequence, not by the system
    bool started = false;   // its delay ran out and it took its start values
    int createdFrame = 0;   // a tween does not advance in the frame it was made
    double createdTime = 0; // nor a fixed-step one in the step it was made
    double elapsed = 0;     // for top-level nodes: seconds since creation
    TweenNode* parent = nullptr;

    float Eased(float t) const;

  protected:
    // Takes the start values (once, when the delay first runs out).
    virtual void Capture() {}
    // Shows the state at fraction `f` (0..1) of round `loop`.
    virtual void Apply(double f, int loop, bool fireCallbacks) = 0;

  private:
    bool endReported_ = false;
};

// Tweens one value between its start (read when the tween starts) and its end.
template <class T> class ValueNode final : public TweenNode {
  public:
    ValueNode(std::function<T()> get, std::function<void(T)> set, T end, std::function<T(T, T, float)> lerp)
        : get_(std::move(get)), set_(std::move(set)), end_(end), lerp_(std::move(lerp)) {}
    // Starts from this value instead of the current one.
    void SetFrom(T from) {
        from_ = from;
        hasFrom_ = true;
    }

  protected:
    // Both skip a destroyed target: its getter and setter would reach a freed object.
    void Capture() override {
        if (TargetGone()) return;
        start_ = hasFrom_ ? from_ : (get_ ? get_() : T{});
        to_ = relative ? start_ + end_ : end_;
    }
    void Apply(double f, int, bool) override {
        if (set_ && !TargetGone()) set_(lerp_(start_, to_, Eased(static_cast<float>(f))));
    }

  private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T end_, start_{}, to_{}, from_{};
    bool hasFrom_ = false;
    std::function<T(T, T, float)> lerp_;
};

// A timeline of tweens and calls.
class SequenceNode final : public TweenNode {
  public:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenNode> node; // or
        std::function<void()> call;
        bool called = false;
    };
    SequenceNode() { ease = Ease::Linear; }
    void Add(double at, std::shared_ptr<TweenNode> node);
    void AddCall(double at, std::function<void()> call);
    bool TargetGone() const override;
    bool TiedTo(const Object& object) const override;
    void Rewind() override;
    void Finish();
    double lastStart = 0; // where the latest appended item began (for Join)

  protected:
    void Apply(double f, int loop, bool fireCallbacks) override;

  private:
    void Drive(double t, bool fireCallbacks);
    std::vector<Item, RecyclingAllocator<Item>> items_;
    int lastLoop_ = 0;
};

} // namespace engine
