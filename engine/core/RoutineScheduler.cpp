/*
 * Drives routines from start to end. Start and StartChild wrap a coroutine frame in a RoutineState
 * and resume it; at a wait the awaiter calls Park, which files the state in a queue, and the
 * matching Run call later drains that queue and resumes what is ready. Signal waits are resumed
 * through Wake instead. When a routine ends, Resume frees its frame and continues the caller
 * waiting on it. A frame may be destroyed only while suspended, which the running flag guards.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {
constexpr double kTimeTolerance = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    // Callers waiting on a queued routine sit in no queue: free them along with it.
    for (auto* q : {&frame_, &fixed_, &endOfFrame_, &onSignal_})
        for (auto& s : *q) {
            std::shared_ptr<RoutineState> p = s;
            while (p) {
                // Release clears parent, so the next caller is read first.
                auto next = p->parent;
                Release(*p);
                p = next;
            }
        }
}

void RoutineScheduler::LeaveOwnerList(RoutineState& s) {
    RoutineList* list = s.ownerList;
    s.ownerList = nullptr;
    // The list lives in the owner: touch it only while the owner is there.
    if (!list || s.OwnerGone() || s.ownerSlot >= list->size()) return;
    auto& entry = (*list)[s.ownerSlot];
    // Neither ordering before the other means both refer to the same state, a test that also works
    // once it has expired. The entry is reset, not erased, so the slots of other routines stay
    // valid.
    if (!entry.owner_before(s.self) && !s.self.owner_before(entry)) entry.reset();
}

// Parent and child hold each other strongly; clearing both links here breaks that cycle. A second
// call finds the handle empty and destroys nothing.
void RoutineScheduler::Release(RoutineState& s) {
    LeaveOwnerList(s);
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
    s.condition = nullptr;
    s.awaited.reset();
    s.child.reset();
    s.parent.reset();
}

// If A awaits B and B awaits C, C leads to A. Stopping from there leaves no caller waiting for a
// child that won't end.
std::shared_ptr<RoutineState> RoutineScheduler::Outermost(const std::shared_ptr<RoutineState>& s) {
    auto top = s;
    while (top->parent && !top->parent->Finished())
        top = top->parent;
    return top;
}

std::shared_ptr<RoutineState> RoutineScheduler::NewState() {
    return std::allocate_shared<RoutineState>(RecyclingAllocator<RoutineState>(&memory_));
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::weak_ptr<char> ownerToken, bool hasOwner) {
    auto h = routine.Release();
    if (!h) return {};
    auto s = NewState();
    s->handle = h;
    s->scheduler = this;
    s->ownerToken = std::move(ownerToken);
    s->hasOwner = hasOwner;
    s->self = s;
    // Set before the first resume, because the awaiters copy this pointer.
    h.promise().state = s.get();
    Resume(s);
    return RoutineHandle(s);
}

std::shared_ptr<RoutineState> RoutineScheduler::StartChild(RoutineState* parent, Routine::Handle child) {
    auto s = NewState();
    s->handle = child;
    s->scheduler = this;
    s->ownerToken = parent->ownerToken;
    s->hasOwner = parent->hasOwner;
    s->parent = parent->self.lock();
    s->self = s;
    child.promise().state = s.get();
    parent->child = s;
    parent->wait = RoutineWait::Child;
    Resume(s);
    // A child stopped in its first step makes Resume return before it clears the caller's link, so
    // that is done here.
    if (s->Finished()) {
        parent->child.reset();
        parent->wait = RoutineWait::None;
    }
    return s;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Stop(handle.state());
}

// Works downwards, child before caller; callers above s aren't touched.
void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->Finished()) return;
    s->stopped = true;
    if (s->child) Stop(s->child);
    // A routine that stops itself is freed once it has suspended.
    if (!s->running) Release(*s);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->Finished()) return;
    if (s->OwnerGone()) {
        Stop(Outermost(s));
        return;
    }
    // While this is set, Stop only marks the routine, since destroying an executing frame is
    // undefined.
    s->running = true;
    s->wait = RoutineWait::None;
    s->handle.resume();
    s->running = false;
    if (s->stopped) {
        Release(*s);
        return;
    }
    if (!s->handle.done()) return;
    // An error is logged and goes no further: the caller continues as if the child had ended
    // normally.
    if (auto error = s->handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error(std::string("Routine ended by an error: ") + e.what());
        } catch (...) {
            Log::Error("Routine ended by an unknown error");
        }
    }
    s->done = true;
    // Copied out because Release drops the link. Resume(parent) recurses, so when C ends, B and
    // then A can go on within this one call.
    auto parent = s->parent;
    Release(*s);
    if (parent) {
        parent->child.reset();
        // A parent still inside its own step continues on its own (see ChildAwaiter).
        if (!parent->running && parent->wait == RoutineWait::Child) Resume(parent);
    }
}

void RoutineScheduler::Park(RoutineState* state, RoutineWait wait, double amount,
                            std::function<bool()> condition) {
    auto s = state->self.lock();
    if (!s) return;
    // A wait begun on the fixed step stays on it, so it ends on the same step whatever the
    // frame rate or time scale.
    if (wait == RoutineWait::Seconds && time_.inFixedStep()) wait = RoutineWait::FixedSeconds;
    s->wait = wait;
    s->yieldFrame = time_.frameCount();
    s->condition = std::move(condition);
    switch (wait) {
    case RoutineWait::Seconds:
    case RoutineWait::FixedSeconds:
        // A wait of 0.5 begun at 2.0 wakes at 2.5; Ready accepts 2.4999995 too, being within the
        // tolerance.
        s->wakeAt = time_.preciseTime() + amount;
        break;
    case RoutineWait::RealSeconds:
        s->wakeAt = time_.preciseUnscaledTime() + amount;
        break;
    default:
        break;
    }
    if (wait == RoutineWait::Signal)
        onSignal_.push_back(std::move(s));
    else if (wait == RoutineWait::Fixed || wait == RoutineWait::FixedSeconds)
        fixed_.push_back(std::move(s));
    else if (wait == RoutineWait::EndOfFrame)
        endOfFrame_.push_back(std::move(s));
    else
        frame_.push_back(std::move(s));
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    switch (s.wait) {
    case RoutineWait::Frame:
        return time_.frameCount() > s.yieldFrame;
    // The tolerance absorbs rounding, so a wait of whole frames ends on the frame it should.
    case RoutineWait::Seconds:
        return time_.frameCount() > s.yieldFrame && time_.preciseTime() >= s.wakeAt - kTimeTolerance;
    case RoutineWait::FixedSeconds:
        // With no frame check, this can end in a later fixed step of the same frame.
        return time_.preciseTime() >= s.wakeAt - kTimeTolerance;
    case RoutineWait::RealSeconds:
        return time_.frameCount() > s.yieldFrame && time_.preciseUnscaledTime() >= s.wakeAt - kTimeTolerance;
    case RoutineWait::Until:
        return !s.condition || s.condition();
    case RoutineWait::Handle:
        return !s.awaited || s.awaited->Finished() || s.awaited->OwnerGone();
    default:
        // Fixed and EndOfFrame need no test: the queue being drained is the condition.
        return true;
    }
}

void RoutineScheduler::Drain(std::vector<std::shared_ptr<RoutineState>>& queue) {
    // Routines that wait again during this pass land in the fresh queue for the next one.
    scratch_.clear();
    // scratch_ is shared, so a resumed routine must not begin another drain.
    scratch_.swap(queue);
    for (auto& s : scratch_) {
        if (s->Finished()) continue;
        if (s->OwnerGone()) {
            Stop(Outermost(s));
            continue;
        }
        if (Ready(*s))
            Resume(s);
        else
            queue.push_back(s);
    }
    scratch_.clear();
}

void RoutineScheduler::Wake(const std::shared_ptr<RoutineState>& s) {
    if (s->wait != RoutineWait::Signal) return;
    auto it = std::find(onSignal_.begin(), onSignal_.end(), s);
    if (it == onSignal_.end()) return;
    // Erased before resuming, because the routine may wait on a signal again and change onSignal_.
    onSignal_.erase(it);
    Resume(s);
}

// Drain doesn't visit signal waits, so without this sweep a routine whose owner is gone would stay
// until its signal fired.
void RoutineScheduler::SweepSignalWaits() {
    if (onSignal_.empty()) return;
    auto waiting = std::move(signalSpare_);
    waiting.swap(onSignal_);
    for (auto& s : waiting) {
        if (s->Finished()) continue;
        if (s->OwnerGone())
            Stop(Outermost(s));
        else
            onSignal_.push_back(s);
    }
    // Stopping a caller may have stopped routines that were already kept again.
    std::erase_if(onSignal_, [](const std::shared_ptr<RoutineState>& s) { return s->Finished(); });
    waiting.clear();
    signalSpare_ = std::move(waiting);
}

void RoutineScheduler::RunFrame() {
    SweepSignalWaits();
    Drain(frame_);
}
void RoutineScheduler::RunFixedStep() {
    Drain(fixed_);
}
void RoutineScheduler::RunEndOfFrame() {
    Drain(endOfFrame_);
}

} // namespace engine
