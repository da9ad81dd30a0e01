/*
 * Connects co_await with the scheduler. An await_transform overload wraps the awaited value in an
 * awaiter that carries the routine's state, and its await_suspend then parks that state or starts
 * a child routine. The awaiters copy the state pointer from the promise, so the scheduler has to
 * set it there before the body first runs. A coroutine frame belongs to its Routine until Release
 * hands it to the scheduler.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineMemory.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Signal.h"

namespace engine {

void* Routine::promise_type::operator new(std::size_t size) {
    return BlockRecycler::AllocateCurrent(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    BlockRecycler::Free(p, size);
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Both objects would destroy the same frame if o kept its handle.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started frees its own frame.
    if (handle_) handle_.destroy();
}

void Routine::Awaiter::await_suspend(Handle) noexcept {
    // kind travels as an int because RoutineWait isn't declared where the awaiter is defined.
    self->scheduler->Park(self, static_cast<RoutineWait>(kind), amount, std::move(condition));
}

bool Routine::ChildAwaiter::await_suspend(Handle) noexcept {
    started = self->scheduler->StartChild(self, child);
    child = {};
    // Keep going at once when the child finished without waiting, unless it stopped its caller.
    return self->stopped || (started && !started->Finished());
}

bool Routine::HandleAwaiter::await_ready() const noexcept {
    return !other || other->Finished();
}

void Routine::HandleAwaiter::await_suspend(Handle) noexcept {
    // This reference keeps the other routine's state readable after its frame is gone.
    self->awaited = other;
    self->scheduler->Park(self, RoutineWait::Handle, 0, {});
}

bool Routine::SignalAwaiter::await_ready() const noexcept {
    return signal->Fired();
}

void Routine::SignalAwaiter::await_suspend(Handle) noexcept {
    // The signal holds a weak reference; the one that keeps the state alive sits in the
    // scheduler's queue.
    signal->AddWaiter(self->self);
    self->scheduler->Park(self, RoutineWait::Signal, 0, {});
}

Routine::Awaiter Routine::promise_type::await_transform(NextFrame) noexcept {
    return {state, static_cast<int>(RoutineWait::Frame), 0, {}};
}
Routine::Awaiter Routine::promise_type::await_transform(EndOfFrame) noexcept {
    return {state, static_cast<int>(RoutineWait::EndOfFrame), 0, {}};
}
Routine::Awaiter Routine::promise_type::await_transform(NextFixedStep) noexcept {
    return {state, static_cast<int>(RoutineWait::Fixed), 0, {}};
}
Routine::Awaiter Routine::promise_type::await_transform(WaitSeconds w) noexcept {
    return {state, static_cast<int>(RoutineWait::Seconds), w.seconds, {}};
}
Routine::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) noexcept {
    return {state, static_cast<int>(RoutineWait::RealSeconds), w.seconds, {}};
}
Routine::Awaiter Routine::promise_type::await_transform(WaitUntil w) noexcept {
    return {state, static_cast<int>(RoutineWait::Until), 0, std::move(w.condition)};
}
Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
    // Release empties child, so its destructor leaves the frame alone; an empty child gives a null
    // handle and no wait.
    return {state, child.Release(), nullptr};
}
Routine::HandleAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) noexcept {
    return {state, other.state()};
}
Routine::SignalAwaiter Routine::promise_type::await_transform(Signal& signal) noexcept {
    return {state, &signal};
}

bool RoutineHandle::IsRunning() const {
    return state_ && !state_->Finished() && !state_->OwnerGone();
}

} // namespace engine
