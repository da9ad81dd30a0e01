/*
 * Moves tweens along their own time: a position becomes a round and a fraction, the value is
 * applied, and callbacks fire around it. Goto does this for any node; a sequence's Apply then
 * turns the fraction into a time on its timeline, and Drive passes that to the children, relative
 * to their starts. Callbacks may end the tween while it is being moved, so alive is tested again
 * along the way.
 */
#include "engine/tween/TweenNode.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Rounding slack: a tween of whole frames ends on the frame it should.
constexpr double kEps = 1e-6;
} // namespace

double TweenNode::Length() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once: a 0.5 s delay and three rounds of 1 s give 3.5.
    return delay + duration * std::max(loops, 1);
}

float TweenNode::Eased(float t) const {
    if (curve) return curve->Evaluate(t);
    return Evaluate(ease, t);
}

void TweenNode::Goto(double pos, bool fireCallbacks) {
    if (!alive) return;
    if (!started) {
        if (pos < delay - kEps) return;
        started = true;
        Capture();
        if (fireCallbacks && onStart) onStart();
        if (!alive) return;
    }
    double t = std::max(0.0, pos - delay);
    int rounds = loops < 0 ? -1 : std::max(loops, 1);
    bool atEnd = rounds > 0 && t >= duration * rounds - kEps;
    int loop = 0;
    double f = 1;
    if (atEnd) {
        loop = rounds - 1;
    } else if (duration > 0) {
        // The slack keeps a position just short of a boundary from landing in the old round. With
        // a 1 s Yoyo and t = 1.25, loop is 1 and f is 0.25, so Apply gets 0.75.
        loop = static_cast<int>(std::floor((t + kEps) / duration));
        f = std::clamp((t - loop * duration) / duration, 0.0, 1.0);
    }
    bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    Apply(backwards ? 1 - f : f, loop, fireCallbacks);
    if (!alive) return;
    if (fireCallbacks && onUpdate) onUpdate();
    if (atEnd && !endReported_) {
        // Set before the callback runs, so a further move past the end does not report completion
        // again.
        endReported_ = true;
        if (fireCallbacks && onComplete) onComplete();
    }
}

void TweenNode::Complete() {
    if (!alive) return;
    if (loops >= 0) {
        Goto(Length());
        return;
    }
    // An endless tween completes at the end of a forward round.
    if (!started) {
        // Goto needs a finite position and Length is infinite here, so its start steps are
        // repeated.
        started = true;
        Capture();
        if (onStart) onStart();
        if (!alive) return;
    }
    Apply(1, 0, true);
    if (!alive) return;
    if (onUpdate) onUpdate();
    if (!endReported_) {
        endReported_ = true;
        if (onComplete) onComplete();
    }
}

bool TweenNode::TargetGone() const {
    return hasTarget && !target;
}

// A tie to a component also counts as a tie to its game object, but not the other way round.
bool TweenNode::TiedTo(const Object& object) const {
    Object* t = target.get();
    if (!hasTarget || !t) return false;
    if (t == &object) return true;
    auto* c = dynamic_cast<Component*>(t);
    return c && static_cast<const Object*>(&c->gameObject()) == &object;
}

// ---- sequences ------------------------------------------------------------------------

void SequenceNode::Add(double at, std::shared_ptr<TweenNode> node) {
    node->nested = true;
    node->parent = this;
    if (node->loops < 0) node->loops = 1; // an endless tween would never let the sequence end
    // Has to follow the loop clamp, since an endless node has infinite length. A node of length
    // 0.5 placed at 2 makes the sequence last at least 2.5.
    duration = std::max(duration, at + node->Length());
    Item item;
    item.at = at;
    item.node = std::move(node);
    // Inserts after items of equal time. The list stays sorted, which lets Drive stop at the first
    // item that is not due, and ties run in the order they were added.
    auto pos =
        std::upper_bound(items_.begin(), items_.end(), at, [](double a, const Item& i) { return a < i.at; });
    items_.insert(pos, std::move(item));
}

void SequenceNode::AddCall(double at, std::function<void()> call) {
    duration = std::max(duration, at);
    Item item;
    item.at = at;
    item.call = std::move(call);
    auto pos =
        std::upper_bound(items_.begin(), items_.end(), at, [](double a, const Item& i) { return a < i.at; });
    items_.insert(pos, std::move(item));
}

bool SequenceNode::TargetGone() const {
    if (TweenNode::TargetGone()) return true;
    // One destroyed target among the living children is enough to count the whole sequence as
    // gone.
    for (auto& i : items_)
        if (i.node && i.node->alive && i.node->TargetGone()) return true;
    return false;
}

bool SequenceNode::TiedTo(const Object& object) const {
    if (TweenNode::TiedTo(object)) return true;
    for (auto& i : items_)
        if (i.node && i.node->TiedTo(object)) return true;
    return false;
}

void SequenceNode::Rewind() {
    TweenNode::Rewind();
    lastLoop_ = 0;
    for (auto& i : items_) {
        i.called = false;
        if (i.node) i.node->Rewind();
    }
}

// Goes down into nested sequences, so handles to their children report inactive as well.
void SequenceNode::Finish() {
    alive = false;
    for (auto& i : items_)
        if (i.node) {
            if (auto* s = dynamic_cast<SequenceNode*>(i.node.get()))
                s->Finish();
            else
                i.node->alive = false;
        }
}

void SequenceNode::Apply(double f, int loop, bool fireCallbacks) {
    double t = Eased(static_cast<float>(f)) * duration;
    if (loop > lastLoop_) {
        bool leavingForward = loopType == LoopType::Restart || lastLoop_ % 2 == 0;
        // Finish the round that just ended, so its last steps and calls are not skipped.
        if (leavingForward) Drive(duration, fireCallbacks);
        if (!alive) return;
        // Children are reset only for a forward round, so that their callbacks can fire again. A
        // Yoyo round going back needs them in the state the forward one left.
        bool enteringForward = loopType == LoopType::Restart || loop % 2 == 0;
        if (enteringForward)
            for (auto& i : items_) {
                i.called = false;
                if (i.node) i.node->Rewind();
            }
        lastLoop_ = loop;
    }
    bool forward = loopType == LoopType::Restart || loop % 2 == 0;
    Drive(t, fireCallbacks && forward);
}

void SequenceNode::Drive(double t, bool fireCallbacks) {
    // Index loop: a call may add nothing here, but it may kill this sequence.
    for (size_t k = 0; k < items_.size(); ++k) {
        if (t < items_[k].at - kEps) break;
        auto& item = items_[k];
        if (item.node) {
            // A child placed at 2 gets 0.5 when t is 2.5. Once t is past its length, Goto holds it
            // at its end.
            item.node->Goto(t - item.at, fireCallbacks);
        } else if (!item.called) {
            item.called = true;
            if (fireCallbacks && item.call) {
                auto call = item.call; // the call may end this sequence
                call();
            }
        }
        if (!alive) return;
    }
}

} // namespace engine
