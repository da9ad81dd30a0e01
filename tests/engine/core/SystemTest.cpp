#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {
std::vector<std::string>* gJournal = nullptr;

struct Late : EngineSystem {
    int order() const override { return 5; }
    void OnUpdate(Engine&) override { gJournal->push_back("late update"); }
};
struct Early : EngineSystem {
    int order() const override { return -5; }
    void OnUpdate(Engine&) override { gJournal->push_back("early update"); }
    void OnLateUpdate(Engine&) override { gJournal->push_back("early late"); }
};
// Creates the early system the first time it runs, as a lazily made facility would.
struct Middle : EngineSystem {
    void OnUpdate(Engine& e) override {
        gJournal->push_back("middle update");
        e.GetSystem<Early>();
    }
};
} // namespace

TEST(Systems, RunInOrderAndOneMadeMidPhaseWaitsForTheNextPhase) {
    std::vector<std::string> j;
    gJournal = &j;
    {
        Engine e;
        e.GetSystem<Late>();
        e.GetSystem<Middle>();
        e.Step();
        // The early system appears during the update phase: nothing runs twice, and it joins
        // from the late-update phase on.
        EXPECT_EQ(j, (std::vector<std::string>{"middle update", "late update", "early late"}));
        j.clear();
        e.Step();
        EXPECT_EQ(j,
                  (std::vector<std::string>{"early update", "middle update", "late update", "early late"}));
    }
    gJournal = nullptr;
}
