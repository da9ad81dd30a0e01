/*
 * Tests the choice between a god's two cards and the locked look of a god card. The popup scene is
 * built by hand with two templates and two slots, opened through the canvas controller and stepped
 * until the cards arrive; a click then has to reach the god standing on the island. The lock test
 * needs no battle scene, just a save, an engine and one card that reacts to the unlock event.
 */
#include "game/cards/GodCardsPopup.h"

#include "CardSceneFixture.h"
#include "game/battle/God.h"
#include "game/cards/CardElement.h"
#include "game/cards/TemplateCard.h"
#include "game/data/GameData.h"
#include "game/ui/CanvasController.h"

using namespace cards_test;

namespace {

// Adds an inactive god card popup to the battle scene, with one god unlocked, selected and
// standing on the island, so that a picked card has a receiver.
class GodCardsPopupTest : public CardSceneTest {
  protected:
    void SetUp() override {
        CardSceneTest::SetUp();
        for (const char* name : {"UI/GodCardDefensive", "UI/GodCardOffensive"}) {
            engine_.resources().AddTemplate(
                name, [name](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                    auto& go = e.CreateGameObject(name, parent);
                    go.AddComponent<CardElement>();
                    return go;
                });
        }
        auto& go = engine_.CreateGameObject("GodCardsPopup");
        popup_ = &go.AddComponent<GodCardsPopup>();
        auto& slots = engine_.CreateGameObject("Slots", &go.transform());
        // The slots lie at x = 0 * 4 - 2 = -2 and 1 * 4 - 2 = 2, so a card's position shows which
        // slot it took.
        for (int i = 0; i < 2; ++i)
            engine_.CreateGameObject("Slot", &slots.transform())
                .transform()
                .set_position({i * 4.0f - 2, 1, 0});
        popup_->cardSpawnParent = &slots.transform();
        popup_->cardParent = &go.transform();
        popup_->cardBlueprint = engine_.resources().FindTemplate("UI/GodCardDefensive");
        popup_->cardBlueprintAttack = engine_.resources().FindTemplate("UI/GodCardOffensive");
        CanvasController::Instance()->popups.emplace_back(&go);
        go.SetActive(false);

        GameData::UnlockGod(GodType::GodOfMagic);
        GameData::set_CurrentSelectedGod(GodType::GodOfMagic);
        world_.unitManager->SpawnGod(UnitTemplates::God(engine_, GodType::GodOfMagic), nullptr, world_.island,
                                     UnitBase::Team::Player);
        // The game starts paused so that the test can see the pick end the pause.
        world_.gameManager->isPause = true;
    }
    GodCardsPopup* popup_ = nullptr;
};

TEST_F(GodCardsPopupTest, OffersTheSelectedGodsTwoCardsAndTheTappedOneGoesToTheGod) {
    // Time is frozen while the cards arrive, so their delay has to run on real time: one card
    // after 0.2 s, both after 0.5 s.
    engine_.time().set_timeScale(0);
    CanvasController::Open(CanvasController::Popups::GodCardsPopup);
    engine_.RunSeconds(0.2f);
    ASSERT_EQ(popup_->spawnedCards.size(), 1u);
    engine_.RunSeconds(0.3f);
    ASSERT_EQ(popup_->spawnedCards.size(), 2u);
    CardElement* attack = popup_->spawnedCards[0].get();
    CardElement* shield = popup_->spawnedCards[1].get();
    EXPECT_EQ(attack->gameObject().name(), "UI/GodCardOffensive");
    EXPECT_EQ(shield->gameObject().name(), "UI/GodCardDefensive");
    EXPECT_EQ(attack->myGodCardData->myGodCardAgressionType, Enums::GodCardAgressionType::Offensive);
    EXPECT_EQ(shield->myGodCardData->myGodCardAgressionType, Enums::GodCardAgressionType::Defensive);
    EXPECT_EQ(attack->myGodCardData->CardGodType, GodType::GodOfMagic);
    EXPECT_FLOAT_EQ(attack->transform().position().x, -2);
    EXPECT_FLOAT_EQ(shield->transform().position().x, 2);

    // Scaled time runs again before the clicks, and the 0.6 s that follow give the chosen card
    // time to reach the god.
    engine_.time().set_timeScale(1);
    shield->OnClick();
    attack->OnClick(); // the popup closes with the first: this one never arrives
    engine_.RunSeconds(0.6f);
    God* god = world_.unitManager->GetPlayerGod();
    ASSERT_TRUE(god && god->myCardData);
    // The god must hold the shield's healing ability. Had the second click counted, the attack
    // card's data could have replaced it.
    EXPECT_EQ(god->myCardData->myAbbility, Enums::GodAbbilites::HealUnits);
    // The card's health value acts as a factor on the maximum, not as an amount added to it.
    EXPECT_FLOAT_EQ(god->_currentHealth, god->MaxHealth * shield->myGodCardData->BoostGodHP);
    EXPECT_FALSE(world_.gameManager->isPause);
    EXPECT_FALSE(popup_->gameObject().activeSelf());
}

TEST(TemplateCardTest, ShowsTheLockUntilTheGodUnlocks) {
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    engine::Engine e;
    auto& go = e.CreateGameObject("GodCard");
    // The card stays inactive while its fields are filled in, so that it first becomes active with
    // its lock, button and title already set.
    go.SetActive(false);
    auto& card = go.AddComponent<TemplateCard>();
    card.godType = GodType::GodOfNature;
    card.lockedGO = &e.CreateGameObject("Lock", &go.transform());
    card.selectButton = &e.CreateGameObject("Button", &go.transform()).AddComponent<engine::Button>();
    card.titleText = &e.CreateGameObject("Title", &go.transform()).AddComponent<engine::Text>();
    go.SetActive(true);
    EXPECT_TRUE(card.lockedGO->activeSelf());
    EXPECT_FALSE(card.selectButton->interactable);
    // A locked card dims its title to an alpha of 0.6; unlocking brings it back to 1.
    EXPECT_FLOAT_EQ(card.titleText->color.a, 0.6f);

    GameData::UnlockGod(GodType::GodOfMagic); // another god: no change
    EXPECT_TRUE(card.lockedGO->activeSelf());
    GameData::UnlockGod(GodType::GodOfNature);
    EXPECT_FALSE(card.lockedGO->activeSelf());
    EXPECT_TRUE(card.selectButton->interactable);
    EXPECT_FLOAT_EQ(card.titleText->color.a, 1.0f);

    // Disabled cards stop listening.
    go.SetActive(false);
    // This card is the one listener in the test, so an event with no subscribers means that
    // disabling it removed its subscription.
    EXPECT_FALSE(GameData::OnGodUnlockedChanged().hasSubscribers());
}

} // namespace
