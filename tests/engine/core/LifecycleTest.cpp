/*
 * Checks when the engine calls a component's lifecycle methods. Recorder writes each call into a
 * journal owned by the test; the tests then change objects, run frames and compare the journal
 * with the expected order. They cover creation, creation deferred by a BuildScope, activation
 * through the hierarchy, destruction, and the effect on routines. A journal must be declared
 * before its engine, because components still write to it while the engine is torn down.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes every lifecycle call it receives into a shared journal, prefixed by its tag.
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string tag = "")
        : journal_(journal), tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int value = 0;
    // Starts at -1, unlike value's 0, so an Awake that never ran can be told from one that ran
    // before value was set.
    int valueSeenInAwake = -1;

  private:
    void Note(const char* what) {
        if (std::string(what) == "Awake") valueSeenInAwake = value;
        // With the tag "root" the entry reads "root:Awake"; with an empty tag it is the bare call
        // name.
        journal_.push_back(tag_.empty() ? what : tag_ + ":" + what);
    }
    std::vector<std::string>& journal_;
    std::string tag_;
};

// Mostly used to take out FixedUpdate, whose count per frame depends on the clock. Only exact
// matches go, so a tagged entry must be named with its tag.
std::vector<std::string> Without(const std::vector<std::string>& all, const std::string& drop) {
    std::vector<std::string> out;
    for (auto& s : all)
        if (s != drop) out.push_back(s);
    return out;
}

} // namespace

TEST(Smoke, BuildsAndSteps) {
    Engine e;
    e.CreateGameObject("a");
    e.RunFrames(3);
    EXPECT_EQ(e.time().frameCount(), 3);
}

TEST(Lifecycle, CallsArriveInOrderOverTheLifeOfAComponent) {
    std::vector<std::string> j;
    Engine e;
    auto& go = e.CreateGameObject("a");
    go.AddComponent<Recorder>(j);
    // Creation and enable happen inside AddComponent on an active object.
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable"}));

    e.Step(); // 1/30 s: one fixed step is owed
    EXPECT_EQ(
        j, (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));

    j.clear();
    e.Step(); // clock at 2/30 s: the second and third fixed steps
    // Awake, OnEnable and Start do not come again. Update and LateUpdate run once a frame, however
    // many fixed steps are owed.
    EXPECT_EQ(j, (std::vector<std::string>{"FixedUpdate", "FixedUpdate", "Update", "LateUpdate"}));

    j.clear();
    e.Destroy(go);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    e.Step();
    // The frame may still make update calls before it ends, so only the last two entries are
    // checked. The assertion keeps size() - 2 from wrapping around.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "OnDisable");
    EXPECT_EQ(j.back(), "OnDestroy");
    j.clear();
    e.Step();
    EXPECT_TRUE(j.empty());
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdateEvenWhenAddedMidFrame) {
    std::vector<std::string> j;
    Engine e;
    auto& a = e.CreateGameObject("a");
    auto& b = e.CreateGameObject("b");
    // A component that adds another in its Update: the new one starts next frame, before its Update.
    struct Adder : Component {
        std::vector<std::string>* j;
        GameObject* target;
        bool done = false;
        void Update() override {
            // Without this flag each frame would add another Recorder.
            if (done) return;
            done = true;
            target->AddComponent<Recorder>(*j, "late");
        }
    };
    auto& adder = a.AddComponent<Adder>();
    adder.j = &j;
    adder.target = &b;
    e.Step();
    // LateUpdate was still ahead in this frame when the component was added, yet it is not called:
    // a component gets no frame calls before its Start.
    EXPECT_EQ(j, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    j.clear();
    e.Step();
    auto seen = Without(j, "late:FixedUpdate");
    EXPECT_EQ(seen, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilTheTreeIsAssembled) {
    std::vector<std::string> j;
    Engine e;
    Recorder* child = nullptr;
    {
        Engine::BuildScope scope(e);
        auto& root = e.CreateGameObject("root");
        auto& r = root.AddComponent<Recorder>(j, "root");
        // Set after AddComponent returns. Without the scope, Awake would already have run and seen
        // 0.
        r.value = 7;
        auto& c = e.CreateGameObject("child", &root.transform());
        child = &c.AddComponent<Recorder>(j, "child");
        child->value = 9;
        {
            Engine::BuildScope inner(e); // nested scopes end with the outermost
            c.AddComponent<Recorder>(j, "inner");
        }
        // The inner scope has closed by now, but the outer one still holds everything back.
        EXPECT_TRUE(j.empty());
    }
    // Each component gets its Awake and OnEnable together before the next one's turn, in the order
    // they were added, parent first here.
    EXPECT_EQ(j, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable",
                                           "inner:Awake", "inner:OnEnable"}));
    EXPECT_EQ(child->valueSeenInAwake, 9);
}

TEST(Lifecycle, BuildScopeLeavesInactiveObjectsAsleepUntilActivated) {
    std::vector<std::string> j;
    Engine e;
    GameObject* go = nullptr;
    {
        Engine::BuildScope scope(e);
        go = &e.CreateGameObject("sleeper");
        go->AddComponent<Recorder>(j);
        go->SetActive(false);
    }
    e.RunFrames(2);
    EXPECT_TRUE(j.empty());
    // Activation wakes the component inside this call, with no frame needed. Start is not in the
    // journal yet, as it waits for the next frame.
    go->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(Activation, DeactivatingAParentDisablesTheWholeTreeAndReactivatingEnablesIt) {
    std::vector<std::string> j;
    Engine e;
    auto& parent = e.CreateGameObject("p");
    auto& child = e.CreateGameObject("c", &parent.transform());
    parent.AddComponent<Recorder>(j, "p");
    child.AddComponent<Recorder>(j, "c");
    e.Step();
    j.clear();

    parent.SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    // The child's own flag is untouched; only its state in the hierarchy follows the parent. That
    // is why it comes back when the parent does.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    j.clear();
    e.Step();
    EXPECT_TRUE(j.empty()) << "inactive objects get no updates";

    parent.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
    j.clear();
    e.Step();
    auto seen = Without(Without(j, "p:FixedUpdate"), "c:FixedUpdate");
    // Start is not repeated after a reactivation.
    EXPECT_EQ(seen, (std::vector<std::string>{"p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"}));
}

TEST(Activation, ObjectAddedUnderAnInactiveParentWaitsForActivation) {
    std::vector<std::string> j;
    Engine e;
    auto& parent = e.CreateGameObject("p");
    parent.SetActive(false);
    auto& child = e.CreateGameObject("c", &parent.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    child.AddComponent<Recorder>(j);
    EXPECT_TRUE(j.empty());
    // The child was never awake, so it now gets Awake before OnEnable, not OnEnable alone.
    parent.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(Activation, DisabledComponentSkipsUpdatesButGetsStartOnlyWhenEnabled) {
    std::vector<std::string> j;
    Engine e;
    auto& go = e.CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>(j);
    // AddComponent has already enabled the component, so switching it off calls OnDisable at once.
    r.set_enabled(false);
    EXPECT_EQ(j, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
    j.clear();
    e.RunFrames(2);
    EXPECT_TRUE(j.empty()) << "a component disabled before its first frame never starts";
    // OnEnable comes inside this call; the Start still owed follows in the next frame, before the
    // first Update.
    r.set_enabled(true);
    e.Step();
    EXPECT_EQ(Without(j, "FixedUpdate"),
              (std::vector<std::string>{"OnEnable", "Start", "Update", "LateUpdate"}));
}

namespace {
// Endless: counts once when started and once for each frame it is resumed. The int belongs to the
// caller and must stay alive as long as the routine can run.
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}
} // namespace

TEST(Activation, DeactivatingStopsOwnedRoutinesButDisablingDoesNot) {
    std::vector<std::string> j; // outlives the engine, which still writes to it at teardown
    Engine e;
    auto& go = e.CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>(j);
    int n = 0;
    RoutineHandle h = r.StartRoutine(CountFrames(&n));
    EXPECT_EQ(n, 1) << "a routine runs at once up to its first wait";

    r.set_enabled(false);
    e.RunFrames(3);
    // One count from the start and one for each of the three frames make 4.
    EXPECT_EQ(n, 4) << "a disabled component's routines keep running";
    EXPECT_TRUE(h.IsRunning());

    // Enabled again first, so that only the object's deactivation can be what stops the routine.
    r.set_enabled(true);
    go.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    e.RunFrames(3);
    EXPECT_EQ(n, 4);

    go.SetActive(true);
    e.RunFrames(3);
    EXPECT_EQ(n, 4) << "reactivation does not restart a stopped routine";
}

TEST(Activation, ParentDeactivationStopsRoutinesOfChildren) {
    std::vector<std::string> j;
    Engine e;
    auto& parent = e.CreateGameObject("p");
    auto& child = e.CreateGameObject("c", &parent.transform());
    auto& r = child.AddComponent<Recorder>(j);
    int n = 0;
    auto h = r.StartRoutine(CountFrames(&n));
    // The child's own flag stays set; losing its active state through the parent is enough, and
    // the routine stops inside this call.
    parent.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

TEST(Activation, StartingARoutineOnAnInactiveObjectIsAnError) {
    std::vector<std::string> j; // outlives the engine, which still writes to it at teardown
    Engine e;
    auto& go = e.CreateGameObject("a");
    auto& r = go.AddComponent<Recorder>(j);
    go.SetActive(false);
    LogCapture log;
    int n = 0;
    auto h = r.StartRoutine(CountFrames(&n));
    // The handle is empty and n is still 0, so not even the part before the first wait has run.
    EXPECT_FALSE(h);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}
