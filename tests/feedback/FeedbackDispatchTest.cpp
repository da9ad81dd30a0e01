/*
 * Checks that the static calls of FeedbackManager become the right flash and scale requests. The
 * calls find the manager of the current scene, which records each accepted request in flashes() or
 * scales() and logs an error for an unknown material, name or animation. The fixture supplies a
 * fresh engine, target, manager and log capture, and the tests read the newest request. The last
 * test runs frames instead and watches the sprite's material and the object's scale change.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/feedback/FeedbackManager.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::LogLevel;

// Members are built in order: the engine first, because the target and the manager live in it, and
// the log capture last, so that nothing logged while they were made counts against a test.
class FeedbackDispatch : public ::testing::Test {
  protected:
    engine::Engine e;
    engine::GameObject& target = e.CreateGameObject("Target");
    FeedbackManager& m = *FeedbackManager::CheckSingltonExists();
    engine::LogCapture log;

    // Valid only once a flash has been recorded. Call it again after each request to get the
    // newest one.
    const FlashRequest& LastFlash() { return m.flashes().items().back(); }
};

TEST_F(FeedbackDispatch, OneManagerPerSceneMadeFromItsTemplate) {
    EXPECT_EQ(FeedbackManager::Instace(), &m);
    EXPECT_EQ(m.gameObject().name(), "FeedbackManager");
    EXPECT_FALSE(m.bounceHard.empty()) << "the template carries the curves";
    auto& extra = e.CreateGameObject("Second").AddComponent<FeedbackManager>();
    // The Ref turns false when the component is destroyed, whereas the plain reference would
    // dangle. The removal is looked for only after a frame has run.
    engine::Ref<FeedbackManager> extraRef(&extra);
    e.RunFrames(1);
    EXPECT_FALSE(extraRef) << "a second manager removes itself";
    EXPECT_NE(e.Find("Second"), nullptr) << "its object stays";
    EXPECT_EQ(FeedbackManager::Instace(), &m);
}

TEST_F(FeedbackDispatch, AnInactiveTargetGetsNothing) {
    target.SetActive(false);
    FeedbackManager::Flash(&target);
    FeedbackManager::Flash(&target, "Hurt");
    FeedbackManager::Scale(&target);
    FeedbackManager::ScaleOffsetYAxis(&target, ScaleAnimations::Bounce);
    FeedbackManager::StopFlash(&target);
    // The totals show that the requests were never recorded, not merely that nothing was drawn.
    EXPECT_EQ(m.flashes().total(), 0);
    EXPECT_EQ(m.scales().total(), 0);
    EXPECT_TRUE(log.entries().empty()) << "skipped silently";
}

TEST_F(FeedbackDispatch, FlashesTakeTheirMaterialColourAndCurve) {
    // A newly made material, so the pointer comparison below can't match any other material of the
    // manager.
    m.alphaBlendedFlashMaterial = std::make_shared<engine::Material>(engine::Material{"AlphaFlash", {}, {}});
    FeedbackManager::Flash(&target, FlashMaterial::AlphaBlend);
    EXPECT_EQ(LastFlash().material, m.alphaBlendedFlashMaterial);
    EXPECT_EQ(LastFlash().color, engine::Color::white()) << "no colour given: white";
    EXPECT_FLOAT_EQ(LastFlash().duration, 0.3f);
    EXPECT_EQ(LastFlash().target.get(), &target);

    // 9 names no flash material. The request still goes through with the additive one, after a
    // single error.
    FeedbackManager::Flash(&target, static_cast<FlashMaterial>(9));
    EXPECT_EQ(log.Count(LogLevel::Error, "No material of that type found, using default additive"), 1);
    EXPECT_EQ(LastFlash().material, m.additiveFlashMaterial);

    FeedbackManager::Flash(&target, 0.5f, true, true);
    EXPECT_FLOAT_EQ(LastFlash().duration, 0.5f);
    EXPECT_TRUE(LastFlash().applyToChildren);
    EXPECT_TRUE(LastFlash().unscaledTime);
}

TEST_F(FeedbackDispatch, ACustomFlashIsTheLastOfItsNameAndAMissingOneIsAnError) {
    CustomFlash first, second;
    // Two setups share a name but differ in colour and duration, so red and 0.6 s show that the
    // later entry was picked.
    first.name = second.name = "Hurt";
    first.flashColor = engine::Color::white();
    second.flashColor = {1, 0, 0, 1};
    second.duration = 0.6f;
    m.customFlashSetups = {first, second};
    FeedbackManager::Flash(&target, std::string("Hurt"));
    ASSERT_EQ(m.flashes().total(), 1);
    EXPECT_EQ(LastFlash().color, (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(LastFlash().duration, 0.6f);
    EXPECT_FALSE(LastFlash().unscaledTime);

    // Names are matched by case, so "hurt" finds nothing. A null setup logs the same message,
    // which brings the count to two, and neither call adds a request.
    FeedbackManager::Flash(&target, std::string("hurt"));
    FeedbackManager::Flash(&target, static_cast<const CustomFlash*>(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't find custom flash"), 2);
    EXPECT_EQ(m.flashes().total(), 1);
}

TEST_F(FeedbackDispatch, ScalePopsFollowTheirCurveAndOffsetAxis) {
    FeedbackManager::Scale(&target);
    EXPECT_FALSE(m.scales().items().back().offsetAxis);
    EXPECT_FLOAT_EQ(m.scales().items().back().offsetScale, 1.5f);
    // Curves are compared by their value at one moment and not by address, so the request may hold
    // its own copy.
    EXPECT_FLOAT_EQ(m.scales().items().back().curve->Evaluate(0.3f), m.bounce.Evaluate(0.3f));
    FeedbackManager::ScaleOffsetYAxis(&target, ScaleAnimations::ScaleOut, 0.2f, 2, true, 1.2f, 0.8f, true);
    // Bound after the call and read only before the next one, which adds another request to the
    // list.
    const ScaleRequest& s = m.scales().items().back();
    EXPECT_TRUE(s.offsetAxis);
    EXPECT_TRUE(s.flipOffset);
    EXPECT_FLOAT_EQ(s.yScaleMultiplier, 0.8f);
    EXPECT_FLOAT_EQ(s.curve->Evaluate(1), m.scaleOut.Evaluate(1));
    // 12 is no animation: one error is logged, and the request is still made, with the scaleIn
    // curve.
    FeedbackManager::Scale(&target, static_cast<ScaleAnimations>(12));
    EXPECT_EQ(
        log.Count(LogLevel::Error, "No Scale animation found, check that feedback Manager is setup properly"),
        1);
    EXPECT_FLOAT_EQ(m.scales().items().back().curve->Evaluate(0.5f), m.scaleIn.Evaluate(0.5f));
}

} // namespace

namespace {

// What the dispatcher asks for is seen: the sprite wears a flash material and lets it go, the
// object swells and settles back on its own scale.
TEST_F(FeedbackDispatch, AFlashAndAPopReallyHappenOnTheTarget) {
    auto& body = target.AddComponent<engine::SpriteRenderer>();
    // A material of the test's own, so wearing the flash and giving the material back can both be
    // told by pointer.
    const engine::MaterialPtr own = std::make_shared<const engine::Material>();
    body.material = own;
    FeedbackManager::Flash(&target, 0.3f);
    e.RunFrames(2);
    EXPECT_NE(body.material, own) << "the flash is worn";
    // Runs past the 0.3 s flash, so the material must have been restored by then.
    e.RunSeconds(0.5f);
    EXPECT_EQ(body.material, own) << "and given back";

    // A starting scale of 2 and not 1 shows that the pop works relative to the object's own scale:
    // one that settled on 1 would fail at the end.
    target.transform().set_localScale({2, 2, 2});
    FeedbackManager::Scale(&target, ScaleAnimations::BounceHard, 0.3f);
    float widest = 0;
    // The peak may fall on any frame, so the largest scale seen is kept and compared, not the last
    // one.
    for (int i = 0; i < 12; ++i) {
        e.RunFrames(1);
        widest = std::max(widest, target.transform().localScale().x);
    }
    EXPECT_GT(widest, 2.05f) << "the pop swells the object";
    e.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(target.transform().localScale().x, 2);
}

} // namespace
