/*
 * Plays sequences on a headless engine and checks at which frame each item starts, ends or calls
 * back. A frame lasts 1/30 s, so 0.1 s is three frames, and the expected logs are written as a
 * name and a frame number. Items are added before the first frame runs; from then on the engine's
 * steps drive the sequence, which in turn drives its tweens. Other tests cover loops, early
 * endings, refused items and nesting.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {
struct World {
    // The engine has to be declared first, since the two object references below are initialised
    // from it.
    Engine e;
    GameObject& a = e.CreateGameObject("a");
    GameObject& b = e.CreateGameObject("b");
    std::vector<std::string> log;
    // Notes "<name>@<frame>" when called.
    std::function<void()> Note(std::string name) {
        // The callback keeps a pointer to this World, so the World must stay in place for as long
        // as a tween may call it.
        return [this, name] { log.push_back(name + "@" + std::to_string(e.time().frameCount())); };
    }
};
} // namespace

TEST(Sequence, PlaysItsItemsOnTheTimeline) {
    World w;
    Sequence s = Tween::NewSequence();
    // Join starts B together with A, and the next append goes after the longer of the two, at 0.4
    // s. The interval moves that to 0.5 s, where the call and C begin, and C's 0.2 s make the
    // total 0.7 s. Insert places D at its own time without moving the end.
    s.Append(Tween::Move(w.a.transform(), {1, 0, 0}, 0.2f).OnStart(w.Note("A")).OnComplete(w.Note("A done")))
        .Join(Tween::Move(w.b.transform(), {1, 0, 0}, 0.4f).OnStart(w.Note("B")))
        .Insert(0.1f, Tween::Scale(w.a.transform(), 2.0f, 0.1f).OnStart(w.Note("D")))
        .AppendInterval(0.1f)
        .AppendCallback(w.Note("call"))
        .Append(Tween::Move(w.a.transform(), {5, 0, 0}, 0.2f).OnStart(w.Note("C")));
    s.OnComplete(w.Note("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.7f);
    w.e.RunFrames(30);
    // A and B from the start, D at 0.1 s, the call and C at 0.5 s, the end at 0.7 s.
    EXPECT_EQ(w.log,
              (std::vector<std::string>{"A@1", "B@1", "D@3", "A done@6", "call@15", "C@15", "sequence@21"}));
    EXPECT_FLOAT_EQ(w.a.transform().position().x, 5.0f);
    EXPECT_FLOAT_EQ(w.b.transform().position().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, StepsOnOneValueHandOverFromEachOther) {
    World w;
    auto& t = w.a.transform();
    Sequence s = Tween::NewSequence();
    // The second step has to read its start value when its turn comes. Taken at creation it would
    // be 1.0, and the scale would jump from 0.9 instead of growing from it.
    s.Append(Tween::Scale(t, 0.9f, 0.1f).SetEase(Ease::OutQuad))
        .Append(Tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack));
    s.SetUnscaled();
    // With game time frozen, only the unscaled setting lets the sequence advance, and it must
    // reach the items inside.
    w.e.time().set_timeScale(0);
    w.e.RunFrames(3);
    EXPECT_NEAR(t.localScale().x, 0.9f, 1e-4f);
    w.e.RunFrames(3);
    EXPECT_GT(t.localScale().x, 0.9f);
    w.e.RunFrames(3);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, LoopsReplayItemsAndCalls) {
    World w;
    auto& t = w.a.transform();
    int calls = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMove(t, {3, 0, 0}, 0.1f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
    s.SetLoops(3).OnComplete(w.Note("done"));
    // A round is three frames, so frame 4 is one third into the second round: 3 * 1/3 = 1.
    w.e.RunFrames(4); // into the second round
    EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-3f) << "each round starts again from the start values";
    w.e.RunFrames(10);
    EXPECT_EQ(calls, 3);
    // OnComplete belongs to the whole sequence and fires once, after 3 rounds of 3 frames, while
    // the callback item runs in each round.
    EXPECT_EQ(w.log, (std::vector<std::string>{"done@9"}));
    EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
}

TEST(Sequence, ThereAndBackReturnsToTheStart) {
    World w;
    auto& t = w.a.transform();
    Sequence s = Tween::NewSequence();
    s.Append(Tween::LocalMove(t, {3, 0, 0}, 0.1f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 2.0f, 0.1f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    // Six frames play move, then scale. The way back runs in reverse order, so frames 7 to 9 undo
    // the scale while the position stays at 3, and frames 10 to 12 undo the move.
    w.e.RunFrames(6);
    EXPECT_EQ(t.localPosition().x, 3.0f);
    EXPECT_EQ(t.localScale().x, 2.0f);
    w.e.RunFrames(3);
    EXPECT_NEAR(t.localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-4f);
    w.e.RunFrames(3);
    EXPECT_NEAR(t.localPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, KillingOrDestroyingAnyTargetEndsTheWholeSequence) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how == 0 ? "kill by target" : how == 1 ? "destroy" : "kill the sequence");
        World w;
        Sequence s = Tween::NewSequence();
        Tween first = Tween::Move(w.a.transform(), {1, 0, 0}, 0.2f);
        s.Append(first).Append(Tween::Move(w.b.transform(), {1, 0, 0}, 0.2f)).AppendCallback(w.Note("call"));
        s.OnComplete(w.Note("done"));
        // Frame 8 is inside the second item: a's move ended at frame 6 and b's is running.
        // Destroying a therefore shows that the target of a finished item still ends the sequence.
        w.e.RunFrames(8);
        if (how == 0) {
            EXPECT_EQ(Tween::KillTweensOf(w.b), 1);
        }
        if (how == 1) w.e.Destroy(w.a);
        if (how == 2) s.Kill();
        w.e.RunFrames(20);
        EXPECT_TRUE(w.log.empty());
        EXPECT_FALSE(s.IsActive());
        EXPECT_FALSE(first.IsActive()) << "a tween inside an ended sequence is not active";
        EXPECT_EQ(w.e.GetSystem<TweenSystem>().activeCount(), 0u);
    }
}

TEST(Sequence, CompletingJumpsEveryItemToItsEnd) {
    World w;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Move(w.a.transform(), {1, 0, 0}, 0.2f))
        .Append(Tween::Move(w.b.transform(), {2, 0, 0}, 0.2f))
        .AppendCallback(w.Note("call"));
    s.OnComplete(w.Note("done"));
    w.e.Step();
    // Complete applies the end values and fires the remaining callbacks in timeline order within
    // the call itself, which is why both notes carry frame 1.
    s.Complete();
    EXPECT_EQ(w.a.transform().position().x, 1.0f);
    EXPECT_EQ(w.b.transform().position().x, 2.0f);
    EXPECT_EQ(w.log, (std::vector<std::string>{"call@1", "done@1"}));
}

TEST(Sequence, RefusesTweensThatAlreadyRunOrBelongElsewhere) {
    World w;
    Tween running = Tween::Move(w.a.transform(), {1, 0, 0}, 1.0f);
    // One step makes this tween a running one; fresh is created afterwards and has not played yet,
    // so it may still be adopted.
    w.e.Step();
    Sequence s1 = Tween::NewSequence();
    Sequence s2 = Tween::NewSequence();
    Tween fresh = Tween::Move(w.b.transform(), {1, 0, 0}, 0.1f);
    LogCapture log;
    s1.Append(running);
    s1.Append(fresh);
    s2.Append(fresh);
    s1.Append(s1);
    // The refusals are the running tween, the tween s1 already owns, and s1 inside itself. A
    // refused item adds no time, so s1 keeps only fresh's 0.1 s.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FLOAT_EQ(s1.Duration(), 0.1f);
    EXPECT_FLOAT_EQ(s2.Duration(), 0.0f);
}

TEST(Sequence, NestedSequencesRunInsideTheirParent) {
    World w;
    Sequence inner = Tween::NewSequence();
    inner.AppendInterval(0.1f).AppendCallback(w.Note("inner"));
    Sequence outer = Tween::NewSequence();
    outer.AppendInterval(0.1f).Append(inner).AppendCallback(w.Note("outer"));
    w.e.RunFrames(10);
    // The inner sequence begins at 0.1 s and waits 0.1 s more, which is frame 6. The outer call
    // falls on the same moment and must come after it.
    EXPECT_EQ(w.log, (std::vector<std::string>{"inner@6", "outer@6"}));
}
