/*
 * Loads the game's scenes from the loader onward, then taps cards on the main menu to check that a
 * locked card shows a bubble naming the level to win and that the bubble goes away by itself.
 * SetUp steps the engine until the menu is active, and the tests then act on single cards through
 * Tap and HintShown.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"
#include "game/cards/CardLooks.h"
#include "game/data/ContentFolder.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/MainUI.h"
#include "ui/LabelFit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The main menu of a player who has played before, tapped with a finger.
class LockedLevelHintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerData::Levels::IsFirstTimeStarting().set_value(false);
        RegisterGameScenes(engine_);
        engine_.LoadSceneNow(kLoaderSceneIndex);
        // The menu appears some frames after the loader scene, so it is looked up again after each
        // step. The bound of 600 frames ends the wait if it never comes, and the test's first
        // assertion then reports that.
        for (int i = 0; i < 600 && !(menu_ && menu_->gameObject().activeInHierarchy()); ++i) {
            engine_.Step();
            menu_ = engine_.FindObjectOfType<MainUI>(true);
        }
        engine_.RunFrames(30);
    }
    bool HintShown(const MainLevelElement& card) const {
        return card.lockedHint && card.lockedHint->activeInHierarchy();
    }
    bool Tap(const MainLevelElement& card) {
        const bool tapped = engine::EventSystem::Of(engine_).Tap(card.gameObject());
        engine_.RunFrames(3);
        return tapped;
    }

    engine::MemoryStore store_;
    SaveStore::Scope scope_{store_};
    // No tutorial step dims the menu.
    TutorialDone tutorialDone_;
    engine::Engine engine_{nullptr, 3};
    MainUI* menu_ = nullptr;
};

TEST_F(LockedLevelHintTest, ALockedCardSaysWhichLevelToWinAndTheBubbleGoes) {
    ASSERT_TRUE(menu_ && menu_->gameObject().activeInHierarchy());
    ASSERT_GE(menu_->levels.size(), 3u);
    MainLevelElement& open = *menu_->levels[0];
    MainLevelElement& locked = *menu_->levels[1];
    ASSERT_TRUE(locked.locked && locked.locked->activeInHierarchy());
    EXPECT_FALSE(HintShown(locked));

    ASSERT_TRUE(Tap(locked)) << "the locked card cannot be tapped";
    ASSERT_TRUE(HintShown(locked));
    // The tapped card has index 1, so it is the second level, and the one to win before it is
    // number 1.
    EXPECT_EQ(locked.lockedHintText->text(), "Win level 1 first");
    labelfit::LabelMeasure measure(DefaultContentDir());
    if (measure) {
        auto misfit =
            measure.Misfit(*locked.lockedHintText, CardLooks::Load(DefaultContentDir()).minLabelSize);
        EXPECT_FALSE(misfit) << *misfit;
    }
    // It goes by itself.
    engine_.RunFrames(static_cast<int>(std::ceil(MainLevelElement::kHintSeconds * 30)) + 5);
    // The wait above counts 30 frames per hint second, rounded up, plus five spare.
    EXPECT_FALSE(HintShown(locked));

    // An open card has nothing to say.
    Tap(open);
    EXPECT_FALSE(HintShown(open));
}

} // namespace
