/*
 * Drives the unit card popup through a real engine loop: an offer is queued as a reward step,
 * frames are stepped, cards are clicked, and the army, the popup and the queue are checked
 * afterwards. SetUp builds the popup by hand on top of the shared scene and leaves it inactive, so
 * opening an offer is what activates it. Offers go through the step queue or, where the queue does
 * not matter, straight through Init. The tests depend on timing: cards arrive 0.3 s apart, and a
 * pick takes effect about half a second after the click.
 */
#include "CardSceneFixture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "game/cards/Card.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/CardWorld.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/GameData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/UI_Popup.h"

using namespace cards_test;

namespace {

// The card popup as the screens hold it: three slots and a card template with its texts.
class CardPopupTest : public CardSceneTest {
  protected:
    // The base SetUp must run first, because it creates the world and the step queue that the rest
    // of this setup and the tests use. The popup object is switched off last, once its template,
    // slots and registration are in place.
    void SetUp() override {
        CardSceneTest::SetUp();
        engine_.resources().AddTemplate(
            "UI/Card", [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                engine::Engine::BuildScope scope(e);
                auto& go = e.CreateGameObject("Card", parent);
                auto& card = go.AddComponent<Card>();
                card.title = &e.CreateGameObject("Title", &go.transform()).AddComponent<engine::Text>();
                card.description =
                    &e.CreateGameObject("Description", &go.transform()).AddComponent<engine::Text>();
                card.recommendText =
                    &e.CreateGameObject("Recommend", &go.transform()).AddComponent<engine::Text>();
                return go;
            });
        auto& go = engine_.CreateGameObject("UnitSpawnPopup");
        popup_ = &go.AddComponent<UnitSpawnPopup>();
        auto& slots = engine_.CreateGameObject("Slots", &go.transform());
        for (int i = 0; i < 3; ++i)
            engine_.CreateGameObject("Slot", &slots.transform());
        // The lookup has to follow AddTemplate above, since it asks for the template by that same
        // name.
        popup_->cardBlueprint = engine_.resources().FindTemplate("UI/Card");
        popup_->cardSpawnParent = &slots.transform();
        CanvasController::Instance()->popups.emplace_back(&go);
        go.SetActive(false);
        // Two soldiers of each class give a starting army of 6. The tests compare against counts
        // taken before the click, so they do not rely on that number.
        Spawn(UnitClassType::Tank, 2);
        Spawn(UnitClassType::Archer, 2);
        Spawn(UnitClassType::Healer, 2);
    }

    // Opens an offer as a queued step, the way the level and the rewards do.
    void QueueOffer(CardSelectionPlace setup) {
        // The place is captured by value because the step may run after this method has returned.
        // With an idle queue it runs at once, which is why a test can check the popup right after
        // the call.
        sequence_->EnqueueReward([setup] { CardWorld::OpenUnitSpawnPopup(setup, nullptr); });
    }
    int ArmySize() const {
        return Count(UnitClassType::Tank) + Count(UnitClassType::Archer) + Count(UnitClassType::Healer);
    }
    int ShownRecommendations() const {
        int n = 0;
        // The bool adds 0 or 1, so the sum is the number of cards whose recommendation text is
        // switched on.
        for (auto& c : popup_->cards)
            n += c->recommendText->gameObject().activeSelf();
        return n;
    }

