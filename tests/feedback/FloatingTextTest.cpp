/*
 * Follows the labels that TextOverlayManager spawns from a text template: where they start, how
 * they rise, fade and scale, and when they go. A static call records a request and, given both a
 * template and a target, creates a FloatingTextLabel, which the tests find by searching the engine
 * for that type. The fixture serves ShowOverlayText on a battle island; the last test uses
 * ShowOverlayText2, with its separate blueprint field, on a bare engine.
 */
#include "../battle/BattleFixture.h"
#include "engine/math/Quaternion.h"
#include "game/feedback/FloatingTextLabel.h"
#include "game/feedback/TextOverlayManager.h"

#include <algorithm>
#include <cmath>

namespace {

// Floating texts on an island whose overlay manager has the real text template.
class FloatingText : public BattleTest {
  protected:
    // The manager needs its template before a text is asked for. The template itself doesn't turn
    // up in Labels(), so one text gives a count of one.
    FloatingText() {
        auto& go = E().CreateGameObject("TextOverlayManager");
        manager_ = &go.AddComponent<TextOverlayManager>();
        manager_->overlayTextBlueprint = &FloatingTextLabel::FloatingTextTemplate(E());
        manager_->container = gm().Container;
    }
    std::vector<FloatingTextLabel*> Labels() { return E().FindObjectsOfType<FloatingTextLabel>(); }
    TextOverlayManager* manager_ = nullptr;
};

TEST_F(FloatingText, ATextRisesFromAboveItsTargetInTheContainerAndGoesAfterItsDuration) {
    Unit& u = Soldier(Class::Tank, Team::Enemy, {2, 1});
    TextOverlayManager::ShowOverlayText(&u.gameObject(), "12", engine::Color(1, 0, 0, 1), 0.7f, 3.5f);
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    FloatingTextLabel& l = *labels[0];
    EXPECT_EQ(l.transform().parent(), gm().Container.get());
    // The soldier stands at y 1, so the text starts at 1 + 1 = 2.
    EXPECT_NEAR(l.transform().position().y, 2.0f, 1e-4f) << "one unit above the target";
    ASSERT_TRUE(l.text);
    EXPECT_EQ(l.text->text(), "12");
    EXPECT_FLOAT_EQ(l.text->fontSize, 3.5f);
    EXPECT_EQ(l.transform().localScale(), engine::Vector3{}) << "pops from nothing";
    E().RunSeconds(0.5f);
    // l refers to the label itself, so the label has to be proved alive before it is read again.
    ASSERT_EQ(Labels().size(), 1u);
    // The text rises from 2 towards 3, so after 0.5 of its 0.7 s it must be more than halfway.
    EXPECT_GT(l.transform().position().y, 2.5f) << "risen towards its float distance of 1";
    EXPECT_LT(l.text->color.a, 0.5f) << "fading";
    // 0.5 + 0.3 = 0.8 s, just past the 0.7 s duration.
    E().RunSeconds(0.3f);
    EXPECT_TRUE(Labels().empty());
    // The request is still recorded for whoever reads the log.
    EXPECT_EQ(manager_->requests().items().back().message, "12");
}

TEST_F(FloatingText, CriticalTextsPopLargerAndTiltedTextsStayWithinTenDegrees) {
    Unit& u = Soldier(Class::Archer, Team::Player, {0, 0});
    // Bounds for the size a text settles at. The two ranges don't overlap, so a critical text
    // can't pass as a normal one. Each case is tried twelve times because size and tilt may differ
    // from text to text.
    struct Case {
        bool crit;
        float lo, hi;
    } cases[] = {{false, 0.9f, 1.1f}, {true, 1.3f, 1.6f}};
    for (const Case& c : cases)
        for (int i = 0; i < 12; ++i) {
            // Texts last 1 s and each round takes 0.25 s, so earlier labels are still alive. The
            // new one is whichever wasn't there before the call.
            auto before = Labels();
            TextOverlayManager::ShowOverlayText(&u.gameObject(), "7", engine::Color::white(), 1, 4, true,
                                                c.crit);
            FloatingTextLabel* l = nullptr;
            for (FloatingTextLabel* x : Labels())
                if (std::find(before.begin(), before.end(), x) == before.end()) l = x;
            ASSERT_NE(l, nullptr);
            float tilt = l->transform().rotation().eulerAngles().z;
            // Angles come back between 0 and 360, so a tilt of -10 reads as 350, and 350 - 360
            // gives -10 again.
            if (tilt > 180) tilt -= 360;
            EXPECT_LE(std::fabs(tilt), 10.0f);
            E().RunSeconds(0.25f); // past the 0.2 s pop
            float size = l->transform().localScale().x;
            EXPECT_GE(size, c.lo - 1e-4f) << (c.crit ? "critical" : "normal");
            EXPECT_LE(size, c.hi + 1e-4f) << (c.crit ? "critical" : "normal");
        }
}

// Hits landing together on one soldier climb in rows instead of drawing over each other; a
// soldier beside it and a later hit start again just above the head.
TEST_F(FloatingText, TextsLandingTogetherOnOneTargetStackInRowsAndThenStartAgain) {
    Unit& u = Soldier(Class::Tank, Team::Enemy, {2, 1});
    Unit& other = Soldier(Class::Tank, Team::Enemy, {-2, 1});
    // Shows a text and returns where its label starts. No frame runs in between, so the rise
    // doesn't shift the position, and texts shown one after another land at the same instant.
    auto show = [&](Unit& target, const char* text) {
        auto before = Labels();
        TextOverlayManager::ShowOverlayText(&target.gameObject(), text, engine::Color::white(), 1, 4);
        for (FloatingTextLabel* x : Labels())
            if (std::find(before.begin(), before.end(), x) == before.end()) return x->transform().position();
        ADD_FAILURE() << "no label for " << text;
        return engine::Vector3{};
    };
    const engine::Vector3 a = show(u, "12"), b = show(u, "13"), c = show(u, "14");
    const engine::Vector3 beside = show(other, "15");
    EXPECT_NEAR(a.y, 2, 1e-4f);
    EXPECT_NEAR(a.x, 2, 1e-4f);
    // With a at 2, b must start at least one row height above it and c at least one above b.
    EXPECT_GE(b.y - a.y, manager_->stackRowHeight - 1e-4f);
    EXPECT_GE(c.y - b.y, manager_->stackRowHeight - 1e-4f);
    EXPECT_NE(b.x, c.x) << "rows step to either side in turn";
    // The other soldier keeps its own stack, so its text starts in the first row although three
    // were just shown.
    EXPECT_NEAR(beside.y, 2, 1e-4f);
    // Once the stack window has passed, the next text is back at the first position, straight
    // above the soldier at x 2.
    E().RunSeconds(manager_->stackWindow + 0.1f);
    const engine::Vector3 later = show(u, "16");
    EXPECT_NEAR(later.y, 2, 1e-4f);
    EXPECT_NEAR(later.x, 2, 1e-4f);
}

TEST_F(FloatingText, WithoutATemplateOrATargetNothingFloats) {
    Unit& u = Soldier(Class::Healer, Team::Player, {0, 0});
    TextOverlayManager::ShowOverlayText(nullptr, "MISS", engine::Color::white(), 1);
    EXPECT_TRUE(Labels().empty());
    manager_->overlayTextBlueprint = nullptr;
    TextOverlayManager::ShowOverlayText(&u.gameObject(), "MISS", engine::Color::white(), 1);
    EXPECT_TRUE(Labels().empty());
    // Both calls are counted although neither made a label: recording doesn't depend on a target
    // or a template.
    EXPECT_EQ(manager_->requests().total(), 2);
}

} // namespace

