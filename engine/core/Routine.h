#pragma once
#include "engine/core/RoutineMemory.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class RoutineScheduler;
class Signal;
struct RoutineState;
// A component's routines, in the order they were started.
using RoutineList = std::vector<std::weak_ptr<RoutineState>, RecyclingAllocator<std::weak_ptr<RoutineState>>>;

// Resume in the next frame, after the frame's updates.
struct NextFrame {};
// Resume after everything of this frame, drawing included.
struct EndOfFrame {};
// Resume after the next fixed step.
struct NextFixedStep {};
// Resume once this many seconds of scaled time have passed (frozen while the time scale is 0).
struct WaitSeconds {
    float seconds;
};
// Resume once this many seconds of real time have passed.
struct WaitRealSeconds {
    float seconds;
};
// Resume in the first frame where the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

class RoutineHandle;

// A C++20 coroutine the engine resumes across frames. Write a function returning `Routine`
// and `co_await` one of the waits above, another `Routine`, a `RoutineHandle` or a `Signal`.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        RoutineState* self;
        int kind;
        double amount;
        std::function<bool()> condition;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        RoutineState* self;
        Handle child;
        std::shared_ptr<RoutineState> started;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };
    struct SignalAwaiter {
        RoutineState* self;
        Signal* signal;
        bool await_ready() const noexcept;
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };
    struct HandleAwaiter {
        RoutineState* self;
        std::shared_ptr<RoutineState> other;
        bool await_ready() const noexcept;
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from the running engine's recycler: a fight starts many short routines.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        Awaiter await_transform(NextFrame) noexcept;
        Awaiter await_transform(EndOfFrame) noexcept;
        Awaiter await_transform(NextFixedStep) noexcept;
        Awaiter await_transform(WaitSeconds w) noexcept;
        Awaiter await_transform(WaitRealSeconds w) noexcept;
        Awaiter await_transform(WaitUntil w) noexcept;
        ChildAwaiter await_transform(Routine&& child) noexcept;
        HandleAwaiter await_transform(const RoutineHandle& other) noexcept;
        SignalAwaiter await_transform(Signal& signal) noexcept;
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

// The engine's reference to a running routine; pass it to a stop operation.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

} // namespace engine