    UnitSpawnPopup* popup_ = nullptr;
};

TEST_F(CardPopupTest, CardsArriveOneByOneOnRealTimeWhileTheGameIsFrozen) {
    // Scaled time stands still from here on, so cards can arrive only if the popup waits on
    // unscaled time.
    engine_.time().set_timeScale(0);
    QueueOffer(CardSelectionPlace::IntroUnits);
    ASSERT_TRUE(popup_->gameObject().activeSelf());
    const float opened = engine_.time().unscaledTime();
    std::vector<float> arrivals;
    // 40 frames of 1/30 s are about 1.33 s, well past the third card at 0.6 s. The limit ends the
    // loop if cards stop arriving, and the assertion below then reports it.
    for (int frame = 0; frame < 40 && arrivals.size() < 3; ++frame) {
        engine_.Step();
        // Cards that arrive within one frame get the same time, so the list stays as long as the
        // popup's cards.
        while (arrivals.size() < popup_->cards.size())
            arrivals.push_back(engine_.time().unscaledTime() - opened);
    }
    ASSERT_EQ(arrivals.size(), 3u);
    const float frame = 1.0f / 30;
    // The tolerance is one and a half frames, 0.05 s: the first card must be there by 0.05 s, the
    // second between 0.25 and 0.35 s, the third between 0.55 and 0.65 s.
    EXPECT_LE(arrivals[0], 1.5f * frame);
    EXPECT_NEAR(arrivals[1], 0.3f, 1.5f * frame);
    EXPECT_NEAR(arrivals[2], 0.6f, 1.5f * frame);
}

TEST_F(CardPopupTest, IntroShowsNoRecommendationAndTheMixedOfferExactlyOne) {
    QueueOffer(CardSelectionPlace::IntroUnits);
    engine_.RunSeconds(1);
    ASSERT_EQ(popup_->cards.size(), 3u);
    EXPECT_EQ(ShownRecommendations(), 0);
    std::set<UnitClassType> classes;
    for (auto& c : popup_->cards) {
        classes.insert(*c->cardData.UnitBlueprint.soldierClass);
        // rfind with position 0 can match only at the start, so this asks whether the description
        // begins with a plus sign.
        EXPECT_EQ(c->description->text().rfind("+", 0), 0u) << c->description->text();
    }
    EXPECT_EQ(classes.size(), 3u);

    // Init on the open popup replaces the offer: the count below is 3 again, not 6, and the intro
    // cards no longer take part in the recommendation count.
    popup_->Init(CardSelectionPlace::IntroMix);
    engine_.RunSeconds(1);
    ASSERT_EQ(popup_->cards.size(), 3u);
    EXPECT_EQ(ShownRecommendations(), 1);
    EXPECT_TRUE(popup_->cards[static_cast<size_t>(popup_->recommendedIndex())]
                    ->recommendText->gameObject()
                    .activeSelf());
}

TEST_F(CardPopupTest, PickAppliesHalfASecondLaterThenTheOffersGoAndTheNextStepStarts) {
    QueueOffer(CardSelectionPlace::IntroUnits);
    bool nextStep = false;
    // This step waits behind the offer and runs when the offer releases the queue, so the flag
    // shows when that happens.
    sequence_->EnqueueReward([&] { nextStep = true; });
    engine_.RunSeconds(1);
    ASSERT_EQ(popup_->cards.size(), 3u);
    Card* picked = popup_->cards[0].get();
    // Amount and class are read before the click, because the card is disposed of once it has
    // applied.
    const int amount = std::stoi(picked->cardData.SpawnAmount);
    const UnitClassType cls = *picked->cardData.UnitBlueprint.soldierClass;
    const int before = Count(cls);
    const int armyBefore = ArmySize();
    // A Ref, not a raw pointer, because the test asks after the card's destruction whether it is
    // still alive; the Ref then tests false.
    engine::Ref<Card> other = popup_->cards[1];

    picked->OnClick();
    other->OnClick(); // closing the offer disposes of this one before it applies
    // 0.4 s falls short of the half second, so nothing may have changed yet. The further 0.2 s
    // brings the total to 0.6 s, past the moment the pick applies.
    engine_.RunSeconds(0.4f);
    EXPECT_EQ(ArmySize(), armyBefore);
    EXPECT_FALSE(nextStep);
    engine_.RunSeconds(0.2f);
    EXPECT_EQ(Count(cls), before + amount);
    EXPECT_EQ(ArmySize(), armyBefore + amount);
    EXPECT_FALSE(popup_->gameObject().activeSelf());
    EXPECT_TRUE(popup_->cards.empty());
    // One more frame lets the destruction of the other card and the start of the queued step show.
    engine_.Step();
    EXPECT_FALSE(other);
    EXPECT_TRUE(nextStep);
}

TEST_F(CardPopupTest, ACardKeptForLaterWaitsInTheHandUntilPlayedFromThere) {
    auto& hand = engine_.CreateGameObject("Hand").AddComponent<CardHandOverlay>();
    // One position is enough, since a single card is kept here.
    hand.templatePositions = {&engine_.CreateGameObject("Slot", &hand.transform()).transform()};
    sequence_->EnqueueReward(
        [] { CardWorld::OpenUnitSpawnPopup(CardSelectionPlace::IntroMix, nullptr, true); });
    bool nextStep = false;
    sequence_->EnqueueReward([&] { nextStep = true; });
    engine_.RunSeconds(1);
    ASSERT_EQ(popup_->cards.size(), 3u);
    const auto recommended = static_cast<size_t>(popup_->recommendedIndex());
    // The recommended card is picked on purpose, so that its recommendation text can be seen to go
    // out when it moves to the hand.
    engine::Ref<Card> picked = popup_->cards[recommended];
    // The modulo wraps round to another card of the three: with index 2 recommended, (2 + 1) % 3
    // gives card 0.
    engine::Ref<Card> other = popup_->cards[(recommended + 1) % 3];
    ASSERT_TRUE(picked->recommendText->gameObject().activeSelf());
    const int amount = std::stoi(picked->cardData.SpawnAmount);
    const UnitClassType cls = *picked->cardData.UnitBlueprint.soldierClass;
    const int before = Count(cls);
    const int armyBefore = ArmySize();

    picked->OnClick();
    // These checks run without stepping the engine, so closing, the move to the hand and the
    // release of the queue must all happen inside OnClick.
    EXPECT_FALSE(popup_->gameObject().activeSelf()) << "the offer closes at once";
    EXPECT_FALSE(picked->recommendText->gameObject().activeSelf()) << "a hand card is recommended no more";
    EXPECT_TRUE(nextStep);
    ASSERT_EQ(hand.myCards.size(), 1u);
    EXPECT_EQ(hand.myCards[0].get(), picked.get());
    engine_.RunSeconds(1);
    EXPECT_EQ(ArmySize(), armyBefore) << "kept, not played";
    EXPECT_FALSE(other) << "the cards not picked are gone";

    // The same card is clicked a second time, now from the hand. This click starts the usual half
    // second, after which the soldiers appear and the card leaves the hand and is destroyed.
    picked->OnClick();
    engine_.RunSeconds(0.6f);
    EXPECT_EQ(Count(cls), before + amount);
    EXPECT_EQ(ArmySize(), armyBefore + amount);
    EXPECT_TRUE(hand.myCards.empty());
    EXPECT_FALSE(picked);
}

TEST_F(CardPopupTest, ASecondTapWhileTheOfferSlidesAwayNeverApplies) {
    auto& anim = popup_->gameObject().AddComponent<engine::Animator>();
    // The events sit at the end of their states, so the popup hears that it has closed 0.4 s after
    // the slide starts. That leaves a span in which the offer is closing but its cards still
    // exist.
    anim.set_controller(engine::AnimatorController::Builder("Popup")
                            .State("PopupSlideOpen", 0.2f)
                            .Event(0.2f, "OpenAnimationComplete")
                            .State("PopupSlideClosed", 0.4f)
                            .Event(0.4f, "CloseAnimationComplete")
                            .Build());
    popup_->anim = &anim;
    popup_->animCloseName = "PopupSlideClosed";
    QueueOffer(CardSelectionPlace::IntroUnits);
    // The two queued steps do not complete themselves, so one release runs just the first and the
    // counter stays at 1. A second release from the late tap would raise it to 2.
    int stepsAfter = 0;
    sequence_->EnqueueReward([&] { ++stepsAfter; });
    sequence_->EnqueueReward([&] { ++stepsAfter; });
    engine_.RunSeconds(1);
    ASSERT_EQ(popup_->cards.size(), 3u);
    const int armyBefore = ArmySize();
    const int amount = std::stoi(popup_->cards[0]->cardData.SpawnAmount);
    engine::Ref<Card> second = popup_->cards[1];
    popup_->cards[0]->OnClick();
    // 0.2 s is halfway through the 0.4 s closing slide, so the second card can still be tapped.
    engine_.RunSeconds(0.2f);
    second->OnClick();
    engine_.RunSeconds(1.5f);
    EXPECT_EQ(ArmySize(), armyBefore + amount);
    EXPECT_EQ(stepsAfter, 1) << "one pick releases the queue once";
    EXPECT_FALSE(popup_->gameObject().activeSelf());
}

TEST_F(CardPopupTest, NormalOfferRecordsTheSelectedGodAsTheLastKilled) {
    GameData::UnlockGod(GodType::GodOfMagic);
    GameData::set_CurrentSelectedGod(GodType::GodOfMagic);
    // The killed god starts out different from the selected one, so the change made by Init is
    // visible.
    GameData::set_CurrentKilledGod(GodType::GodOfBlood);
    popup_->Init(CardSelectionPlace::Normal);
    EXPECT_EQ(GameData::CurrentKilledGod(), GodType::GodOfMagic);
    engine_.RunSeconds(1);
    ASSERT_EQ(popup_->cards.size(), 3u);
    // No other god killed in between: the next offer is the selected god's cards only.
    for (int round = 0; round < 5; ++round) {
        popup_->Init(CardSelectionPlace::Normal);
        engine_.RunSeconds(1);
        ASSERT_EQ(popup_->cards.size(), 3u);
        int empowering = 0;
        for (auto& c : popup_->cards) {
            EXPECT_EQ(c->cardData.CardGodType, GodType::GodOfMagic) << c->cardData.CardName;
            empowering += c->cardData.mySpecialUnlock == SpecialUnlocks::UpgradeGod;
        }
        EXPECT_LE(empowering, 1);
        EXPECT_EQ(ShownRecommendations(), 1);
    }
}

TEST_F(CardPopupTest, OpeningWithAnAnimationKeepsTheBlockerUntilItEndsAndNeverGoesNegative) {
    // The capture starts before any animation does, so the check at the end covers both offers.
    engine::LogCapture log;
    auto& blocker = engine_.CreateGameObject("Blocker");
    CanvasController::Instance()->interactionBlocker = &blocker;
    auto& anim = popup_->gameObject().AddComponent<engine::Animator>();
    anim.set_controller(engine::AnimatorController::Builder("Popup")
                            .State("PopupSlideOpen", 0.2f)
                            .Event(0.2f, "OpenAnimationComplete")
                            .Build());
    popup_->anim = &anim;
    // Another element still sliding in when the offer opens.
    auto& otherGo = engine_.CreateGameObject("Other");
    // The object stays inactive until its animator is assigned, so that activating it is what
    // starts the opening slide and raises the count to 1.
    otherGo.SetActive(false);
    auto& other = otherGo.AddComponent<UI_Popup>();
    auto& otherAnim = otherGo.AddComponent<engine::Animator>();
    otherAnim.set_controller(engine::AnimatorController::Builder("Other")
                                 .State("PopupSlideOpen", 1.0f)
                                 .Event(1.0f, "OpenAnimationComplete")
                                 .Build());
    other.anim = &otherAnim;
    otherGo.SetActive(true);
    ASSERT_EQ(CanvasController::AnimationCount(), 1);

    for (int offer = 0; offer < 2; ++offer) {
        QueueOffer(CardSelectionPlace::IntroUnits);
        // On the first offer the other element is still sliding, so 1 + 1 = 2. By the second it
        // has long finished, which leaves the popup's own animation, 1.
        EXPECT_EQ(CanvasController::AnimationCount(), offer == 0 ? 2 : 1) << "offer " << offer;
        EXPECT_TRUE(blocker.activeSelf()) << "offer " << offer;
        // 1.5 s outlasts both the 1.0 s slide and the popup's 0.2 s, so the count must be back at
        // exactly 0 and the blocker off.
        engine_.RunSeconds(1.5f);
        EXPECT_EQ(CanvasController::AnimationCount(), 0) << "offer " << offer;
        EXPECT_FALSE(blocker.activeSelf()) << "offer " << offer;
        popup_->Close();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Negative animationCount!"), 0);
}

} // namespace
