/*
 * Drives the armory screen inside the running game scenes, mostly through taps on real buttons,
 * and checks what the screen shows, what the save holds and what stands on the menu island.
 * ArmoryRun writes the unlocked and selected gods to an in-memory store, loads the scenes and lets
 * the menu settle. A test then opens the armory from the bottom bar and taps cards or calls the
 * screen directly. GameData is shared between test and game, so a choice made on the screen can be
 * read back there or from the store itself.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/cards/TemplateCard.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/progression/ArmoryMenuUI.h"
#include "game/progression/GodBarInfoMainMenu.h"
#include "game/progression/GodMilestones.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/MainUI.h"

#include <cmath>
#include <gtest/gtest.h>

using GodType = Enums::GodType;

namespace {

// One bit per god at the position of its enum value: a god with value 2 gives 1 << 2 = 4. Masks
// for several gods are joined with |.
constexpr int Bit(GodType god) {
    return 1 << static_cast<int>(god);
}

// The game scene on an in-memory save, with the unlocked and selected gods given, and the taps
// a player makes.
struct ArmoryRun {
    // The order of these members matters. The store and its scope come first so that the members
    // after them are built with the save in place, and since destruction runs backwards, the
    // engine is gone before the content and the store it worked with.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    TutorialDone tutorialDone;
    std::shared_ptr<const GameContent> content = GameContent::Load();
    engine::Engine engine{nullptr, 1};

    // The save is filled before the scenes load, so the menu comes up with these gods. The
    // selected god is unlocked as well, even when unlockedMask leaves it out.
    ArmoryRun(int unlockedMask, GodType selected) {
        GameData::set_UnlockedGodsMask(unlockedMask);
        GameData::UnlockGod(selected);
        GameData::set_CurrentSelectedGod(selected);
        RegisterGameScenes(engine, content);
        engine.LoadSceneNow(kLoaderSceneIndex);
        engine.RunSeconds(1.5f); // the menu has slid in
    }

    // The panel is looked up on each call and dereferenced at once, so the scenes must already be
    // loaded, which the constructor has seen to.
    ArmoryMenuUI& armory() { return *CanvasController::GetPanel<ArmoryMenuUI>(); }
    BottomBarUI& bar() { return *CanvasController::GetOverlay<BottomBarUI>(); }
    // Returns false for a null button or one the event system refuses, and then no game time
    // passes. A test can therefore use a false result as proof that a button is blocked.
    bool Tap(const engine::Button* button) {
        if (!button || !engine::EventSystem::Of(engine).TapButton(*button)) return false;
        engine.RunSeconds(1); // the press, the release and the screens' slides
        return true;
    }
    // Takes a pointer to a BottomBarUI member, so that one helper serves all the bar's buttons. If
    // the object has no Button component, b is null and Tap returns false.
    bool TapBar(engine::Ref<BottomBarButton> BottomBarUI::*which) {
        auto* b = (bar().*which)->gameObject().GetComponent<engine::Button>();
        return Tap(b);
    }
    // CardFor takes a position in allHeroes, not a god's enum value, hence the search. When the
    // god is missing, the failure is recorded and card 0 is returned, because a reference has to
    // refer to something and the test carries on.
    TemplateCard& Card(GodType god) {
        auto& heroes = armory().allHeroes;
        for (size_t i = 0; i < heroes.size(); ++i)
            if (heroes[i].godType == god) return *armory().CardFor(static_cast<int>(i));
        ADD_FAILURE() << "no card for " << GodTypeName(god);
        return *armory().CardFor(0);
    }
    // Reads the mark's own switch, not whether its parents are shown, so the answer does not
    // depend on the armory being open.
    bool ChosenMarkOn(GodType god) { return Card(god).transform().Find("Chosen")->gameObject().activeSelf(); }
    // The picture the showcase's model shows.
    std::string ModelPicture() {
        // A missing model and a missing picture give different words, so a failed comparison tells
        // which link of the chain broke instead of crashing on a null pointer.
        auto* model = armory().currentHeroObj.get();
        if (!model) return "no model";
        auto* body = model->transform().Find("Body");
        auto* img = body ? body->gameObject().GetComponent<engine::Image>() : nullptr;
        return img && img->sprite ? img->sprite->name : "no picture";
    }
    // The player's gods standing on the start island.
    std::vector<GodType> GodsOnStartIsland() {
        // Returns the whole list and not just the first god, so comparing it with a one-element
        // vector also catches an old god left standing beside the new one. Empty slots, other
        // teams and units without a God component are passed over.
        std::vector<GodType> out;
        for (auto& u : GameManager::Instance()->StartIsland->UnitsOnIsland)
            if (u && u->team == UnitBase::Team::Player)
                if (auto* g = u->GetComponent<God>()) out.push_back(g->myType);
        return out;
    }
    // Gives the god's numbers as read from the content, before talent bonuses. An unknown god is
    // recorded as a failure and the first record stands in.
    const HeroRecord& Record(GodType god) {
        for (auto& h : content->armory->heroes)
            if (h.godType == god) return h;
        ADD_FAILURE() << "no record for " << GodTypeName(god);
        return content->armory->heroes.front();
    }
};

} // namespace

TEST(Armory, OpensOnTheSavedGodAndATapOnAnotherSavesItAndPutsItOnTheMenuIsland) {
    ArmoryRun run(Bit(GodType::GodOfWar) | Bit(GodType::GodOfMagic) | Bit(GodType::GodOfNature),
                  GodType::GodOfMagic);
    // After the first win, with the armory's own step done: the new god's step comes.
    PlayerData::Tutorials::ShouldSelectNewGod().set_value(true);
    PlayerData::Tutorials::IsFirstWin().set_value(true);
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    ArmoryMenuUI& armory = run.armory();
    ASSERT_TRUE(armory.gameObject().activeInHierarchy()) << "the armory screen is open";
    EXPECT_FALSE(CanvasController::GetPanel<MainUI>()->gameObject().activeSelf());
    EXPECT_EQ(armory.heroNameText->text(), "God of Magic");
    // The expected numbers are worked out from the battle record and not from the armory's own, so
    // the screen is tied to what the god does in a fight: rounded health, and damage per hit
    // divided by the seconds between hits.
    const GodRecord* magic = run.content->battle->FindGod(GodType::GodOfMagic);
    ASSERT_NE(magic, nullptr);
    EXPECT_EQ(armory.hpText->text(), std::to_string(static_cast<int>(std::lround(magic->MaxHealth))));
    EXPECT_EQ(armory.atkText->text(),
              std::to_string(static_cast<int>(std::lround(magic->Damage / magic->AttackCooldown))));
    EXPECT_EQ(armory.defText->text(), "10");
    EXPECT_EQ(run.ModelPicture(), "god_2_magic");
    EXPECT_EQ(armory.currentHeroObj->transform().parent(), armory.heroSpawnPoint.get());
    EXPECT_EQ(armory.bannerImage->sprite->name, "armory_banner_god2");
    EXPECT_EQ(armory.weaponIcon->sprite->name, "icon_weapon_god2");
    EXPECT_TRUE(run.ChosenMarkOn(GodType::GodOfMagic));
    EXPECT_TRUE(PlayerData::Tutorials::ShouldSelectNewGod().value()) << "opening is not choosing";

    // Taken after the armory has opened, so flushes caused by opening it do not count towards the
    // tap that follows.
    const int flushes = run.store.flushCount();
    ASSERT_TRUE(run.Tap(run.Card(GodType::GodOfNature).selectButton.get()));
    EXPECT_FALSE(PlayerData::Tutorials::ShouldSelectNewGod().value());
    // Reads the key from the store itself, which shows that the choice went past GameData and into
    // the save.
    EXPECT_EQ(run.store.GetInt("CurrentSelectedGod"), static_cast<int>(GodType::GodOfNature));
    EXPECT_GT(run.store.flushCount(), flushes) << "the choice is written to disk at once";
    EXPECT_EQ(armory.heroNameText->text(), "God of Nature");
    EXPECT_EQ(run.ModelPicture(), "god_4_nature");
    // The count covers all children of the spawn point, so a model left behind would show up here
    // even though currentHeroObj already points to the new one.
    EXPECT_EQ(armory.heroSpawnPoint->childCount(), 1) << "the old model is gone by the frame's end";
    EXPECT_TRUE(run.ChosenMarkOn(GodType::GodOfNature));
    EXPECT_FALSE(run.ChosenMarkOn(GodType::GodOfMagic));

    // Back on the menu the chosen god stands on the island and the strip describes it.
    ASSERT_TRUE(run.TapBar(&BottomBarUI::levelBtn));
    auto* menu = CanvasController::GetPanel<MainUI>();
    ASSERT_TRUE(menu->gameObject().activeInHierarchy());
    // Equality with a one-element list means that Nature is there and that Magic, which was
    // selected at the start, has been taken off.
    EXPECT_EQ(run.GodsOnStartIsland(), std::vector<GodType>{GodType::GodOfNature});
    ASSERT_TRUE(menu->currentGod);
    EXPECT_EQ(menu->currentGod->myType, GodType::GodOfNature);
    auto* strip = menu->gameObject().GetComponentInChildren<GodBarInfoMainMenu>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->titleText->text(), "God of Nature");
    EXPECT_EQ(strip->titleBG->sprite->name, "infobar_top_god4");
}

TEST(Armory, ALockedGodsCardCannotBeTappedAndShowsTheCrownsItNeeds) {
    ArmoryRun run(GameData::DefaultUnlockedMask, GodType::GodOfWar);
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    auto& events = engine::EventSystem::Of(run.engine);
    auto milestones = GodMilestones::Find(run.engine.resources());
    ASSERT_TRUE(milestones);
    ASSERT_EQ(run.armory().allHeroes.size(), 6u);
    for (const HeroData& hero : run.armory().allHeroes) {
        SCOPED_TRACE(GodTypeName(hero.godType));
        TemplateCard& card = run.Card(hero.godType);
        // The text is fetched for the unlocked War card too, whose locked part is switched off.
        // The crown label must therefore exist on each card.
        auto* crowns = card.lockedGO->transform().Find("Crowns")->gameObject().GetComponent<engine::Text>();
        if (hero.godType == GodType::GodOfWar) {
            EXPECT_FALSE(card.lockedGO->activeSelf());
            EXPECT_TRUE(events.CanTap(*card.selectButton));
            continue;
        }
        // Asks about the whole chain of parents, since the lock has to be visible on screen. For
        // War above, its own switch being off is enough.
        EXPECT_TRUE(card.lockedGO->activeInHierarchy());
        EXPECT_EQ(crowns->text(), std::to_string(milestones->CrownsToUnlock(hero.godType)));
        EXPECT_FALSE(events.CanTap(*card.selectButton));
        // CanTap gives the event system's answer, and this makes the attempt as well. After the
        // loop the selection must still be War, although all the locked cards were tried.
        EXPECT_FALSE(run.Tap(card.selectButton.get()));
    }
    EXPECT_EQ(GameData::CurrentSelectedGod(), GodType::GodOfWar);
    EXPECT_EQ(run.armory().heroNameText->text(), "God of War");

    // Unlocking a god while the armory is open opens its card at once.
    TemplateCard& magic = run.Card(GodType::GodOfMagic);
    // No frame runs between the unlock and the next check, so the card has to react within this
    // call. The reference was taken beforehand, which means the same card object changes and is
    // not replaced by a new one.
    GameData::UnlockGod(GodType::GodOfMagic);
    EXPECT_FALSE(magic.lockedGO->activeSelf());
    ASSERT_TRUE(run.Tap(magic.selectButton.get()));
    EXPECT_EQ(GameData::CurrentSelectedGod(), GodType::GodOfMagic);
}

TEST(Armory, AnIndexOutsideTheListChangesNothing) {
    ArmoryRun run(Bit(GodType::GodOfWar) | Bit(GodType::GodOfMagic), GodType::GodOfMagic);
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    ArmoryMenuUI& armory = run.armory();
    // The address is kept to show that the very same model stays. Spawning an identical one again
    // would leave the name and picture right but change the pointer.
    engine::GameObject* model = armory.currentHeroObj.get();
    ASSERT_NE(model, nullptr);
    const int flushes = run.store.flushCount();
    // One below the first index, one past the last, and one far outside, so both ends of the range
    // check are covered.
    for (int index : {-1, static_cast<int>(armory.allHeroes.size()), 1000}) {
        armory.SelectHero(index);
        // Removed objects disappear by the end of a frame, so one frame is run before the model is
        // checked.
        run.engine.RunFrames(1);
        EXPECT_EQ(armory.currentHeroObj.get(), model) << index;
    }
    EXPECT_EQ(GameData::CurrentSelectedGod(), GodType::GodOfMagic);
    EXPECT_EQ(armory.heroNameText->text(), "God of Magic");
    // An unchanged count means that a refused index does not write the save either, not even with
    // the same god again.
    EXPECT_EQ(run.store.flushCount(), flushes);
}

TEST(Armory, ASavedGodWithoutAnEntrySelectsTheFirstAndSavesIt) {
    // A save from a build with other gods, say: the armory falls back to its first god.
    ArmoryRun run(GameData::DefaultUnlockedMask, GodType::Default);
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    // Compared with the first entry of the list and not with a fixed name, so reordering the
    // armory does not break the test.
    EXPECT_EQ(run.armory().heroNameText->text(), run.armory().allHeroes.front().heroName);
    EXPECT_EQ(GameData::CurrentSelectedGod(), run.armory().allHeroes.front().godType);
}

TEST(Armory, ScrollsToItsPositionClampedAndToTheTop) {
    ArmoryRun run(GameData::DefaultUnlockedMask, GodType::GodOfWar);
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    ArmoryMenuUI& armory = run.armory();
    ASSERT_TRUE(armory.myScrollRect);
    // The six cards are taller than the view, so the list really scrolls.
    ASSERT_GT(armory.myScrollRect->contentBounds().height, armory.myScrollRect->viewRect().height);
    // Pairs of requested and resulting position, where 1 is the top of the list. Values inside 0
    // to 1 pass through, while -2 ends at 0 and 3 at 1.
    for (auto [pos, expected] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {-2.0f, 0.0f}, {3.0f, 1.0f}}) {
        armory.scrollToPos = pos;
        // Takes no argument: the target is whatever scrollToPos holds, so the field has to be set
        // first.
        armory.ScrollToIndex();
        EXPECT_NEAR(armory.myScrollRect->verticalNormalizedPosition(), expected, 1e-3f) << pos;
    }
    armory.ScrollToTop();
    EXPECT_NEAR(armory.myScrollRect->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST(Armory, RefreshShowsTheSavedGodAtOnceAfterAPurchaseAMomentLaterAndClearAllRemovesTheCards) {
    ArmoryRun run(Bit(GodType::GodOfWar) | Bit(GodType::GodOfMagic), GodType::GodOfMagic);
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    ArmoryMenuUI& armory = run.armory();
    // Written straight to the save without touching a card. The screen is expected to show it
    // after Refresh, with no frame in between.
    GameData::set_CurrentSelectedGod(GodType::GodOfWar);
    armory.Refresh();
    EXPECT_EQ(armory.heroNameText->text(), "God of War");

    GameData::UnlockGod(GodType::GodOfMagic);
    GameData::set_CurrentSelectedGod(GodType::GodOfMagic);
    armory.OnPurchasedPerk();
    // The update after a purchase is delayed. At 0.05 s the old name must still be there, and at
    // 0.15 s in total the new one, so the delay has to lie between the two.
    run.engine.RunSeconds(0.05f);
    EXPECT_EQ(armory.heroNameText->text(), "God of War");
    run.engine.RunSeconds(0.1f);
    EXPECT_EQ(armory.heroNameText->text(), "God of Magic");

    // A copy, because ClearAll empties the armory's own list. The copied references turn false
    // once their objects are destroyed, which is how the loop below sees that the cards themselves
    // are gone.
    std::vector<engine::Ref<engine::GameObject>> cards = armory.smal;
    ASSERT_EQ(cards.size(), 6u);
    armory.ClearAll();
    run.engine.RunFrames(1);
    EXPECT_TRUE(armory.smal.empty());
    for (auto& card : cards)
        EXPECT_FALSE(card);
    EXPECT_FALSE(ArmoryMenuUI::ShowNotification());
    EXPECT_FALSE(armory.GetFirstUnidentifiedButton());
}

TEST(Armory, TheNumbersIncludeWhatTheTalentCardsAddToTheGod) {
    ArmoryRun run(GameData::DefaultUnlockedMask, GodType::GodOfWar);
    ArmoryMenuUI& armory = run.armory();
    TalentBonuses bonus;
    bonus.healthMultiplier = 1.3f;
    bonus.damageMultiplier = 1.1f;
    bonus.attackSpeedMultiplier = 1.2f;
    // Set before the armory is opened, so that the numbers are already worked out with the bonuses
    // when the screen appears. The lambda holds its own copy of bonus.
    armory.talentBonuses = [bonus] { return bonus; };
    ASSERT_TRUE(run.TapBar(&BottomBarUI::armoryMenuBtn));
    const HeroRecord& war = run.Record(GodType::GodOfWar);
    EXPECT_EQ(armory.hpText->text(), std::to_string(std::lround(static_cast<float>(war.hp) * 1.3f)));
    // Attack is damage over time, so both multipliers apply: an attack of 17 would give 17 * 1.1 *
    // 1.2 = 22.44, shown as 22. The product is rounded once at the end, and defence stays at 10
    // because none of these bonuses touches it.
    EXPECT_EQ(armory.atkText->text(), std::to_string(std::lround(static_cast<float>(war.atk) * 1.1f * 1.2f)));
    EXPECT_EQ(armory.defText->text(), "10");
}
