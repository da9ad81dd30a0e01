#include "engine/core/RoutineMemory.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

// A routine that notes each step it passes, with a local that must start fresh on every run.
Routine Steps(std::vector<std::string>* seen, int waits) {
    int passed = 0;
    seen->push_back("start");
    for (int i = 0; i < waits; ++i) {
        co_await NextFrame{};
        ++passed;
        seen->push_back("step " + std::to_string(passed));
    }
    seen->push_back("end");
}

Routine WaitLong(bool* ended) {
    co_await WaitSeconds{100};
    *ended = true;
}

Routine WaitForever(int* resumed) {
    for (;;) {
        co_await NextFrame{};
        ++*resumed;
    }
}

struct World {
    Engine e;
    Host& host = e.CreateGameObject("host").AddComponent<Host>();
    BlockRecycler::Stats stats() { return e.routines().memory().stats(); }
};

} // namespace

TEST(BlockRecycler, AFreedBlockServesTheNextRequestOfItsSize) {
    struct Case {
        std::size_t first, second;
        bool reused;
    };
    for (Case c :
         {Case{40, 40, true}, Case{33, 48, true}, Case{48, 49, false}, Case{100, 20, false}, Case{0, 1, true},
          Case{BlockRecycler::kLargestBlock + 1, BlockRecycler::kLargestBlock + 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        BlockRecycler r;
        void* a = r.Allocate(c.first);
        r.Return(a, c.first);
        void* b = r.Allocate(c.second);
        EXPECT_EQ(r.stats().reused, c.reused ? 1u : 0u);
        if (c.reused) {
            EXPECT_EQ(b, a);
        }
        r.Return(b, c.second);
    }
}

TEST(BlockRecycler, BlocksHoldTheirBytesAndStayApart) {
    BlockRecycler r;
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < 50; ++i) {
        auto* p = static_cast<unsigned char*>(r.Allocate(i * 13));
        for (std::size_t k = 0; k < i * 13; ++k)
            p[k] = static_cast<unsigned char>(i);
        blocks.push_back(p);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::size_t k = 0; k < i * 13; ++k)
            ASSERT_EQ(blocks[i][k], static_cast<unsigned char>(i)) << "block " << i;
    EXPECT_EQ(r.stats().live, 50u);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        r.Return(blocks[i], i * 13);
    EXPECT_EQ(r.stats().live, 0u);
}

TEST(BlockRecycler, KeepsNoMoreSpareMemoryThanItsBound) {
    BlockRecycler r;
    std::vector<void*> blocks;
    const std::size_t n = 2 * BlockRecycler::kSpareBytes / 1024;
    for (std::size_t i = 0; i < n; ++i)
        blocks.push_back(r.Allocate(1024));
    for (void* p : blocks)
        r.Return(p, 1024);
    EXPECT_LE(r.stats().spareBytes, BlockRecycler::kSpareBytes);
    EXPECT_GE(r.stats().spareBytes, BlockRecycler::kSpareBytes - 1024);
}

TEST(BlockRecycler, ABlockOutlivingItsRecyclerGoesBackToAnotherOrToTheSystem) {
    // Under the sanitizers a wrong free or a leak fails here.
    void* toSystem = nullptr;
    void* toOther = nullptr;
    {
        BlockRecycler r;
        toSystem = r.Allocate(48);
        toOther = r.Allocate(48);
        r.Return(r.Allocate(48), 48);
    }
    BlockRecycler::Free(toSystem, 48); // no engine runs here
    BlockRecycler other;
    other.Return(toOther, 48);
    EXPECT_EQ(other.Allocate(40), toOther);
    other.Return(toOther, 40);
}

TEST(RoutineMemory, ARoutineRunAgainReusesItsFrameAndStartsFromTheBeginning) {
    World w;
    std::vector<std::string> seen;
    w.e.routines().Start(Steps(&seen, 2), {}, false);
    w.e.RunFrames(3);
    ASSERT_EQ(seen, (std::vector<std::string>{"start", "step 1", "step 2", "end"}));
    const auto before = w.stats();

    seen.clear();
    w.e.routines().Start(Steps(&seen, 2), {}, false);
    w.e.RunFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "step 1", "step 2", "end"}));
    EXPECT_EQ(w.stats().fromSystem, before.fromSystem);
    EXPECT_GT(w.stats().reused, before.reused);
}

