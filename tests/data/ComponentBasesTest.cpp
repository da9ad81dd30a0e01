/*
 * Covers two small building blocks: how a saved component and its object agree on a name, and what
 * an event does when its handlers change during a raise.
 */
#include "engine/core/Engine.h"
#include "game/data/CustomSaveLoadBehaviour.h"
#include "game/data/Event.h"

#include <gtest/gtest.h>

namespace {

class Saved : public CustomSaveLoadBehaviour {};

TEST(CustomSaveLoadBehaviour, TheObjectTakesTheSaveNameOrLendsItsOwn) {
    engine::Engine e;
    auto& unnamed = e.CreateGameObject("Chest").AddComponent<Saved>();
    unnamed.OnValueChanged();
    EXPECT_EQ(unnamed.saveName, "Chest");
    EXPECT_EQ(unnamed.gameObject().name(), "Chest");
    auto& named = e.CreateGameObject("Chest (1)").AddComponent<Saved>();
    // A save name that is already set wins and renames the object; an empty one is filled from the
    // object.
    named.saveName = "TreasureChest";
    named.ValidateSaveName();
    EXPECT_EQ(named.gameObject().name(), "TreasureChest");
    EXPECT_FALSE(named.IsBlueprint());
}

TEST(Event, AHandlerRemovedWhileRaisingIsNotCalledAfterwards) {
    Event<int> event;
    std::vector<std::string> calls;
    Event<int>::Id second = 0;
    event.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        // The id is captured by reference, so it holds the real value by the time the event is
        // raised, although it was 0 when this handler was added.
        event.Remove(second);
        event.Add([&](int) { calls.push_back("late"); });
    });
    second = event.Add([&](int) { calls.push_back("second"); });
    event.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first 1"});
    calls.clear();
    event.Invoke(2);
    // The handler added during the first raise runs only now. This raise adds another, which has
    // to wait in turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late"}));
    EXPECT_TRUE(event.hasSubscribers());
}

} // namespace
