/*
 * Steps an engine by hand and checks in which frame, and where within it, a routine resumes, how
 * routines wait on each other, and what ends them. A routine runs up to its first wait inside
 * StartRoutine; after that it goes on as the engine steps. Routines report through raw pointers to
 * a Trace, a journal or a counter, so those targets must stay alive for as long as the routine can
 * still run or be freed. The later tests cover the ways a routine can end early: by handle,
 * through its owner, by an exception, or from within itself.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {
    // Null means nothing is recorded; only the test that compares the order of calls within a
    // frame sets it.
    std::vector<std::string>* journal = nullptr;
    void Update() override {
        if (journal) journal->push_back("Update");
    }
    void LateUpdate() override {
        if (journal) journal->push_back("LateUpdate");
    }
};

// Notes the frame at which a routine passed each point.
struct Trace {
    std::vector<int> frames;
    std::vector<std::string> marks;
    bool finished = false;
};

int Frame(Engine& e) {
    return e.time().frameCount();
}

// Records the frame before and after a single wait, so frames[0] is where the routine started and
// frames[1] where it resumed. The second entry is missing while the wait lasts, so check the size
// or finished before reading it. The amount matters only to kinds 1 and 2.
Routine AfterEachWait(Engine* e, Trace* t, int kind, float amount) {
    t->frames.push_back(Frame(*e));
    switch (kind) {
    case 0:
        co_await NextFrame{};
        break;
    case 1:
        co_await WaitSeconds{amount};
        break;
    case 2:
        co_await WaitRealSeconds{amount};
        break;
    case 3:
        co_await NextFixedStep{};
        break;
    case 4:
        co_await EndOfFrame{};
        break;
    }
    t->frames.push_back(Frame(*e));
    t->finished = true;
}

struct Fixture {
    Engine e;
    GameObject* go;
    Host* host;
    Fixture() {
        go = &e.CreateGameObject("host");
        host = &go->AddComponent<Host>();
    }
};

} // namespace

TEST(Routine, SecondWaitsEndOnTheExactFrameOfTheHeadlessClock) {
    // Frame f ends at f/30 s. A wait of s seconds started at frame k resumes in the first frame
    // whose clock has reached k/30 + s.
    struct Case {
        int startFrame;
        float seconds;
        int resumeFrame;
    };
    // At 30 frames per second, 0.05 s from frame 3 ends at 4.5 frames and so resumes in frame 5,
    // the first whose clock has reached it. A wait of zero still takes a frame: from frame 2 it
    // resumes in frame 3.
    for (Case c :
         {Case{0, 0.1f, 3}, Case{1, 0.1f, 4}, Case{7, 0.2f, 13}, Case{4, 0.5f, 19}, Case{29, 1.0f, 59},
          Case{3, 0.05f, 5}, Case{2, 0.0f, 3}, Case{10, 1.3f, 49}, Case{61, 0.7f, 82}}) {
        // Scaled and real waits must agree here because the time scale is left at its default.
        for (int kind : {1, 2}) {
            SCOPED_TRACE(testing::Message() << (kind == 1 ? "scaled" : "real") << " from frame "
                                            << c.startFrame << " for " << c.seconds);
            Fixture f;
            f.e.RunFrames(c.startFrame);
            Trace t;
            f.host->StartRoutine(AfterEachWait(&f.e, &t, kind, c.seconds));
            // Running two frames past the expected one makes a slightly late resume show up as a
            // wrong frame number rather than as a missing entry.
            f.e.RunFrames(c.resumeFrame - c.startFrame + 2);
            ASSERT_EQ(t.frames.size(), 2u);
            EXPECT_EQ(t.frames[1], c.resumeFrame);
        }
    }
}

TEST(Routine, EveryWaitResumesAtItsPlaceInTheFrame) {
    Fixture f;
    std::vector<std::string> j;
    f.host->journal = &j;
    // The routine is a static function, not a capturing lambda: parameters are copied into the
    // coroutine's frame, while captures would stay in the lambda object and could be gone by the
    // time it resumes.
    struct Marker {
        static Routine Run(std::vector<std::string>* j) {
            co_await NextFrame{};
            j->push_back("next frame");
            co_await EndOfFrame{};
            j->push_back("end of frame");
            co_await NextFixedStep{};
            j->push_back("fixed step");
        }
    };
    f.e.Step();
    f.host->StartRoutine(Marker::Run(&j));
    // Drops what the first Step wrote. Starting the routine adds nothing, since it waits before
    // its first entry.
    j.clear();
    f.e.Step();
    // After Update and before LateUpdate; end of frame comes after LateUpdate.
    EXPECT_EQ(j, (std::vector<std::string>{"Update", "next frame", "LateUpdate", "end of frame"}));
    j.clear();
    f.e.Step();
    // The routine asked for a fixed step at the end of the previous frame, so it gets the one that
    // runs before Update in this frame.
    EXPECT_EQ(j, (std::vector<std::string>{"fixed step", "Update", "LateUpdate"}));
}

TEST(Routine, ScaledWaitsAndFixedStepsFreezeAtTimeScaleZeroRealWaitsDoNot) {
    Fixture f;
    f.e.time().set_timeScale(0);
    Trace scaled, real, fixed, frame;
    f.host->StartRoutine(AfterEachWait(&f.e, &scaled, 1, 0.1f));
    f.host->StartRoutine(AfterEachWait(&f.e, &real, 2, 0.1f));
    f.host->StartRoutine(AfterEachWait(&f.e, &fixed, 3, 0));
    f.host->StartRoutine(AfterEachWait(&f.e, &frame, 0, 0));
    f.e.RunFrames(30);
    EXPECT_FALSE(scaled.finished);
    EXPECT_FALSE(fixed.finished);
    EXPECT_TRUE(real.finished);
    EXPECT_TRUE(frame.finished);
    // Frames keep counting at time scale zero, and 0.1 s of real time is three of them.
    EXPECT_EQ(real.frames[1], 3);
    f.e.time().set_timeScale(1);
    // The scaled clock stood still for the 30 frames, so the whole 0.1 s is still to come: exactly
    // three frames.
    f.e.RunFrames(3);
    EXPECT_TRUE(scaled.finished);
    EXPECT_TRUE(fixed.finished);
}

TEST(Routine, WaitUntilResumesInTheFrameTheConditionHolds) {
    Fixture f;
    int counter = 0;
    Trace t;
    struct R {
        static Routine Run(Engine* e, int* counter, Trace* t) {
            co_await WaitUntil{[counter] { return *counter >= 3; }};
            t->frames.push_back(e->time().frameCount());
        }
    };
    f.host->StartRoutine(R::Run(&f.e, &counter, &t));
    // The counter rises before each Step, so it reads 3 during frame 3 and the routine must resume
    // in that very frame. The extra rounds show that it resumes only once.
    for (int i = 0; i < 6; ++i) {
        ++counter;
        f.e.Step();
    }
    EXPECT_EQ(t.frames, (std::vector<int>{3}));
}

TEST(Routine, NestedRoutinesRunToTheEndBeforeTheCallerGoesOn) {
    Fixture f;
    Trace t;
    struct R {
        static Routine Child(Engine* e, Trace* t, int waits) {
            t->marks.push_back("child in");
            for (int i = 0; i < waits; ++i)
                co_await NextFrame{};
            t->marks.push_back("child out " + std::to_string(e->time().frameCount()));
        }
        static Routine Parent(Engine* e, Trace* t) {
            co_await Child(e, t, 2);
            t->marks.push_back("after waiting child " + std::to_string(e->time().frameCount()));
            co_await Child(e, t, 0); // finishes without waiting: the caller goes straight on
            t->marks.push_back("after instant child " + std::to_string(e->time().frameCount()));
            co_await Child(e, t, 1);
            t->marks.push_back("done " + std::to_string(e->time().frameCount()));
        }
    };
    f.host->StartRoutine(R::Parent(&f.e, &t));
    f.e.RunFrames(5);
    // A child starts at once when awaited, and its caller goes on in the frame the child ends. The
    // first child starts in frame 0 and waits twice, ending in 2; the instant one begins and ends
    // in 2; the last waits once from 2 and ends in 3.
    EXPECT_EQ(t.marks, (std::vector<std::string>{"child in", "child out 2", "after waiting child 2",
                                                 "child in", "child out 2", "after instant child 2",
                                                 "child in", "child out 3", "done 3"}));
}

TEST(Routine, WaitingOnAHandleResumesWhenThatRoutineEndsOrIsStopped) {
    for (bool stopIt : {false, true}) {
        SCOPED_TRACE(stopIt ? "stopped" : "finished");
        Fixture f;
        Trace worker, waiter;
        auto h = f.host->StartRoutine(AfterEachWait(&f.e, &worker, 1, 0.2f)); // ends at frame 6
        struct R {
            static Routine Wait(Engine* e, RoutineHandle h, Trace* t) {
                co_await h;
                t->frames.push_back(e->time().frameCount());
            }
        };
        f.host->StartRoutine(R::Wait(&f.e, h, &waiter));
        f.e.RunFrames(2);
        if (stopIt) f.host->StopRoutine(h);
        f.e.RunFrames(8);
        ASSERT_EQ(waiter.frames.size(), 1u);
        // The stop comes between frames 2 and 3. The waiter is not resumed inside StopRoutine,
        // which would record 2, but in the next frame. Left alone, the worker ends after 0.2 s,
        // which is frame 6.
        EXPECT_EQ(waiter.frames[0], stopIt ? 3 : 6);
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST(Routine, WaitingOnAFinishedOrEmptyHandleGoesStraightOn) {
    Fixture f;
    Trace t;
    struct R {
        static Routine Nothing() { co_return; }
        static Routine Wait(RoutineHandle h, Trace* t) {
            co_await h;
            t->finished = true;
        }
    };
    auto done = f.host->StartRoutine(R::Nothing());
    EXPECT_FALSE(done.IsRunning());
    f.host->StartRoutine(R::Wait(done, &t));
    // The engine has not stepped in this test, so the routine can only have got here within
    // StartRoutine.
    EXPECT_TRUE(t.finished);
    Trace t2;
    f.host->StartRoutine(R::Wait(RoutineHandle{}, &t2));
    EXPECT_TRUE(t2.finished);
}

TEST(Routine, StoppingEndsARoutineAndTheRoutineItWaitsOn) {
    Fixture f;
    Trace outer, inner;
    struct R {
        static Routine Inner(Trace* t) {
            for (;;) {
                t->marks.push_back("inner");
                co_await NextFrame{};
            }
        }
        static Routine Outer(Trace* outer, Trace* inner) {
            co_await Inner(inner);
            outer->finished = true;
        }
    };
    auto h = f.host->StartRoutine(R::Outer(&outer, &inner));
    f.e.RunFrames(2);
    // One mark from the start itself and one from each of the two frames.
    EXPECT_EQ(inner.marks.size(), 3u);
    // The handle names the outer routine, yet the inner one, which is the one actually waiting,
    // must stop as well.
    f.host->StopRoutine(h);
    f.e.RunFrames(3);
    EXPECT_EQ(inner.marks.size(), 3u);
    EXPECT_FALSE(outer.finished);
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, StopAllRoutinesLeavesOtherComponentsRoutinesAlone) {
    Fixture f;
    // Both components sit on the same object, so this shows that StopAllRoutines works per
    // component and not per object.
    auto& other = f.go->AddComponent<Host>();
    Trace a, b;
    auto ha = f.host->StartRoutine(AfterEachWait(&f.e, &a, 1, 10));
    auto hb = other.StartRoutine(AfterEachWait(&f.e, &b, 1, 10));
    f.host->StopAllRoutines();
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_TRUE(hb.IsRunning());
}

namespace {
struct SelfStopper : Component {
    // Set by the test after StartRoutine returns. That is early enough, because Run waits a frame
    // before it first reads the handle.
    RoutineHandle handle;
    int ticks = 0;
    bool pastStop = false;
    Routine Run() {
        for (;;) {
            co_await NextFrame{};
            if (++ticks == 2) {
                StopRoutine(handle);
                pastStop = true; // code up to the next wait still runs
                // The stop takes effect at this wait. The routine does not come back from it, so
                // pastStop stays true and ticks stays at 2.
                co_await NextFrame{};
                pastStop = false;
            }
        }
    }
};
struct SelfDeactivator : Component {
    int ticks = 0;
    bool resumedAfter = false;
    Routine Run() {
        co_await NextFrame{};
        ++ticks;
        // Deactivating the owner stops its routines, this one included, while it is still running;
        // it then ends at the next wait.
        gameObject().SetActive(false);
        co_await NextFrame{};
        resumedAfter = true;
    }
};
struct SelfDestroyer : Component {
    bool resumedAfter = false;
    Routine Run(bool immediate) {
        co_await NextFrame{};
        if (immediate)
            engine().DestroyImmediate(gameObject());
        else
            engine().Destroy(gameObject());
        // After an immediate destruction this component no longer exists, so nothing between that
        // call and this wait may touch a member.
        co_await NextFrame{};
        resumedAfter = true;
    }
};
} // namespace

TEST(Routine, ARoutineCanStopItself) {
    Engine e;
    auto& s = e.CreateGameObject("s").AddComponent<SelfStopper>();
    s.handle = s.StartRoutine(s.Run());
    e.RunFrames(5);
    EXPECT_EQ(s.ticks, 2);
    EXPECT_TRUE(s.pastStop);
    EXPECT_FALSE(s.handle.IsRunning());
}

TEST(Routine, ARoutineCanDeactivateOrDestroyItsOwnOwner) {
    {
        Engine e;
        auto& go = e.CreateGameObject("s");
        auto& s = go.AddComponent<SelfDeactivator>();
        auto h = s.StartRoutine(s.Run());
        e.RunFrames(4);
        EXPECT_EQ(s.ticks, 1);
        EXPECT_FALSE(s.resumedAfter);
        EXPECT_FALSE(h.IsRunning());
        // Activating the object again must not revive a routine that its deactivation stopped.
        go.SetActive(true);
        e.RunFrames(2);
        EXPECT_FALSE(s.resumedAfter);
    }
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        Engine e;
        auto& go = e.CreateGameObject("s");
        auto& s = go.AddComponent<SelfDestroyer>();
        auto h = s.StartRoutine(s.Run(immediate));
        Ref<GameObject> r(go);
        e.RunFrames(4);
        // The component is gone by now, so its resumedAfter cannot be read. The outcome is judged
        // from the reference, the handle and the number of routines still waiting.
        EXPECT_FALSE(r);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(e.routines().WaitingCount(), 0u);
    }
}

TEST(Routine, PersistentRoutinesOutliveTheObjectThatStartedThem) {
    Fixture f;
    Trace t;
    // Started on the engine's routines instead of through a component, so it has no tie to the
    // host object and survives its destruction.
    auto h = f.e.routines().Start(AfterEachWait(&f.e, &t, 1, 0.2f), {}, false);
    f.e.DestroyImmediate(*f.go);
    f.e.RunFrames(8);
    EXPECT_TRUE(t.finished);
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, AnErrorInsideARoutineIsLoggedAndEndsIt) {
    Fixture f;
    LogCapture log;
    struct R {
        static Routine Throws() {
            co_await NextFrame{};
            throw std::runtime_error("boom");
        }
    };
    auto h = f.host->StartRoutine(R::Throws());
    // The exception is thrown while the engine steps. It must end up in the log and not escape
    // from RunFrames, which would fail the test.
    f.e.RunFrames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

namespace {
// Counts how many routine frames holding one of these were freed.
struct FrameGuard {
    int* freed;
    explicit FrameGuard(int* f) : freed(f) {}
    FrameGuard(const FrameGuard&) = delete;
    ~FrameGuard() { ++*freed; }
};

Routine Forever() {
    for (;;)
        co_await NextFrame{};
}

Routine CallerOfForever(int* freed, bool* after) {
    // Must come before the wait, so that the guard already exists when the suspended frame is
    // freed.
    FrameGuard guard(freed);
    co_await Forever();
    *after = true;
}
} // namespace

TEST(Routine, ACallerWaitingOnANestedRoutineIsFreedWithItsOwner) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how == 0 ? "destroyed" : how == 1 ? "deactivated" : "engine torn down");
        // Declared outside the engine's scope because tearing the engine down frees the frame, and
        // the guard then writes to this counter.
        int freed = 0;
        bool after = false;
        {
            Engine e;
            auto& go = e.CreateGameObject("host");
            auto& host = go.AddComponent<Host>();
            host.StartRoutine(CallerOfForever(&freed, &after)); // handle dropped on purpose
            e.RunFrames(2);
            EXPECT_EQ(freed, 0);
            if (how == 0) e.Destroy(go);
            if (how == 1) go.SetActive(false);
            // With the engine still alive, the frame must be freed within two frames and not only
            // at teardown. The third case skips this, as there the teardown itself is what frees
            // it.
            if (how < 2) {
                e.RunFrames(2);
                EXPECT_EQ(freed, 1);
            }
        }
        // Exactly one in each case: zero would mean a leaked frame, two a frame freed twice.
        EXPECT_EQ(freed, 1);
        EXPECT_FALSE(after);
    }
}

TEST(Routine, ANestedRoutineThatStopsItsCallerEndsBoth) {
    Fixture f;
    struct R {
        // Stops the routine that is waiting on it, either at once, while the caller is still in
        // the middle of its co_await, or after a frame. The child then runs on to its next wait,
        // so the guard is made after the stop and counts when the frame goes.
        static Routine Child(RoutineHandle* caller, Component* host, bool wait, int* freed) {
            if (wait) co_await NextFrame{};
            host->StopRoutine(*caller);
            FrameGuard guard(freed);
            co_await NextFrame{};
            // Would raise the count to 2 together with the guard, so a child that wrongly resumed
            // shows in the final check.
            ++*freed; // never reached
        }
        static Routine Caller(RoutineHandle* self, Component* host, bool wait, bool* after, int* freed) {
            co_await Child(self, host, wait, freed);
            *after = true;
        }
    };
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "after a frame" : "at once");
        RoutineHandle h;
        bool after = false;
        int freed = 0;
        // The first step runs inside StartRoutine, before the handle is stored: start it a frame later.
        struct Starter {
            static Routine Run(RoutineHandle* h, Component* host, bool wait, bool* after, int* freed) {
                co_await NextFrame{};
                co_await R::Caller(h, host, wait, after, freed);
            }
        };
        // The handle belongs to the Starter, the outermost of three nested routines. Stopping it
        // from the innermost one must end the whole chain, so neither Caller nor Child goes on.
        h = f.host->StartRoutine(Starter::Run(&h, f.host, wait, &after, &freed));
        f.e.RunFrames(4);
        EXPECT_FALSE(after);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(freed, 1);
    }
}
