/*
 * Steps cards through their animations frame by frame and checks scale, alpha, shine and state
 * name at chosen moments. MakeCard joins the animations and the Card component on a new object,
 * and the inherited scene fixture supplies the engine, the spawn record and the soldier count. The
 * timing matters: a frame is a thirtieth of a second, and the checks fall just before and just
 * after the effect is applied.
 */
#include "CardSceneFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/cards/Card.h"
#include "game/cards/CardAnimations.h"
#include "game/cards/CardElement.h"

using namespace cards_test;

namespace {

class CardMotionTest : public CardSceneTest {
  protected:
    Card& MakeCard() {
        // The scope stays open until the function returns, so the animator and the card are both
        // on the object when it closes.
        engine::Engine::BuildScope scope(engine_);
        auto& go = engine_.CreateGameObject("Card");
        card_animations::AddTo(go, card_animations::NormalCard());
        return go.AddComponent<Card>();
    }
    static float Alpha(engine::Component& c) { return c.GetComponent<engine::CanvasGroup>()->alpha; }
    // Reading x alone is enough as long as the card is scaled evenly.
    static float Scale(engine::Component& c) { return c.transform().localScale().x; }
    static std::string State(engine::Ref<engine::Animator>& a) { return a->GetCurrentStateInfo().name; }
};

} // namespace

TEST_F(CardMotionTest, ACardPopsInOnRealTimeAndRests) {
    // With game time stopped, the pop-in can only finish if it runs on real time.
    engine_.time().set_timeScale(0);
    Card& card = MakeCard();
    engine_.Step();
    EXPECT_LT(Scale(card), 1);
    EXPECT_LT(Alpha(card), 1);
    // The extra tenth of a second carries the card past the end of the pop-in and into its resting
    // state.
    engine_.RunSeconds(card_animations::kAppearSeconds + 0.1f);
    EXPECT_EQ(State(card.anim), "Card_Normal");
    EXPECT_FLOAT_EQ(Scale(card), 1);
    EXPECT_FLOAT_EQ(Alpha(card), 1);
}

TEST_F(CardMotionTest, APickedCardShinesSwellsAndFadesWhileItsEffectIsApplied) {
    engine::LogCapture log;
    Card& card = MakeCard();
    card.Init(SpawnCard(UnitClassType::Tank, "1"), true);
    // The pop-in has to be over first, or its own scale and alpha would blur the values read after
    // the click.
    engine_.RunSeconds(0.5f);
    engine::Ref<Card> watch(&card);
    // Only the difference is checked, so the test does not depend on the starting army.
    const int tanks = Count(UnitClassType::Tank);

    card.OnClick();
    EXPECT_EQ(State(card.anim), "CardGod_Selected");
    engine_.RunFrames(3);
    EXPECT_LT(card.runtimeMat["_ShineProgress"], 1) << "the shine sweeps from the start of the pick";
    EXPECT_GT(Scale(card), 1.05f);
    engine_.RunFrames(11); // 0.47 s: nearly gone, not yet applied
    ASSERT_TRUE(watch);
    EXPECT_LT(Alpha(card), 0.3f);
    EXPECT_EQ(Count(UnitClassType::Tank), tanks);
    // About 0.67 s after the click, the card has been applied exactly once and destroyed.
    engine_.RunSeconds(0.2f);
    EXPECT_FALSE(watch) << "applied and gone";
    EXPECT_EQ(Count(UnitClassType::Tank), tanks + 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CardMotionTest, AGodCardHasItsOwnPickStateWithTheShine) {
    engine::GameObject* go = nullptr;
    {
        engine::Engine::BuildScope scope(engine_);
        go = &engine_.CreateGameObject("GodCard");
        card_animations::AddTo(*go, card_animations::GodCard());
        go->AddComponent<CardElement>();
    }
    // Fetched after the scope has closed, when the object is complete.
    auto& element = *go->GetComponent<CardElement>();
    engine_.RunSeconds(0.5f); // the shine of its opening is over
    // -1 is the resting value of the shine. Starting from rest proves that the movement below
    // comes from the pick.
    ASSERT_FLOAT_EQ(element.runtimeMat["_ShineProgress"], -1);
    element.anim->Play("Select");
    engine_.RunFrames(3);
    EXPECT_GT(element.runtimeMat["_ShineProgress"], -1);
    EXPECT_LT(element.runtimeMat["_ShineProgress"], 1);
    EXPECT_GT(Scale(element), 1.05f);
}
