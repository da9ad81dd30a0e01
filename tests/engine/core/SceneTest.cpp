/*
 * Checks how an engine swaps scenes and which objects live through the swap. Most tests register
 * the same two builders, load the first scene at once with LoadSceneNow, then queue a load with
 * LoadScene and run a Step so that it takes effect. A build tally shows how often scenes were
 * made, and Ref handles show which objects are gone without touching them.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Adds to a tally owned by the test, which outlives the object; with no tally set, destruction
// goes uncounted.
struct Counter : Component {
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

// Two scenes, each building one object named after it.
void AddTwoScenes(Engine& e, int* builds) {
    for (const char* name : {"Menu", "Game"}) {
        // The builder runs at each load, after this function has returned, so it captures by
        // value: the name points to a string literal and the tally belongs to the test.
        e.AddScene(name, [name, builds](Engine& eng, Scene&) {
            ++*builds;
            eng.CreateGameObject(std::string(name) + "Root");
        });
    }
}
} // namespace

TEST(Scene, LoadByIndexAndByNameReplacesTheSceneAtTheEndOfTheFrame) {
    Engine e;
    int builds = 0;
    AddTwoScenes(e, &builds);
    e.LoadSceneNow(0);
    EXPECT_EQ(e.activeScene().name(), "Menu");
    EXPECT_EQ(e.activeScene().buildIndex(), 0);
    ASSERT_NE(e.Find("MenuRoot"), nullptr);

    e.LoadScene("Game");
    EXPECT_NE(e.Find("MenuRoot"), nullptr) << "the load waits for the end of the frame";
    e.Step();
    EXPECT_EQ(e.activeScene().name(), "Game");
    EXPECT_EQ(e.Find("MenuRoot"), nullptr);
    EXPECT_NE(e.Find("GameRoot"), nullptr);

    e.LoadScene(1); // reloading the same scene builds it afresh
    e.Step();
    // Menu once, Game once, then Game again: 1 + 1 + 1 = 3.
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(e.AllObjects().size(), 1u);
}

TEST(Scene, UnknownScenesAreReportedAndIgnored) {
    Engine e;
    int builds = 0;
    AddTwoScenes(e, &builds);
    e.LoadSceneNow(0);
    LogCapture log;
    e.LoadScene(2);
    e.LoadScene(-1);
    e.LoadScene("Nowhere");
    e.Step();
    // One error for each bad request: an index past the end, a negative index and an unknown name.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(e.activeScene().name(), "Menu");
    EXPECT_EQ(builds, 1);
}

TEST(Scene, ObjectsMarkedToSurviveKeepTheirTreeAcrossLoads) {
    Engine e;
    int builds = 0;
    AddTwoScenes(e, &builds);
    e.LoadSceneNow(0);
    int destroyed = 0;
    auto& keeper = e.CreateGameObject("Keeper");
    auto& keeperChild = e.CreateGameObject("KeeperChild", &keeper.transform());
    keeperChild.AddComponent<Counter>().destroyed = &destroyed;
    auto& doomed = e.CreateGameObject("Doomed");
    doomed.AddComponent<Counter>().destroyed = &destroyed;
    e.DontDestroyOnLoad(keeperChild); // marking a child keeps its whole tree
    // Plain references to destroyed objects must not be used after the load, so these handles
    // answer instead.
    Ref<GameObject> rk(keeper), rc(keeperChild), rd(doomed);

    e.LoadScene("Game");
    e.Step();
    EXPECT_TRUE(rk);
    EXPECT_TRUE(rc);
    EXPECT_FALSE(rd);
    // Both counters share one tally, so 1 means that only the doomed object was destroyed.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(&keeper.scene(), &e.survivorScene());
    EXPECT_EQ(keeperChild.transform().parent(), &keeper.transform());

    e.LoadScene(0);
    e.Step();
    EXPECT_TRUE(rk);
    EXPECT_NE(e.Find("MenuRoot"), nullptr);
}

TEST(Scene, ObjectsCreatedUnderASurvivorBelongToTheSurvivorScene) {
    Engine e;
    int builds = 0;
    AddTwoScenes(e, &builds);
    e.LoadSceneNow(0);
    auto& keeper = e.CreateGameObject("Keeper");
    e.DontDestroyOnLoad(keeper);
    // The keeper was marked before this child existed, so the child has to take its scene from its
    // parent.
    auto& late = e.CreateGameObject("Late", &keeper.transform());
    Ref<GameObject> r(late);
    e.LoadScene(1);
    e.Step();
    EXPECT_TRUE(r);
}

TEST(Scene, AChildBelongsToTheSceneOfItsNewParent) {
    Engine e;
    int builds = 0;
    AddTwoScenes(e, &builds);
    e.LoadSceneNow(0);
    auto& keeper = e.CreateGameObject("Keeper");
    e.DontDestroyOnLoad(keeper);
    auto& moved = e.CreateGameObject("Moved");
    auto& movedChild = e.CreateGameObject("MovedChild", &moved.transform());
    moved.transform().SetParent(&keeper.transform());
    EXPECT_EQ(&moved.scene(), &e.survivorScene());
    EXPECT_EQ(&movedChild.scene(), &e.survivorScene());

    e.LoadScene(1);
    e.Step();
    moved.transform().SetParent(nullptr); // a root again: still a survivor, not in the unloaded scene
    EXPECT_EQ(&moved.scene(), &e.survivorScene());
    auto roots = e.survivorScene().GetRootGameObjects();
    // The keeper and the moved object; MovedChild has a parent and is no root.
    EXPECT_EQ(roots.size(), 2u);

    // And back into the loaded scene: it goes with that scene at the next load.
    auto& local = *e.Find("GameRoot");
    // Only the top of the branch is re-parented, yet its child must change scene with it.
    moved.transform().SetParent(&local.transform());
    EXPECT_EQ(&movedChild.scene(), &e.activeScene());
    Ref<GameObject> r(movedChild);
    e.LoadScene(0);
    e.Step();
    EXPECT_FALSE(r);
}
