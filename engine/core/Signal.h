#pragma once
#include <memory>
#include <vector>

namespace engine {

struct RoutineState;

// A one-shot event routines can `co_await`. Fire() resumes every waiting routine at once,
// inside the call, in the order they began to wait, so a routine waiting on a callback (a
// popup closing, a queue handing over) goes on exactly where the callback would have run.
// Awaiting a signal that has already fired goes on without a pause. A waiting routine whose
// owner is gone is stopped, never resumed.
class Signal {
  public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void Fire();
    bool Fired() const { return fired_; }

    // Used by the awaiter.
    void AddWaiter(std::weak_ptr<RoutineState> waiter) { waiters_.push_back(std::move(waiter)); }

  private:
    bool fired_ = false;
    std::vector<std::weak_ptr<RoutineState>> waiters_;
};

} // namespace engine
