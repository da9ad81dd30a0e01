#pragma once
#include "engine/core/Routine.h"
#include "engine/core/RoutineMemory.h"

#include <memory>
#include <vector>

namespace engine {

class Time;

// What a routine is waiting for.
// FixedSeconds: a wait of scaled seconds begun inside a fixed step, which ends inside a fixed step.
enum class RoutineWait {
    None,
    Frame,
    Seconds,
    FixedSeconds,
    RealSeconds,
    EndOfFrame,
    Fixed,
    Until,
    Child,
    Handle,
    Signal
};

// One running routine: its coroutine frame, its owner, and what it waits for.
struct RoutineState {
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    std::weak_ptr<char> ownerToken;
    bool hasOwner = false;
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0;
    int yieldFrame = 0;
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> child;
    std::shared_ptr<RoutineState> awaited;
    // The routine waiting on this one. Held strongly: nothing else may keep a caller alive
    // while it waits (its handle may have been dropped). Cleared when this one ends.
    std::shared_ptr<RoutineState> parent;
    std::weak_ptr<RoutineState> self;
    // The owning component's list and this routine's entry there. The entry is cleared as soon
    // as the routine ends: a stale one would keep the state's memory from being reused.
    RoutineList* ownerList = nullptr;
    size_t ownerSlot = 0;
    bool running = false;
    bool done = false;
    bool stopped = false;

    bool OwnerGone() const { return hasOwner && ownerToken.expired(); }
    bool Finished() const { return done || stopped; }
};

// Resumes routines at their wake-up points in the frame. One per engine.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine and runs it at once up to its first wait. `ownerToken` (may be empty)
    // ties its life to an object: once the object is gone the routine never resumes.
    RoutineHandle Start(Routine routine, std::weak_ptr<char> ownerToken, bool hasOwner);
    // Stops a routine (and any routine it is waiting on); its frame is freed.
    void Stop(const RoutineHandle& handle);
    void Stop(const std::shared_ptr<RoutineState>& state);

    void RunFrame();
    void RunFixedStep();
    void RunEndOfFrame();
    // Routines waiting in any queue or on a signal.
    size_t WaitingCount() const {
        return frame_.size() + fixed_.size() + endOfFrame_.size() + onSignal_.size();
    }
    // Where routine frames and states (and tween nodes) of this engine live.
    BlockRecycler& memory() { return memory_; }
    // Resumes a routine waiting on a signal that fired, inside this call.
    void Wake(const std::shared_ptr<RoutineState>& state);

    // Used by the awaiters.
    void Park(RoutineState* state, RoutineWait wait, double amount, std::function<bool()> condition);
    std::shared_ptr<RoutineState> StartChild(RoutineState* parent, Routine::Handle child);

  private:
    std::shared_ptr<RoutineState> NewState();
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Release(RoutineState& state);
    static void LeaveOwnerList(RoutineState& state);
    bool Ready(const RoutineState& state) const;
    void Drain(std::vector<std::shared_ptr<RoutineState>>& queue);
    // The outermost caller still waiting on this routine (itself when none).
    static std::shared_ptr<RoutineState> Outermost(const std::shared_ptr<RoutineState>& s);

    // Drops signal waits that were stopped, and stops those whose owner is gone.
    void SweepSignalWaits();

    const Time& time_;
    // First, so it outlives every frame the queues below still hold.
    BlockRecycler memory_;
    std::vector<std::shared_ptr<RoutineState>> frame_, fixed_, endOfFrame_;
    // Routines waiting on a signal: kept here, resumed only by the signal.
    std::vector<std::shared_ptr<RoutineState>> onSignal_;
    std::vector<std::shared_ptr<RoutineState>> scratch_;
    // An emptied list the signal sweep trades with onSignal_, so it allocates nothing.
    std::vector<std::shared_ptr<RoutineState>> signalSpare_;
};

} // namespace engine
