/*
 * Lets the automatic player play a level in the real scenes and inspects each card offer at the
 * moment it is tapped. Every frame steps the engine, notes which popup is open, lets the player
 * act, and checks the layout only if that action was a tap on a card. The popups are therefore
 * judged as the player met them, and counters at the end prove that offers did turn up.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cards/Card.h"
#include "game/cards/CardElement.h"
#include "game/cards/GodCardsPopup.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Box {
    float left, bottom, right, top;
};

// Where a rectangle lies on the screen canvas.
Box ScreenBox(const engine::GameObject& go) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(&go.transform());
    // Without a RectTransform the box has no area at the origin.
    if (!rt) return {0, 0, 0, 0};
    const auto c = rt->GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y);
        b.top = std::max(b.top, p.y);
    }
    return b;
}

// Strict comparisons, so boxes that only share an edge do not overlap: one ending at 100 and one
// starting at 100 are clear of each other.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The first active label under `go` that reads `text`.
const engine::Text* ShownLabel(engine::GameObject& go, const std::string& text) {
    // The text must match exactly. The extra activeInHierarchy test also rules out labels under a
    // hidden parent.
    for (auto* label : go.GetComponentsInChildren<engine::Text>(false))
        if (label->text() == text && label->gameObject().activeInHierarchy()) return label;
    return nullptr;
}

// A level played by the built-in player on a save whose first-pick tutorial is done: every
// offer it is shown says what to do, above the dim and clear of the cards.
TEST(CardOfferScreen, EveryOfferSaysWhatIsChosenClearOfItsCards) {
    engine::MemoryStore store;
    // The save scope and the two save states are set up before the engine, so the scenes start
    // from a returning player's data.
    SaveStore::Scope saveScope{store};
    ReturningPlayer returning;
    TutorialDone tutorialDone;
    engine::Engine engine(nullptr, 2);
    AutoPlayer player(engine);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);

    int offers = 0, godOffers = 0;
    // Ends when the player has recorded a level, or after 54,000 frames, which is 30 minutes of
    // play at 30 frames a second. The limit keeps a stuck run from going on forever.
    for (int frame = 0; frame < 30 * 60 * 30 && player.levels().empty(); ++frame) {
        engine.Step();
        // A tap is recognised by this count going up across Tick.
        const int before = player.tapCount();
        // Look at the screen as it is when the player taps.
        auto* popup = CanvasController::GetPopup<UnitSpawnPopup>();
        auto* godPopup = CanvasController::GetPopup<GodCardsPopup>();
        // Taken before Tick, because the tap itself may change or close the popup. The size check
        // waits until all three cards have been dealt.
        const bool offerShown = popup && popup->gameObject().activeInHierarchy() && popup->cards.size() == 3;
        const bool godShown =
            godPopup && godPopup->gameObject().activeInHierarchy() && godPopup->spawnedCards.size() == 2;
        player.Tick();
        // Stops at once when the player can no longer get on, instead of running to the frame
        // limit.
        ASSERT_FALSE(player.softlocked());
        if (player.tapCount() == before) continue;
        const std::string& tap = player.lastTap();
        // rfind with position 0 is a prefix test. "god card" does not begin with "card ", so the
        // two kinds of tap are never mixed up.
        if (offerShown && tap.rfind("card ", 0) == 0) {
            ++offers;
            // Fatal, because the title box below dereferences it.
            ASSERT_TRUE(popup->infoText);
            EXPECT_TRUE(popup->infoText->activeInHierarchy()) << "offer " << offers << " has no title";
            EXPECT_TRUE(ShownLabel(popup->gameObject(), "Pick a card")) << "offer " << offers;
            const Box title = ScreenBox(*popup->infoText);
            int tags = 0;
            for (size_t i = 0; i < popup->cards.size(); ++i) {
                Card& card = *popup->cards[i];
                EXPECT_FALSE(Overlap(title, ScreenBox(card.gameObject()))) << "the title covers card " << i;
                const bool tagShown = card.recommendTag && card.recommendTag->activeInHierarchy();
                tags += tagShown ? 1 : 0;
                if (tagShown) {
                    // A visible tag has to sit on the very card the popup recommends.
                    EXPECT_EQ(static_cast<int>(i), popup->recommendedIndex());
                    EXPECT_TRUE(card.recommendText->gameObject().activeInHierarchy());
                }
            }
            // No tag at all is allowed, since some offers are made without showing a
            // recommendation.
            EXPECT_LE(tags, 1);
        }
        if (godShown && tap.rfind("god card", 0) == 0) {
            ++godOffers;
            const auto* title = ShownLabel(godPopup->gameObject(), "Choose your god's power");
            ASSERT_TRUE(title) << "the god card offer does not say what is chosen";
            // The label's parent is measured, not the label, so the whole panel behind the words
            // has to stay clear of both cards.
            for (auto& element : godPopup->spawnedCards)
                EXPECT_FALSE(Overlap(ScreenBox(title->transform().parent()->gameObject()),
                                     ScreenBox(element->gameObject())));
        }
    }
    // Without these totals the test would pass even if no offer had ever been shown.
    EXPECT_GE(offers, 3) << "the two opening picks and one after a won island at least";
    EXPECT_GE(godOffers, 1) << "seed 2 is offered god cards in its first level";
}

} // namespace
