/*
 * Drives the hand overlay on bare objects, with a single slot and two cards, to pin down where
 * cards go and how showing and hiding behave. Positions are read after 0.6 seconds, when the moves
 * are over.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/cards/Card.h"
#include "game/cards/CardHandOverlay.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(CardHandTest, CardsFlyToTheirSlotsAndAHandWithoutRoomKeepsTheCardWhereItIs) {
    engine::Engine e;
    auto& handGo = e.CreateGameObject("CardHandOverlay");
    auto& hand = handGo.AddComponent<CardHandOverlay>();
    auto& fan = e.CreateGameObject("Fan");
    auto& slot = e.CreateGameObject("Slot0", &fan.transform());
    slot.transform().set_position({5, -3, 0});
    // One slot only: the first card takes index 0, and index 1 has nowhere to go.
    hand.templatePositions.emplace_back(&slot.transform());

    auto& first = e.CreateGameObject("Card1").AddComponent<Card>();
    auto& second = e.CreateGameObject("Card2").AddComponent<Card>();
    second.transform().set_position({1, 1, 0});
    LogCapture log;
    hand.AddCard(first);
    hand.AddCard(second);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No template position available for card index 1"));
    // The card without a slot still belongs to the hand.
    EXPECT_EQ(hand.myCards.size(), 2u);
    EXPECT_EQ(first.transform().parent(), &fan.transform());
    e.RunSeconds(0.6f);
    EXPECT_NEAR(first.transform().position().x, 5, 1e-3);
    EXPECT_NEAR(first.transform().position().y, -3, 1e-3);
    EXPECT_NEAR(second.transform().position().x, 1, 1e-3);

    int completions = 0;
    hand.Show([&] { ++completions; });
    hand.Hide();
    hand.Hide();
    // The second Hide must not run the callback given to Show again.
    EXPECT_EQ(completions, 1);
    e.RunSeconds(0.6f);
    // Hiding lowers the card 50 units below its slot: -3 - 50 = -53.
    EXPECT_NEAR(first.transform().position().y, -53, 1e-3);
}

} // namespace
