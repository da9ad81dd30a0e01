/*
 * Drives an Animator frame by frame and checks its state, its normalised time and the animation
 * events it sends. Most tests share a Rig: one object with an animator playing PopupController and
 * a Listener that writes down each event with its frame number, which makes both order and timing
 * visible. Frames are 1/30 s and the state lengths are whole numbers of frames, so expected times
 * can be counted. Play and CrossFade act on the state at once, while triggers, events and the
 * passing of time wait for a frame or for Update. The last tests change the animator or its
 * handlers from inside an event.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Answers a few events by name and notes "<event>@<frame>".
struct Listener : Component, AnimationEventReceiver {
    std::vector<std::string> heard;
    std::function<void()> onClose;
    Listener() {
        RegisterAnimationEvent("OpenAnimationComplete", [this] { Note("open"); });
        // The note is written before onClose runs, as onClose may stop, destroy or replace the
        // animator that is sending this event.
        RegisterAnimationEvent("CloseAnimationComplete", [this] {
            Note("close");
            if (onClose) onClose();
        });
        RegisterAnimationEvent("Step",
                               [this](const AnimationEvent& e) { Note("step " + e.stringParameter); });
    }
    void Note(const std::string& what) {
        // The count has already moved on when events are sent, so something heard in the first
        // frame is noted as "@1".
        heard.push_back(what + "@" + std::to_string(engine().time().frameCount()));
    }
};

std::shared_ptr<AnimatorController> PopupController() {
    // In frames the states last: Idle 30, Open 15, Close 9, Walk 12, Attack 15. A transition
    // begins with from, to, trigger and exit time. An empty from stands for any state, an empty
    // trigger asks for none, and nullopt means it need not wait for a time. Close has two events
    // at 0.3 s on purpose, to show their order and what happens when the first one ends the state.
    return AnimatorController::Builder("Popup")
        .State("Idle", 1.0f, true)
        .State("Open", 0.5f)
        .Event(0.5f, "OpenAnimationComplete")
        .State("Close", 0.3f)
        .Event(0.0f, "Step", "begin")
        .Event(0.3f, "CloseAnimationComplete")
        .Event(0.3f, "Step", "after")
        .State("Walk", 0.4f, true)
        .Event(0.2f, "Step", "left")
        .Event(0.4f, "Step", "right")
        .State("Attack", 0.5f)
        .DefaultState("Idle")
        .Transition({"Attack", "Idle", "", 1.0f, 0.1f, 0})
        .Transition({"", "Attack", "Hit", std::nullopt, 0, 0})
        .Transition({"Idle", "Walk", "Go", std::nullopt, 0.2f, 0})
        .Transition({"Walk", "Idle", "Stop", 1.0f, 0, 0})
        .Build();
}

struct Rig {
    Engine e;
    GameObject& go = e.CreateGameObject("popup");
    Animator& anim = go.AddComponent<Animator>();
    Listener& ears = go.AddComponent<Listener>();
    // Setting the controller enters its default state at once, so the rig is in Idle before any
    // frame has run.
    Rig() { anim.set_controller(PopupController()); }
    std::string State() const { return anim.GetCurrentStateInfo().name; }
    float Time() const { return anim.GetCurrentStateInfo().normalizedTime; }
};

} // namespace

TEST(Animator, StartsInTheDefaultStateAndCountsItsTime) {
    Rig r;
    EXPECT_EQ(r.State(), "Idle");
    r.e.RunFrames(45);
    AnimatorStateInfo info = r.anim.GetCurrentStateInfo();
    // 45 frames are 1.5 s of a 1 s state. The whole part counts finished rounds and the fraction
    // is the place in the current one.
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-4f) << "a looping state counts its rounds";
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(info.IsName("Idle"));
}

TEST(Animator, PlayStartsAStateAndLeavesARunningOneAlone) {
    Rig r;
    r.anim.Play("Walk");
    EXPECT_EQ(r.State(), "Walk");
    EXPECT_EQ(r.Time(), 0.0f);
    r.e.RunFrames(6);
    EXPECT_NEAR(r.Time(), 0.5f, 1e-4f);
    r.anim.Play("Walk"); // already playing: goes on
    // Nine frames of twelve since the first Play make 0.75; had the second Play started over, this
    // would be 0.25.
    r.e.RunFrames(3);
    EXPECT_NEAR(r.Time(), 0.75f, 1e-4f);
    r.anim.Play("Walk", 0.25f); // with a time: jumps there
    EXPECT_NEAR(r.Time(), 0.25f, 1e-4f);
    r.anim.Play("Open", 1.0f); // to the end of a one-shot state
    // The end of a one-shot state stays 1 and does not wrap round to 0.
    EXPECT_FLOAT_EQ(r.Time(), 1.0f);
}

TEST(Animator, OneShotStatesHoldTheirEnd) {
    Rig r;
    r.anim.Play("Open");
    // Exactly the 15 frames of Open: the event at its very end belongs to the frame that reaches
    // the end, not to the one after.
    r.e.RunFrames(15);
    EXPECT_FLOAT_EQ(r.Time(), 1.0f);
    r.e.RunFrames(30);
    EXPECT_FLOAT_EQ(r.Time(), 1.0f);
    EXPECT_EQ(r.State(), "Open");
    EXPECT_EQ(r.ears.heard, (std::vector<std::string>{"open@15"})) << "the end event fires once";
}

TEST(Animator, UnknownStatesAreReportedOnceAndChangeNothing) {
    Rig r;
    LogCapture log;
    for (int i = 0; i < 5; ++i)
        r.anim.Play("Jump");
    // Play and CrossFade share one report per unknown name: six calls, one warning.
    r.anim.CrossFade("Jump", 0.1f);
    EXPECT_EQ(r.State(), "Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Jump"), 1);

    auto& bare = r.e.CreateGameObject("bare").AddComponent<Animator>();
    // An animator without a controller has no states at all. Play warns, a frame passes without
    // harm, and the state's name is empty.
    bare.Play("Idle");
    r.e.Step();
    EXPECT_EQ(bare.GetCurrentStateInfo().name, "");
    EXPECT_EQ(log.Count(LogLevel::Warning, "no controller"), 1);
    EXPECT_TRUE(bare.animationClips().empty());
}

TEST(Animator, UpdateNowAppliesAPlayAtOnce) {
    Rig r;
    r.e.RunFrames(2);
    r.anim.Play("Close", 0);
    // An update of zero time still sends the events lying at the current time, here the one at 0,
    // without waiting for the next frame.
    r.anim.Update(0);
    EXPECT_EQ(r.ears.heard, (std::vector<std::string>{"step begin@2"}));
    EXPECT_EQ(r.Time(), 0.0f);
    r.e.Step();
    EXPECT_EQ(r.ears.heard.size(), 1u) << "the start event is not repeated";
    // Nine frames after the Play at frame 2 make frame 11. Both events there lie at 0.3 s and come
    // in the order they were added.
    r.e.RunFrames(8);
    EXPECT_EQ(r.ears.heard, (std::vector<std::string>{"step begin@2", "close@11", "step after@11"}));
}

TEST(Animator, LoopingEventsFireEveryRound) {
    Rig r;
    r.anim.Play("Walk"); // 0.4 s rounds: steps at 0.2 s and at the end of each round
    r.e.RunFrames(24);
    EXPECT_EQ(r.ears.heard,
              (std::vector<std::string>{"step left@6", "step right@12", "step left@18", "step right@24"}));
}

TEST(Animator, AnEventWithoutReceiverWarnsOnce) {
    Engine e;
    auto& go = e.CreateGameObject("unit");
    auto& anim = go.AddComponent<Animator>();
    anim.set_controller(
        AnimatorController::Builder().State("Merge", 0.2f, true).Event(0.1f, "MergeComplete").Build());
    LogCapture log;
    // 30 frames are five rounds of six frames, so the event is missed five times and reported
    // once.
    e.RunFrames(30);
    EXPECT_EQ(log.Count(LogLevel::Warning, "MergeComplete"), 1);
}

TEST(Animator, EveryReceiverOnTheObjectHearsTheEvent) {
    Rig r;
    auto& second = r.go.AddComponent<Listener>();
    auto& elsewhere = r.e.CreateGameObject("other").AddComponent<Listener>();
    // Starting at the end makes the end event due at once, and the zero update sends it.
    r.anim.Play("Open", 1.0f);
    r.anim.Update(0);
    EXPECT_EQ(r.ears.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 1u);
    EXPECT_TRUE(elsewhere.heard.empty());
}

TEST(Animator, AReceiverThatEndsTheStateStopsTheRestOfItsEvents) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how == 0 ? "plays another state" : how == 1 ? "deactivates" : "destroys");
        Rig r;
        auto& second = r.go.AddComponent<Listener>(); // hears the same events as the first
        // The first listener ends the state while the close event is still being handed round. The
        // second listener must still hear that event, but the later "step after" must reach
        // neither.
        r.ears.onClose = [&r, how] {
            if (how == 0) r.anim.Play("Idle");
            if (how == 1) r.go.SetActive(false);
            // The animator is destroyed in the middle of its own sending, so after the handlers
            // return it must not go on with its remaining events.
            if (how == 2) r.e.DestroyImmediate(r.anim);
        };
        r.anim.Play("Close", 0);
        r.e.RunFrames(12);
        // "step after" comes right after the close event, at the same time: it is not played.
        EXPECT_EQ(r.ears.heard, (std::vector<std::string>{"step begin@1", "close@9"}));
        EXPECT_EQ(second.heard, (std::vector<std::string>{"step begin@1", "close@9"}));
    }
}

TEST(Animator, AStatePlayedDuringAFrameMovesFromTheNextOne) {
    Rig r;
    struct Player : Component {
        Animator* anim = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            anim->Play("Walk");
        }
    };
    r.e.RunFrames(2);
    r.go.AddComponent<Player>().anim = &r.anim;
    r.e.Step();
    EXPECT_EQ(r.State(), "Walk");
    // A state played between frames moves in the very next frame. One played by a component's
    // Update stays at 0 until the following frame, so its first pose is not skipped.
    EXPECT_EQ(r.Time(), 0.0f);
    r.e.Step();
    // One frame of the twelve in Walk.
    EXPECT_NEAR(r.Time(), 1.0f / 12.0f, 1e-5f);
}

TEST(Animator, TriggersFollowTheirTransitions) {
    Rig r;
    r.anim.SetTrigger("Go");
    EXPECT_TRUE(r.anim.IsTriggerSet("Go"));
    // Setting a trigger changes nothing by itself; the transition is taken when a frame runs.
    r.e.Step();
    EXPECT_EQ(r.State(), "Walk");
    EXPECT_FALSE(r.anim.IsTriggerSet("Go")) << "a transition uses up its trigger";

    // From any state.
    r.anim.SetTrigger("Hit");
    r.e.Step();
    EXPECT_EQ(r.State(), "Attack");

    // A trigger no transition of this state uses stays set; a reset clears it.
    r.anim.SetTrigger("Go");
    // Three frames keep Attack well short of its 15. At its end it would go back to Idle, where
    // "Go" does have a transition and would be used up.
    r.e.RunFrames(3);
    EXPECT_TRUE(r.anim.IsTriggerSet("Go"));
    r.anim.ResetTrigger("Go");
    EXPECT_FALSE(r.anim.IsTriggerSet("Go"));
}

TEST(Animator, ExitTimeTransitionsWaitForTheirTime) {
    Rig r;
    r.anim.Play("Attack"); // 0.5 s, then back to Idle at its end
    // One frame short of the 15 in Attack, so the next step is the one that reaches exit time 1.
    r.e.RunFrames(14);
    EXPECT_EQ(r.State(), "Attack");
    r.e.Step();
    EXPECT_EQ(r.State(), "Idle");

    // Trigger and exit time together: the trigger waits for the end of the round.
    r.anim.Play("Walk");
    r.e.RunFrames(4);
    r.anim.SetTrigger("Stop");
    // Nine of twelve frames: the trigger has been set for five of them, yet Walk goes on. The last
    // three frames finish the round and let it through.
    r.e.RunFrames(5);
    EXPECT_EQ(r.State(), "Walk");
    r.e.RunFrames(3);
    EXPECT_EQ(r.State(), "Idle");
}

TEST(Animator, CrossFadeBlendsFromThePreviousState) {
    Rig r;
    r.e.RunFrames(6);
    r.anim.CrossFade("Walk", 0.2f);
    EXPECT_TRUE(r.anim.IsInTransition());
    EXPECT_EQ(r.anim.GetPreviousStateInfo()->name, "Idle");
    EXPECT_EQ(r.anim.transitionWeight(), 0.0f);
    // Half of the six-frame fade. Idle had run 0.2 s before it began and has now run 0.3 s, which
    // is also its normalised time because it is 1 s long.
    r.e.RunFrames(3);
    EXPECT_NEAR(r.anim.transitionWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(r.anim.GetPreviousStateInfo()->normalizedTime, 0.3f, 1e-4f)
        << "the old state runs on under the fade";
    r.e.RunFrames(3);
    EXPECT_FALSE(r.anim.IsInTransition());
    EXPECT_EQ(r.anim.transitionWeight(), 1.0f);
    EXPECT_FALSE(r.anim.GetPreviousStateInfo());

    r.e.RunFrames(2);
    float before = r.Time();
    // Unlike Play without a time, CrossFade to the current state starts it again: it stood at 8/12
    // and goes back to 0.
    r.anim.CrossFade("Walk", 0.05f); // the same state starts again
    EXPECT_GT(before, 0.0f);
    EXPECT_EQ(r.Time(), 0.0f);
}

TEST(Animator, SpeedClockAndSwitchingOff) {
    struct Case {
        float speed;
        AnimatorUpdateMode mode;
        float timeScale;
        float expected;
    };
    // Over 15 frames, or 0.5 s, Idle should reach 0.5 * speed * time scale: 2 gives 1.0, and speed
    // 0.5 at scale 2 gives 0.5. A scale of 0 stops the normal clock but not the unscaled one.
    for (Case c : {Case{2, AnimatorUpdateMode::Normal, 1, 1.0f}, Case{1, AnimatorUpdateMode::Normal, 0, 0.0f},
                   Case{1, AnimatorUpdateMode::UnscaledTime, 0, 0.5f},
                   Case{0.5f, AnimatorUpdateMode::Normal, 2, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " scale " << c.timeScale);
        Rig r;
        r.anim.speed = c.speed;
        r.anim.updateMode = c.mode;
        r.e.time().set_timeScale(c.timeScale);
        r.e.RunFrames(15);
        EXPECT_NEAR(r.Time(), c.expected, 1e-4f);
    }
    Rig r;
    r.e.RunFrames(3);
    r.anim.set_enabled(false);
    r.e.RunFrames(10);
    EXPECT_NEAR(r.Time(), 0.1f, 1e-4f) << "switched off, the pose freezes";
    r.anim.set_enabled(true);
    r.go.SetActive(false);
    r.e.RunFrames(10);
    EXPECT_NEAR(r.Time(), 0.1f, 1e-4f);
    r.go.SetActive(true);
    // Time spent disabled or inactive is not made up for, and coming back does not restart the
    // state: 3 + 3 running frames give 0.2.
    r.e.RunFrames(3);
    EXPECT_NEAR(r.Time(), 0.2f, 1e-4f);
}

TEST(Animator, ClipLengthsByName) {
    Rig r;
    EXPECT_FLOAT_EQ(r.anim.GetClipLength("Open"), 0.5f);
    EXPECT_EQ(r.anim.GetClipLength("Nope"), 0.0f);
    auto clips = r.anim.animationClips();
    // One clip for each state, in the order the states were added.
    ASSERT_EQ(clips.size(), 5u);
    EXPECT_EQ(clips[0].name, "Idle");
    EXPECT_FLOAT_EQ(clips[0].length, 1.0f);
    EXPECT_TRUE(r.anim.HasState("Close"));
    // State names are matched with their case.
    EXPECT_FALSE(r.anim.HasState("close"));
}

// Transitions find their states once; a copied controller, or one whose transitions were
// written before their states, still follows them.
TEST(Animator, TransitionsFollowTheirStatesWhereverTheControllerCameFrom) {
    struct Case {
        const char* what;
        std::shared_ptr<const AnimatorController> controller;
    };
    // The source controller lives only until the end of this statement. The copy must follow its
    // own states, as anything still pointing into the source would be left hanging.
    auto copied = std::make_shared<AnimatorController>(*PopupController());
    // Both transitions name states that do not exist yet when they are added, and "Gone" never
    // will, so names can be matched only once the states are known.
    auto early = AnimatorController::Builder("Early")
                     .Transition({"Idle", "Walk", "Go", std::nullopt, 0, 0})
                     .Transition({"Walk", "Gone", "Stop", std::nullopt, 0, 0})
                     .State("Idle", 1.0f, true)
                     .State("Walk", 0.4f, true)
                     .Build();
    for (const Case& c : {Case{"copied", copied}, Case{"transitions first", early}}) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.anim.set_controller(c.controller);
        r.anim.SetTrigger("Go");
        r.e.Step();
        EXPECT_EQ(r.State(), "Walk");
        if (c.controller == early) {
            // A transition to a state that does not exist is passed over.
            r.anim.SetTrigger("Stop");
            r.e.RunFrames(2);
            EXPECT_EQ(r.State(), "Walk");
        }
    }
}

TEST(Animator, AReceiverThatSwapsTheControllerLeavesTheEventWhole) {
    Rig r;
    auto& second = r.go.AddComponent<Listener>();
    // The animator holds the only reference to its controller, so swapping it frees the
    // events being played: the other receiver must still hear this one whole.
    r.ears.onClose = [&r] {
        // The new controller starts in its one state, which is why the state below is "Still".
        // "step after" belonged to the old controller and is dropped.
        r.anim.set_controller(AnimatorController::Builder("Plain").State("Still", 1).Build());
    };
    second.onClose = [] {};
    r.anim.Play("Close", 0);
    r.e.RunFrames(12);
    EXPECT_EQ(r.ears.heard, (std::vector<std::string>{"step begin@1", "close@9"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"step begin@1", "close@9"}));
    EXPECT_EQ(r.State(), "Still");
}

// A handler may replace itself while it runs: the running one finishes whole (its captures
// still alive), and the next event gets the new one.
TEST(Animator, AHandlerThatReplacesItselfFinishesItsRun) {
    struct Swapper : Component, AnimationEventReceiver {
        std::vector<std::string> heard;
        Swapper() {
            // The long text forces the string to keep its characters on the heap. If replacing the
            // handler destroyed its captures, reading them afterwards would touch freed memory
            // instead of passing by luck.
            std::string who = "first handler, with a name too long to sit inside its function";
            RegisterAnimationEvent("Step", [this, who](const AnimationEvent& e) {
                // From here on the registered handler is the inner one, while the outer one is
                // still running and goes on to use this, who and e.
                RegisterAnimationEvent("Step", [this](const AnimationEvent& later) {
                    heard.push_back("second " + later.stringParameter);
                });
                heard.push_back(who + " " + e.stringParameter);
            });
        }
    };
    Engine e;
    auto& go = e.CreateGameObject("walker");
    auto& anim = go.AddComponent<Animator>();
    auto& ears = go.AddComponent<Swapper>();
    anim.set_controller(PopupController());
    anim.Play("Walk");
    // Walk sends "left" at frame 6 and "right" at frame 12, so one event reaches each handler.
    e.RunFrames(14); // past both steps of the first round
    ASSERT_GE(ears.heard.size(), 2u);
    EXPECT_EQ(ears.heard[0], "first handler, with a name too long to sit inside its function left");
    EXPECT_EQ(ears.heard[1], "second right");
}
