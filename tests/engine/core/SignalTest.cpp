/*
 * Checks when routines waiting on a signal resume and when they are dropped. Each routine writes a
 * note before and after its wait, so the list of notes gives the exact order of events. A routine
 * belongs to the component that started it, and the engine's count of waiting routines shows
 * whether any is still held.
 */
#include "engine/core/Signal.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

// The name is taken by value because the routine's frame keeps its own copy across the wait; a
// reference to the caller's temporary would dangle.
Routine WaitThenNote(Signal* signal, std::vector<std::string>* notes, std::string name) {
    notes->push_back(name + " waits");
    co_await *signal;
    notes->push_back(name + " goes on");
}

Routine Parent(Signal* signal, std::vector<std::string>* notes) {
    co_await WaitThenNote(signal, notes, "child");
    notes->push_back("parent goes on");
}

// Members are built in the order declared: the engine must exist before the object, and the object
// before its component.
struct World {
    Engine e;
    GameObject* go = &e.CreateGameObject("host");
    Host* host = &go->AddComponent<Host>();
    std::vector<std::string> notes;
};

} // namespace

TEST(Signal, WaitersGoOnInsideFireInTheOrderTheyBeganToWait) {
    World w;
    Signal signal;
    w.host->StartRoutine(WaitThenNote(&signal, &w.notes, "a"));
    w.host->StartRoutine(Parent(&signal, &w.notes));
    w.e.RunFrames(3);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"a waits", "child waits"}))
        << "frames alone do not wake them";
    signal.Fire();
    // The nested routine finishes and its parent continues within the same Fire call, with no
    // frame run between.
    EXPECT_EQ(w.notes, (std::vector<std::string>{"a waits", "child waits", "a goes on", "child goes on",
                                                 "parent goes on"}));
    EXPECT_EQ(w.e.routines().WaitingCount(), 0u);
    signal.Fire(); // a second fire finds nobody
    EXPECT_EQ(w.notes.size(), 5u);
}

TEST(Signal, AnAlreadyFiredSignalIsNoWait) {
    World w;
    Signal signal;
    signal.Fire();
    auto h = w.host->StartRoutine(WaitThenNote(&signal, &w.notes, "late"));
    // No frame has run, so StartRoutine itself ran the body through to its end.
    EXPECT_EQ(w.notes, (std::vector<std::string>{"late waits", "late goes on"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Signal, ARoutineWhoseOwnerWentOrThatWasStoppedNeverGoesOn) {
    enum class End { Destroyed, Deactivated, Stopped };
    for (End end : {End::Destroyed, End::Deactivated, End::Stopped}) {
        SCOPED_TRACE(static_cast<int>(end));
        World w;
        Signal signal;
        auto h = w.host->StartRoutine(Parent(&signal, &w.notes));
        if (end == End::Destroyed) w.e.DestroyImmediate(*w.go);
        if (end == End::Deactivated) w.go->SetActive(false);
        if (end == End::Stopped) w.host->StopRoutine(h);
        signal.Fire();
        w.e.RunFrames(2);
        // The parent waits on the child, so dropping the pair leaves neither "child goes on" nor
        // "parent goes on".
        EXPECT_EQ(w.notes, (std::vector<std::string>{"child waits"}));
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(w.e.routines().WaitingCount(), 0u);
    }
}

TEST(Signal, AWaiterOfAGoneOwnerIsFreedEvenIfTheSignalNeverFires) {
    World w;
    auto signal = std::make_unique<Signal>();
    w.host->StartRoutine(WaitThenNote(signal.get(), &w.notes, "a"));
    signal.reset(); // the signal goes first: the routine only waits on
    w.e.RunFrames(2);
    // Losing the signal does not end the wait; the routine is held until its owner goes.
    EXPECT_EQ(w.e.routines().WaitingCount(), 1u);
    w.e.DestroyImmediate(*w.go);
    w.e.RunFrames(1);
    EXPECT_EQ(w.e.routines().WaitingCount(), 0u);
    EXPECT_EQ(w.notes, (std::vector<std::string>{"a waits"}));
}