TEST(FloatingText2, ALargeTextStandsThreeUnitsUpSwellsGlowsYellowAndFloatsAway) {
    engine::Engine e;
    auto& go = e.CreateGameObject("TextOverlayManager");
    auto& manager = go.AddComponent<TextOverlayManager>();
    manager.overlayTextBlueprint2 = &FloatingTextLabel::FloatingTextTemplate(e);
    auto& target = e.CreateGameObject("God");
    target.transform().set_position({1, 2, 0});
    TextOverlayManager::ShowOverlayText2(&target, "LEVEL UP", engine::Color(1, 1, 1, 1), 1, 6);
    auto labels = e.FindObjectsOfType<FloatingTextLabel>();
    ASSERT_EQ(labels.size(), 1u);
    FloatingTextLabel& l = *labels[0];
    // The target stands at y 2, so the text starts at 2 + 3 = 5.
    EXPECT_NEAR(l.transform().position().y, 5, 1e-4f) << "three units above the target";
    EXPECT_EQ(l.text->text(), "LEVEL UP");
    e.RunSeconds(0.7f);
    EXPECT_GT(l.transform().localScale().x, 1.1f) << "swelling towards 1.25";
    e.RunSeconds(0.3f);
    // The text starts white, with blue at 1, so a drop below 0.6 after one second shows the colour
    // on its way to yellow.
    EXPECT_LT(l.text->color.b, 0.6f) << "turning yellow";
    // 2.2 s in all since the text was shown.
    e.RunSeconds(1.2f);
    EXPECT_TRUE(e.FindObjectsOfType<FloatingTextLabel>().empty()) << "gone when its sequence ends";
}