TEST(RoutineMemory, AComponentStartingRoutineAfterRoutineSoonAllocatesNothing) {
    // The first round takes fresh memory; from then on every start reuses what an ended one
    // gave back, also across a deactivation, which stops them all. (A stopped routine's state
    // leaves its queue on the queue's next pass, so the round ends with a frame.)
    World w;
    std::vector<std::string> seen;
    auto round = [&] {
        for (int i = 0; i < 40; ++i) {
            w.host.StartRoutine(Steps(&seen, 1));
            w.e.Step();
        }
        w.host.StartRoutine(Steps(&seen, 3));
        w.host.gameObject().SetActive(false);
        w.host.gameObject().SetActive(true);
        w.e.Step();
    };
    round();
    const auto before = w.stats();
    seen.clear();
    round();
    EXPECT_EQ(w.stats().fromSystem, before.fromSystem);
    EXPECT_EQ(seen.size(), 40u * 3u + 1u);
}

TEST(RoutineMemory, AnEndedRoutineGivesItsMemoryBackAtOnceAndTheNextStartTakesIt) {
    World w;
    std::vector<std::string> seen;
    // A routine that keeps running gives the component its list.
    int resumed = 0;
    w.host.StartRoutine(WaitForever(&resumed));
    w.e.RunFrames(2);
    const auto idle = w.stats().live;
    w.host.StartRoutine(Steps(&seen, 1));
    EXPECT_GT(w.stats().live, idle);
    w.e.RunFrames(2);
    ASSERT_EQ(seen.back(), "end");
    // Nothing of it is held any more, though the component never started another.
    EXPECT_EQ(w.stats().live, idle);

    const auto before = w.stats();
    seen.clear();
    w.host.StartRoutine(Steps(&seen, 2));
    w.e.RunFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "step 1", "step 2", "end"}));
    EXPECT_EQ(w.stats().fromSystem, before.fromSystem);
}

TEST(RoutineMemory, ShortRoutinesEndingAmongLongOnesLeaveOnlyTheLongOnesHeld) {
    // Enough starts that the component's list is compacted several times while long routines
    // keep running and others end in between; every entry must still name its own routine.
    struct Case {
        const char* name;
        int longOnes;
        int shortOnes;
        int stopEvery; // every n-th long one is stopped by its handle before the end
    };
    for (const Case c :
         {Case{"few", 3, 5, 2}, Case{"compacted", 20, 60, 3}, Case{"all stopped", 12, 40, 1}}) {
        SCOPED_TRACE(c.name);
        World w;
        int resumed = 0;
        std::vector<std::string> seen;
        w.host.StartRoutine(Steps(&seen, 1)); // gives the component its list
        w.e.RunFrames(2);
        const auto idle = w.stats().live;
        std::vector<RoutineHandle> longOnes;
        size_t perRoutine = 0;
        for (int i = 0; i < c.longOnes + c.shortOnes; ++i) {
            if (i % 4 == 0 && static_cast<int>(longOnes.size()) < c.longOnes) {
                const auto was = w.stats().live;
                longOnes.push_back(w.host.StartRoutine(WaitForever(&resumed)));
                perRoutine = w.stats().live - was;
            } else {
                w.host.StartRoutine(Steps(&seen, 1 + i % 3));
            }
            w.e.Step();
        }
        while (static_cast<int>(longOnes.size()) < c.longOnes)
            longOnes.push_back(w.host.StartRoutine(WaitForever(&resumed)));
        int kept = 0;
        for (size_t i = 0; i < longOnes.size(); ++i) {
            if (i % static_cast<size_t>(c.stopEvery) == 0) {
                w.host.StopRoutine(longOnes[i]);
                EXPECT_FALSE(longOnes[i].IsRunning());
                longOnes[i] = {};
            } else
                ++kept;
        }
        w.e.RunFrames(4);
        ASSERT_GT(perRoutine, 0u);
        // The short ones have all ended and are forgotten; the long ones kept still hold theirs.
        EXPECT_EQ(w.stats().live, idle + static_cast<size_t>(kept) * perRoutine);

        // Stopping them all reaches every one still running, wherever its entry went.
        w.host.StopAllRoutines();
        const int resumedThen = resumed;
        w.e.RunFrames(3);
        EXPECT_EQ(resumed, resumedThen);
        for (auto& h : longOnes) {
            EXPECT_FALSE(h.IsRunning());
            h = {};
        }
        EXPECT_EQ(w.stats().live, idle);
    }
}

namespace {
// Stops every routine of its host, itself included, then starts a fresh one in its place.
Routine Replace(Host* host, std::vector<std::string>* seen) {
    co_await NextFrame{};
    host->StopAllRoutines();
    seen->push_back("replaced");
    host->StartRoutine(Steps(seen, 1000));
}
} // namespace

TEST(RoutineMemory, ARoutineThatStopsItselfAndStartsAnotherLeavesTheNewOneStoppable) {
    // The stopped routine lets go of its entry only once it has suspended, and by then the new
    // one has taken the same place in the list: the new one must keep it.
    World w;
    std::vector<std::string> seen;
    w.host.StartRoutine(Replace(&w.host, &seen));
    w.e.RunFrames(3);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "replaced");
    EXPECT_EQ(seen[1], "start");
    w.host.StopAllRoutines();
    w.e.RunFrames(3);
    EXPECT_EQ(seen.size(), 4u) << "stopped with the rest";
}

