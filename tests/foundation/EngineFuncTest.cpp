/*
 * Checks getters that read a component's member by name at run time. The suite registers the
 * members of Gauge and BigGauge in the static MemberRegistry, Bind points a getter at an object,
 * component, member name and kind, and Invoke then looks the member up and returns it. A
 * successful read also becomes value(); a failed one leaves the previous value, which at first is
 * the constructor's default. The registration must be in place before Invoke runs, and it is
 * removed when the suite ends.
 */
#include "game/foundation/EngineFunc.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {

// Offers one member for each kind the registry knows: level and path as fields, Ratio() as a
// method and label() as a property. The starting values differ from the defaults the tests give
// their getters, so a real read can be told from a kept default.
class Gauge : public engine::Component {
  public:
    int level = 3;
    float Ratio() const { return ratio; }
    const std::string& label() const { return label_; }
    std::vector<Vector3> path{{1, 2, 3}};
    float ratio = 0.25f;
    std::string label_ = "hp";
};
class BigGauge : public Gauge {
  public:
    int level2 = 9;
};

class EngineFuncTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, as the registry is static and shared between tests. The
    // matching teardown takes both types out again, so that other suites in the same program do
    // not find them.
    static void SetUpTestSuite() {
        MemberRegistry::RegisterField<Gauge>("level", &Gauge::level);
        MemberRegistry::RegisterMethod<Gauge>("Ratio", &Gauge::Ratio);
        MemberRegistry::RegisterProperty<Gauge>("label", &Gauge::label);
        MemberRegistry::RegisterField<Gauge>("path", &Gauge::path);
        // The derived type reads its own "level" under the same name.
        MemberRegistry::RegisterField<BigGauge>("level", &BigGauge::level2);
    }
    static void TearDownTestSuite() {
        MemberRegistry::Unregister<Gauge>();
        MemberRegistry::Unregister<BigGauge>();
    }
    // Sets both the object and the component because Invoke needs each: without the component it
    // logs an error, without the object it quietly keeps its value.
    template <class F> void Bind(F& f, engine::Component& c, std::string name, MethodType type) {
        f.objectRef = &c.gameObject();
        f.functionOwner = &c;
        f.funcName = std::move(name);
        f.methodType = type;
    }
    engine::Engine e;
};

TEST_F(EngineFuncTest, ReadsEachKindOfMemberAndKeepsItsLatestValue) {
    auto& g = e.CreateGameObject("gauge").AddComponent<Gauge>();
    EngineFuncInt level(-1);
    EngineFuncFloat ratio(-1);
    EngineFuncString label("none");
    EngineFuncV3List path({});
    Bind(level, g, "level", MethodType::Field);
    Bind(ratio, g, "Ratio", MethodType::Method);
    Bind(label, g, "label", MethodType::Property);
    Bind(path, g, "path", MethodType::Field);
    EXPECT_EQ(level.value(), -1); // nothing read yet
    EXPECT_EQ(level.Invoke(), 3);
    EXPECT_EQ(ratio.Invoke(), 0.25f);
    EXPECT_EQ(label.Invoke(), "hp");
    EXPECT_EQ(path.Invoke(), (std::vector<Vector3>{{1, 2, 3}}));
    // Every call reads the member afresh; value() holds the last read.
    g.level = 7;
    g.ratio = 0.5f;
    EXPECT_EQ(level.Invoke(), 7);
    EXPECT_EQ(level.value(), 7);
    EXPECT_EQ(ratio.Invoke(), 0.5f);
}

TEST_F(EngineFuncTest, DerivedComponentsReadBaseMembersAndTheirOwnFirst) {
    auto& big = e.CreateGameObject("big").AddComponent<BigGauge>();
    EngineFuncFloat ratio(0);
    EngineFuncInt level(0);
    // Ratio is registered for Gauge alone, so the lookup has to go on to the base type. For level,
    // both types have an entry and the derived one wins: 9 from level2, not 3.
    Bind(ratio, big, "Ratio", MethodType::Method);
    Bind(level, big, "level", MethodType::Field);
    EXPECT_EQ(ratio.Invoke(), 0.25f);
    EXPECT_EQ(level.Invoke(), 9);
}

TEST_F(EngineFuncTest, FailuresKeepTheLastValue) {
    auto& g = e.CreateGameObject("gauge").AddComponent<Gauge>();
    struct Case {
        const char* what;
        std::string name;
        MethodType type;
        bool withOwner;
        const char* logged; // nullptr: silent
    };
    // The kind is part of the lookup, so "level" asked for as a method is not found although the
    // field exists. Ratio is found, but it returns a float and the getter wants an int. The number
    // 7 matches no kind in use here and is passed over without a message.
    const Case cases[] = {
        {"unknown member", "missing", MethodType::Field, true, "not a readable member"},
        {"wrong kind", "level", MethodType::Method, true, "not a readable member"},
        {"wrong type", "Ratio", MethodType::Method, true, "not of the requested type"},
        {"no component", "level", MethodType::Field, false, "no component"},
        {"unknown kind", "level", static_cast<MethodType>(7), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 42 differs from Gauge's level of 3, so a read that went through by mistake would show.
        EngineFuncInt f(42);
        Bind(f, g, c.name, c.type);
        if (!c.withOwner) f.functionOwner = nullptr;
        LogCapture log;
        EXPECT_EQ(f.Invoke(), 42);
        EXPECT_EQ(f.value(), 42);
        if (c.logged)
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        else
            EXPECT_TRUE(log.entries().empty());
    }
}

TEST_F(EngineFuncTest, NothingIsReadOutsidePlayOrWithoutAnObject) {
    auto& g = e.CreateGameObject("gauge").AddComponent<Gauge>();
    EngineFuncInt f(5);
    Bind(f, g, "level", MethodType::Field);
    {
        e.set_isPlaying(false);
        LogCapture log;
        EXPECT_EQ(f.Invoke(), 5);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Invoke is only supported in playmode!!"));
        // Play mode is restored so that the checks below fail to read because of the object alone.
        e.set_isPlaying(true);
    }
    // functionOwner still points at the component; the missing object is enough to stop the read.
    f.objectRef = nullptr;
    LogCapture log;
    EXPECT_EQ(f.Invoke(), 5);
    EXPECT_TRUE(log.entries().empty());
    // An object that was destroyed counts as none.
    f.objectRef = &g.gameObject();
    // Takes effect within the call, so no frame has to run before the reference counts as empty.
    e.DestroyImmediate(g.gameObject());
    EXPECT_EQ(f.Invoke(), 5);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(EngineFuncTest, TypedGettersStartFromTheirDefaults) {
    EXPECT_EQ(EngineFuncVector2({1, 2}).value(), (engine::Vector2{1, 2}));
    EXPECT_EQ(EngineFuncVector3({1, 2, 3}).value(), (Vector3{1, 2, 3}));
    EXPECT_EQ(EngineFuncColor(engine::Color::red()).value(), engine::Color::red());
    EXPECT_EQ(EngineFuncString("x").value(), "x");
}

} // namespace
