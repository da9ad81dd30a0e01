/*
 * Checks how the main menu shows coins and crowns, how the victory popup queues crowns, and how
 * two small picture components behave. The menu tests share a rig built with a one-milestone
 * track: they change amounts through PlayerData or GameData and read the texts. Coins update on an
 * event, while queued crowns are stored and shown by the track after the menu opens again.
 */
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ImageDataDisplayerBase.h"
#include "game/ui/NoImage.h"
#include "game/ui/ResultPopups.h"
#include "progression/ProgressionRig.h"

using GodType = Enums::GodType;
using progression_test::MenuWithTrack;
using progression_test::Milestones;

namespace {

const GodMilestones kOne = Milestones({{10, GodType::GodOfMagic, "", "", ""}});

// A picture that shows one of two sprites for a flag, and counts its subscriptions.
class FlagPicture : public ImageDataDisplayerBase<bool> {
  public:
    int subscribed = 0;
    int settingsApplied = 0;
    // Subscribing adds one and unsubscribing takes one away, so 1 means exactly one live
    // subscription and 0 means the calls were balanced.
    void SubscribeOnChangedEvent() override { ++subscribed; }
    void UnsubscribeOnChangedEvent() override { --subscribed; }
    engine::SpritePtr GetSprite() override {
        return engine::MakeSprite(data ? "icon_gem_unlocked" : "icon_gem_locked");
    }
    void SetupImageSettings() override { ++settingsApplied; }
};

} // namespace

TEST(MainMenu, CoinsAndCrownsShowTheSavedAmountsAndFollowChanges) {
    MenuWithTrack rig(kOne);
    // Both amounts are stored before the menu opens, so the first checks cover the initial fill
    // and not a later change.
    PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, 420);
    GameData::set_CrownAmount(7);
    rig.OpenMenu();
    EXPECT_EQ(rig.p.coinsText->text(), "420");
    EXPECT_EQ(rig.track().crownAmountText->text(), "7");
    EXPECT_TRUE(rig.p.coinsText->gameObject().activeInHierarchy());
    EXPECT_TRUE(rig.track().crownAmountText->gameObject().activeInHierarchy());

    // 420 - 300 = 120, read without running a frame, so only the event can have refreshed the
    // text.
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, -300);
    EXPECT_EQ(rig.p.coinsText->text(), "120") << "coins follow the player data's change event";

    // Crowns raise no event: the track's count refreshes them as it stores them.
    GameData::QueueCrowns(5);
    CanvasController::ClosePanel(CanvasController::Panels::Main);
    rig.e.RunSeconds(0.5f);
    // The longer run gives the track time to count the 5 queued crowns onto the saved 7.
    rig.OpenMenu(1.5f);
    EXPECT_EQ(rig.track().crownAmountText->text(), "12");
    EXPECT_EQ(GameData::CrownAmount(), 12);
}

TEST(MainMenu, TheVictoryPopupQueuesTheCrownsItShows) {
    // kOne is shared by the tests, so the reward is changed on a copy.
    GodMilestones m = kOne;
    m.crownsPerWin = 14;
    MenuWithTrack rig(m);
    CanvasController::Open(CanvasController::Popups::Victory);
    auto* amount = rig.s.victory->transform().Find("Frame/Summary/Crowns/Value");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->gameObject().GetComponent<engine::Text>()->text(), "+14");
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 14);
}

TEST(ImageDataDisplayer, ShowsTheSpriteForItsDataWhileEnabled) {
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    engine::Engine e;
    auto& go = e.CreateGameObjectWith<engine::RectTransform>("Picture");
    auto& image = go.AddComponent<engine::Image>();
    auto& shown = go.AddComponent<FlagPicture>();
    // Adding the component to an active object enables it at once, so the sprite and the
    // subscription are there without a frame. The flag starts false, hence the locked icon.
    EXPECT_EQ(image.sprite->name, "icon_gem_locked");
    EXPECT_EQ(shown.subscribed, 1);
    shown.data = true;
    shown.OnDataChanged();
    EXPECT_EQ(image.sprite->name, "icon_gem_unlocked");
    // Settings are applied once on enabling and once for the data change.
    EXPECT_EQ(shown.settingsApplied, 2);
    go.SetActive(false);
    EXPECT_EQ(shown.subscribed, 0);
}

TEST(NoImage, TakesTapsAndDrawsNothing) {
    MenuWithTrack rig(kOne);
    rig.OpenMenu();
    auto* hit = rig.track().GetComponent<NoImage>();
    ASSERT_NE(hit, nullptr);
    // Going through Graphic makes the cast a run-time question about the object, whatever the
    // static type of hit is.
    EXPECT_EQ(dynamic_cast<engine::Image*>(static_cast<engine::Graphic*>(hit)), nullptr)
        << "no picture to draw";
    // The middle of the track is where a tap lands: on the area, not on the bar under it.
    auto& events = engine::EventSystem::Of(rig.e);
    EXPECT_EQ(events.ObjectUnder(engine::EventSystem::WindowPointOf(hit->gameObject())), &hit->gameObject());
}
