/*
 * Checks how the singleton kinds find, create, register and drop their one instance. The small
 * classes at the top each derive from one kind, and some count their creation or Init calls so
 * that a test can tell a repeated call from a single one. Most tests build an engine, place or
 * leave out an object, call Instance() and then look at the pointer, the captured log and the
 * objects still alive. Surplus objects are counted only after a Step, which lets their removal go
 * through.
 */
#include "game/foundation/Singleton.h"

#include "game/foundation/ListIdGeneric.h"
#include "game/foundation/SingletonAsset.h"
#include "game/foundation/SingletonCreate.h"
#include "game/foundation/SingletonLoad.h"
#include "game/foundation/SingletonScene.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;

namespace {

class SceneManager : public Singleton<SceneManager> {};
class HiddenPanel : public SingletonScene<HiddenPanel> {
  public:
    // Counts the call and then hands on to the base, so the normal creation step still takes
    // place.
    void Awake() override {
        ++creations;
        SingletonScene<HiddenPanel>::Awake();
    }
    int creations = 0;
};
class Driver : public SingletonCreate<Driver> {};
class Jukebox : public SingletonLoad<Jukebox> {
  public:
    void Init() override { ++inits; }
    int inits = 0;
};
class Settings : public GameSettingsBase<Settings> {
  public:
    void Init() override { ++inits; }
    int inits = 0;
    // Differs from the 7 stored in the test's record, so reading 7 shows that the record itself
    // was returned and not a default one.
    int volume = 3;
};
class CameraRig : public Singleton<CameraRig> {
  public:
    // Replaces the creation step: registered by the first lookup instead.
    void Awake() override {}
};

// Counts by object name over the whole engine. Inactive objects are included, which the duplicate
// test for the scene kind needs, as its surviving object is inactive.
int CountAlive(engine::Engine& e, const std::string& name) {
    int n = 0;
    for (auto* go : e.AllObjects())
        if (go->name() == name) ++n;
    return n;
}

TEST(SingletonTest, SceneSingletonRegistersFirstAndRemovesLaterOnes) {
    engine::Engine e;
    auto& first = e.CreateGameObject("a").AddComponent<SceneManager>();
    e.CreateGameObject("b").AddComponent<SceneManager>();
    e.Step();
    EXPECT_EQ(SceneManager::Instance(), &first);
    // The whole surplus object goes, not just its component, so anything else placed on that
    // object is lost with it.
    EXPECT_EQ(CountAlive(e, "b"), 0);
}

TEST(SingletonTest, SceneSingletonMissingLogsOnEveryLookupUntilOneExists) {
    engine::Engine e;
    LogCapture log;
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    // One error per lookup: a failed search is not remembered, which is also why the instance
    // added below is found straight away.
    EXPECT_EQ(log.Count(LogLevel::Error, "No instance of SceneManager found in scene!"), 2);
    auto& m = e.CreateGameObject("m").AddComponent<SceneManager>();
    EXPECT_EQ(SceneManager::Instance(), &m);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST(SingletonTest, SceneSingletonIgnoresInactiveObjectsAndReplacedCreationStep) {
    engine::Engine e;
    LogCapture log;
    auto& go = e.CreateGameObject("rig");
    // Set inactive before the component is added, so the lookup below faces an inactive instance
    // from the start. This kind passes over it, unlike the SingletonScene kind tested further
    // down.
    go.SetActive(false);
    go.AddComponent<CameraRig>();
    EXPECT_EQ(CameraRig::Instance(), nullptr);
    go.SetActive(true);
    // The class's own Awake does nothing, so this result can only come from the search made by the
    // lookup.
    EXPECT_EQ(CameraRig::Instance(), go.GetComponent<CameraRig>());
}

TEST(SingletonTest, RegistrationEndsWithTheObject) {
    engine::Engine e;
    auto& go = e.CreateGameObject("m");
    go.AddComponent<SceneManager>();
    EXPECT_TRUE(SceneManager::HasInstance());
    e.DestroyImmediate(go);
    EXPECT_FALSE(SceneManager::HasInstance());
    // Capturing starts after the object is gone, so the error checked below comes from this last
    // lookup.
    LogCapture log;
    EXPECT_EQ(SceneManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No instance of SceneManager"));
}

TEST(SingletonTest, SceneKindFindsInactiveInstanceAndRunsItsCreationStep) {
    engine::Engine e;
    auto& go = e.CreateGameObject("panel");
    go.SetActive(false);
    auto& panel = go.AddComponent<HiddenPanel>();
    // Adding a component to an inactive object does not run its Awake. The lookup two lines down
    // has to run it, and does so while the object stays inactive.
    EXPECT_EQ(panel.creations, 0);
    EXPECT_EQ(HiddenPanel::Instance(), &panel);
    EXPECT_EQ(panel.creations, 1);
    // Once registered, lookups no longer search or re-run the creation step.
    EXPECT_EQ(HiddenPanel::Instance(), &panel);
    EXPECT_EQ(panel.creations, 1);
}

TEST(SingletonTest, SceneKindDuplicatesAndAbsence) {
    {
        engine::Engine e;
        LogCapture log;
        EXPECT_EQ(HiddenPanel::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not find singleton of type: "));
    }
    {
        engine::Engine e;
        auto& a = e.CreateGameObject("a");
        auto& b = e.CreateGameObject("b");
        // With both objects inactive neither has registered itself, so the lookup meets two
        // candidates. It keeps the one created first, logs one error and removes the other.
        a.SetActive(false);
        b.SetActive(false);
        auto& first = a.AddComponent<HiddenPanel>();
        b.AddComponent<HiddenPanel>();
        LogCapture log;
        EXPECT_EQ(HiddenPanel::Instance(), &first);
        EXPECT_EQ(log.Count(LogLevel::Error, "More than 1 singleton exists: "), 1);
        e.Step();
        EXPECT_EQ(CountAlive(e, "b"), 0);
        EXPECT_EQ(CountAlive(e, "a"), 1);
    }
}

TEST(SingletonTest, CreatedKindMakesOneNamedObjectThatSurvivesSceneLoads) {
    engine::Engine e;
    e.AddScene("One", [](engine::Engine&, engine::Scene&) {});
    e.AddScene("Two", [](engine::Engine& en, engine::Scene&) { en.CreateGameObject("level"); });
    e.LoadSceneNow(0);
    // No object holds a Driver yet, so this lookup creates one and names it after the class.
    Driver* d = Driver::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject().name(), "Driver");
    EXPECT_EQ(Driver::Instance(), d);
    e.LoadScene("Two");
    e.Step();
    EXPECT_EQ(Driver::Instance(), d);
    EXPECT_EQ(CountAlive(e, "Driver"), 1);
    // The object belongs to the engine's survivor scene rather than to the loaded one, so
    // replacing "One" with "Two" does not take it along.
    EXPECT_EQ(&d->gameObject().scene(), &e.survivorScene());
}

TEST(SingletonTest, CreatedKindWithTwoSceneObjectsKeepsOne) {
    engine::Engine e;
    LogCapture log;
    // Looked up while the scene is still being built, so neither has registered yet.
    Driver* d = nullptr;
    {
        engine::Engine::BuildScope scope(e);
        e.CreateGameObject("first").AddComponent<Driver>();
        e.CreateGameObject("second").AddComponent<Driver>();
        // The scope is still open here, so the lookup has to search and finds both. The second
        // object is gone only after the scope has closed and a frame has run.
        d = Driver::Instance();
    }
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject().name(), "first");
    EXPECT_EQ(log.Count(LogLevel::Error, "More than 1 singleton exists: "), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Driver"));
    e.Step();
    EXPECT_EQ(CountAlive(e, "second"), 0);
    EXPECT_EQ(Driver::Instance(), d);
}

TEST(SingletonTest, LoadedKindClonesItsTemplateAndInitsOnce) {
    engine::Engine e;
    // The path is "Singletons/" followed by the class name. A template stored under another path
    // would not be found.
    e.resources().AddTemplate("Singletons/Jukebox",
                              [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                                  auto& go = en.CreateGameObject("JukeboxTemplate", parent);
                                  go.AddComponent<Jukebox>();
                                  return go;
                              });
    Jukebox* j = Jukebox::Instance();
    ASSERT_NE(j, nullptr);
    // The clone carries the class name, not the template's own "JukeboxTemplate", so a search by
    // object name must use "Jukebox".
    EXPECT_EQ(j->gameObject().name(), "Jukebox");
    EXPECT_EQ(j->inits, 1);
    EXPECT_EQ(Jukebox::Instance(), j);
    EXPECT_EQ(j->inits, 1);
}

// No template is added here, so the lookup must use the object already present. Init is tied to
// the first lookup and not to creation: the count is 0 after AddComponent, 1 after the first
// Instance() and still 1 after later ones.
TEST(SingletonTest, LoadedKindInitsAnInstanceThatRegisteredItselfOnFirstLookup) {
    engine::Engine e;
    auto& j = e.CreateGameObject("jb").AddComponent<Jukebox>();
    EXPECT_EQ(j.inits, 0);
    EXPECT_EQ(Jukebox::Instance(), &j);
    EXPECT_EQ(j.inits, 1);
    Jukebox::Instance();
    EXPECT_EQ(j.inits, 1);
}

TEST(SingletonTest, LoadedKindWithoutTemplateLogsPathAndReturnsNone) {
    engine::Engine e;
    LogCapture log;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not find singleton blueprint Singletons/Jukebox"));
}

TEST(SingletonTest, AssetKindLoadsRecordOnceAndReportsAbsence) {
    // Cleared at both ends of the test, so that no record kept from elsewhere answers the first
    // lookup and none is left behind for a later one.
    Settings::ClearInstance();
    {
        engine::Engine e;
        LogCapture log;
        EXPECT_EQ(Settings::Instance(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not find singleton asset Settings"));
    }
    engine::Engine e;
    auto record = std::make_shared<Settings>();
    record->volume = 7;
    e.resources().AddAsset<Settings>("Settings", record);
    Settings* s = Settings::Instance();
    // The lookup returns the very object that was added, not a copy, so changes made through the
    // instance also show in the record.
    ASSERT_EQ(s, record.get());
    EXPECT_EQ(s->inits, 1);
    EXPECT_EQ(Settings::Instance()->volume, 7);
    EXPECT_EQ(s->inits, 1);
    Settings::ClearInstance();
}

TEST(SingletonTest, NamesWithoutNamespace) {
    EXPECT_EQ(engine::WithoutNamespace("a::b::Type"), "Type");
    EXPECT_EQ(engine::WithoutNamespace("Type"), "Type");
    // Only the qualifier in front of the outer type is cut. Cutting at the last "::" would leave
    // "Thing>".
    EXPECT_EQ(engine::WithoutNamespace("ns::Box<other::Thing>"), "Box<other::Thing>");
    EXPECT_EQ(Driver::classnameWithoutNamespace(), "Driver");
    ListIdGeneric<int> id("Fire", 4);
    EXPECT_EQ(id.value(), 4);
    EXPECT_EQ(id.name, "Fire");
}

} // namespace