TEST(RoutineMemory, ARoutineWaitingWhenItsOwnerGoesGivesItsFrameBack) {
    World w;
    auto& other = w.e.CreateGameObject("other").AddComponent<Host>();
    std::vector<std::string> first;
    other.StartRoutine(Steps(&first, 1000));
    w.e.RunFrames(3);
    const auto waiting = w.stats().live;
    w.e.Destroy(other.gameObject());
    w.e.RunFrames(2);
    const size_t stoppedAt = first.size();
    w.e.RunFrames(3);
    EXPECT_EQ(first.size(), stoppedAt);
    EXPECT_LT(w.stats().live, waiting);

    // The freed frame serves the next routine, which runs from its start.
    const auto before = w.stats();
    std::vector<std::string> seen;
    w.e.routines().Start(Steps(&seen, 1), {}, false);
    w.e.RunFrames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "step 1", "end"}));
    EXPECT_EQ(w.stats().fromSystem, before.fromSystem);
}

TEST(RoutineMemory, AComponentMadeWhileAnotherEngineWasCurrentStillStartsRoutinesAfterItGoes) {
    // Under the sanitizers, a list that kept the other engine's memory would be caught here.
    Engine e;
    auto other = std::make_unique<Engine>();
    Host& host = e.CreateGameObject("host").AddComponent<Host>();
    other.reset();
    e.MakeCurrent();
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i)
        host.StartRoutine(Steps(&seen, 2));
    e.RunFrames(3);
    EXPECT_EQ(seen.size(), 20u * 4u);
}

TEST(RoutineMemory, RoutinesAndTweensStillWaitingWhenTheEngineGoesAreFreed) {
    // Under the sanitizers a frame freed twice, or left behind, fails here.
    bool ended = false;
    Routine unstarted;
    {
        World w;
        w.host.StartRoutine(WaitLong(&ended));
        Tween::Move(w.host.transform(), {5, 0, 0}, 100);
        unstarted = WaitLong(&ended);
        w.e.Step();
    }
    EXPECT_FALSE(ended);
}

TEST(RoutineMemory, ASecondTweenSequenceReusesTheFirstOnesNodesAndStillPlays) {
    World w;
    Transform& t = w.host.transform();
    auto squash = [&] {
        Sequence s = Tween::NewSequence();
        s.Append(Tween::Scale(t, {0.5f, 1.5f, 1}, 0.1f));
        s.Append(Tween::Scale(t, {1, 1, 1}, 0.1f));
        return s;
    };
    squash();
    w.e.RunFrames(10);
    const auto before = w.stats();

    Sequence again = squash();
    w.e.RunFrames(4);
    // Halfway, the body is squashed; at the end it is back.
    EXPECT_LT(t.localScale().x, 0.9f);
    EXPECT_GT(t.localScale().y, 1.1f);
    w.e.RunFrames(6);
    EXPECT_FALSE(again.IsActive());
    EXPECT_FLOAT_EQ(t.localScale().x, 1);
    EXPECT_FLOAT_EQ(t.localScale().y, 1);
    EXPECT_EQ(w.stats().fromSystem, before.fromSystem);
    EXPECT_GT(w.stats().reused, before.reused);
}

TEST(RoutineMemory, AnObjectMadeWhereADestroyedOneWasIsNewToEveryReference) {
    World w;
    auto make = [&] {
        auto& go = w.e.CreateGameObject("shot");
        go.AddComponent<Host>();
        w.e.CreateGameObject("shaft", &go.transform());
        return &go;
    };
    GameObject* first = make();
    Ref<GameObject> old(first);
    Ref<Host> oldHost(first->GetComponent<Host>());
    w.e.Destroy(*first);
    w.e.Step();

    GameObject* second = make();
    // The same memory, yet what pointed at the old object reads it as gone.
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldHost);
    EXPECT_TRUE(Ref<GameObject>(second));
    EXPECT_NE(second->GetComponent<Host>(), nullptr);
    ASSERT_EQ(second->transform().childCount(), 1);
    EXPECT_EQ(second->transform().GetChild(0)->gameObject().name(), "shaft");

    // Once nothing remembers the old ones, making the same again takes nothing new.
    old.reset();
    oldHost.reset();
    w.e.Destroy(*second);
    w.e.Step();
    const auto before = w.stats();
    make();
    EXPECT_EQ(w.stats().fromSystem, before.fromSystem);
    EXPECT_GT(w.stats().reused, before.reused);
}
