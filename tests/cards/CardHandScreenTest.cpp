/*
 * Loads the real game scene, puts kept cards into its hand and compares rectangles on the canvas.
 * Keep builds a card from the shipped template and hands it to the overlay, frames are then run so
 * the motion can finish, and ScreenBox turns each transform into a box to compare. One test checks
 * the resting layout and its hint, the other follows a tapped card until it is gone.
 */
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cards/Card.h"
#include "game/cards/CardHandOverlay.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Box {
    float left, bottom, right, top;
};

// Anything without a RectTransform yields an all-zero box, not a failure.
Box ScreenBox(const engine::Transform& t) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(&t);
    if (!rt) return {0, 0, 0, 0};
    const auto c = rt->GetWorldCorners();
    // Starting from a real corner and not from zero keeps the origin out of the box when the
    // rectangle lies elsewhere.
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

// The game scene's hand holding kept cards, as a player sees it between fights.
class CardHandScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameScenes(engine_);
        engine_.LoadSceneNow(kMainSceneIndex);
        // The hand is looked up only after two frames, once the loaded scene has had time to
        // start.
        engine_.RunFrames(2);
        hand_ = CardHandOverlay::Find();
    }
    Card& Keep() {
        const auto* tmpl = engine_.resources().FindTemplate("UI/Card");
        EXPECT_TRUE(tmpl);
        // The card starts as a child of the hand, and AddCard then moves it towards a slot.
        auto& go = engine_.Instantiate(*tmpl, &hand_->transform());
        auto* card = go.GetComponent<Card>();
        CardBase buff;
        buff.CardName = "Kept";
        buff.EffectType = Enums::CardEffectType::Buff;
        card->Init(buff, true);
        hand_->AddCard(*card);
        return *card;
    }
    bool HintShown() const { return hand_->tapHint && hand_->tapHint->activeInHierarchy(); }

    // Built in this order and destroyed in reverse, so the save scope is in place before the
    // engine exists and is released after it.
    engine::MemoryStore store_;
    SaveStore::Scope scope_{store_};
    engine::Engine engine_{nullptr, 3};
    CardHandOverlay* hand_ = nullptr;
};

TEST_F(CardHandScreenTest, EveryKeptCardLiesWholeOnTheScreenUnderAnExplanation) {
    ASSERT_TRUE(hand_);
    EXPECT_FALSE(HintShown());
    std::vector<Card*> cards;
    // One card per slot fills the hand completely, which is the widest layout it has positions
    // for.
    for (size_t i = 0; i < hand_->templatePositions.size(); ++i)
        cards.push_back(&Keep());
    engine_.RunFrames(30); // past the move into the slots
    auto* controller = CanvasController::Instance();
    ASSERT_TRUE(controller);
    const Box screen = ScreenBox(controller->gameObject().transform());
    for (size_t i = 0; i < cards.size(); ++i) {
        const Box b = ScreenBox(cards[i]->transform());
        EXPECT_TRUE(b.left >= screen.left && b.right <= screen.right && b.bottom >= screen.bottom &&
                    b.top <= screen.top)
            << "card " << i << " leaves the screen: " << b.left << ".." << b.right << " x " << b.bottom
            << ".." << b.top;
    }
    ASSERT_TRUE(HintShown());
    bool says = false;
    for (auto* label : hand_->tapHint->GetComponentsInChildren<engine::Text>(false))
        says = says || label->text() == "Tap a card to play it";
    EXPECT_TRUE(says);
    // The line stays clear of the cards it explains.
    const Box hint = ScreenBox(hand_->tapHint->transform());
    // Y grows upwards, so a card's top must not pass the lower edge of the hint.
    for (auto* card : cards)
        EXPECT_LE(ScreenBox(card->transform()).top, hint.bottom);
}

TEST_F(CardHandScreenTest, APlayedCardFliesUpAndTheLineGoesWithTheLastCard) {
    ASSERT_TRUE(hand_);
    Card& card = Keep();
    engine_.RunFrames(30);
    const Box rest = ScreenBox(card.transform());
    // A Ref turns false once the card is destroyed, so the test can ask about it later without
    // touching the plain reference.
    engine::Ref<Card> ref(card);
    card.OnClick();
    engine_.RunFrames(10); // most of the way to being applied
    ASSERT_TRUE(ref);
    const Box flying = ScreenBox(card.transform());
    EXPECT_GT(flying.bottom, rest.bottom + 100) << "the card should rise towards the army";
    // With the 10 frames before, that makes 30 since the tap. From here on `card` must not be
    // used.
    engine_.RunFrames(20);
    EXPECT_FALSE(ref) << "applied and gone";
    EXPECT_TRUE(hand_->myCards.empty());
    EXPECT_FALSE(HintShown());
}

} // namespace
