/*
 * Applies single cards to a small battle and checks what changes on the island: who was spawned,
 * at which level, with which multipliers, and which unlocks took effect. Each test puts units in
 * place, builds a card in code, calls Apply, and reads the rosters, the queue of overlay texts and
 * the game manager straight afterwards. That queue also holds earlier requests, so tests that
 * check it clear it just before the card. The last test asks the library which cards may be
 * offered at all.
 */
#include "CardSceneFixture.h"
#include "engine/core/Log.h"
#include "game/battle/God.h"
#include "game/feedback/SimpleFlash.h"
#include "game/feedback/TextOverlayManager.h"

#include <algorithm>

using namespace cards_test;
using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST_F(CardSceneTest, MultiplierAddsToTheClassAlreadyThere) {
    // The multiplier gives the new total, not the number added: with 4 archers, X2 adds 4, X3 adds
    // 8 and X1 adds none.
    struct Case {
        const char* amount;
        int added;
    };
    for (auto c : {Case{"X2", 4}, Case{"X3", 8}, Case{"X1", 0}}) {
        // The cases share one world, and a multiplier counts who is there, so leftovers of the
        // previous case would change the result. Entries may be empty by now, hence the check.
        for (auto& ref : world_.island->UnitsOnIsland)
            if (ref) engine_.DestroyImmediate(ref->gameObject());
        world_.island->UnitsOnIsland.clear();
        world_.unitManager->ActiveUnits.clear();
        Spawn(UnitClassType::Archer, 4);
        Spawn(UnitClassType::Tank, 1);
        SpawnCard(UnitClassType::Archer, c.amount).Apply({});
        EXPECT_EQ(Count(UnitClassType::Archer), 4 + c.added) << c.amount;
        EXPECT_EQ(Count(UnitClassType::Tank), 1) << c.amount;
    }
}

TEST_F(CardSceneTest, UnreadableMultiplierSpawnsNothingButStillUnlocks) {
    Spawn(UnitClassType::Archer, 2);
    // Begins like a multiplier, but no number follows.
    CardBase card = SpawnCard(UnitClassType::Archer, "Xtwo");
    card.mySpecialUnlock = SpecialUnlocks::UpgradeGod;
    LogCapture log;
    card.Apply({});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Invalid SpawnAmount format for X multiplier: Xtwo"));
    EXPECT_EQ(Count(UnitClassType::Archer), 2);
    // The spawn and the unlock are separate steps of Apply, so failing at the first must not cost
    // the player the second.
    EXPECT_TRUE(world_.gameManager->HeroSkillUnlocked);
}

TEST_F(CardSceneTest, CountSpawnsAtTheCardsLevel) {
    SpawnCard(UnitClassType::Tank, "3").Apply({});
    CardBase veterans = SpawnCard(UnitClassType::Healer, "2");
    // Levels count from zero on the unit: Level2 on the card becomes myLevel 1, and a card that
    // sets no level gives 0.
    veterans.SpawnUnitLevel = UnitLevel::Level2;
    veterans.Apply({});
    auto tanks = PlayerSoldiers(UnitClassType::Tank);
    auto healers = PlayerSoldiers(UnitClassType::Healer);
    ASSERT_EQ(tanks.size(), 3u);
    ASSERT_EQ(healers.size(), 2u);
    for (auto* t : tanks)
        EXPECT_EQ(t->myLevel, 0);
    for (auto* h : healers)
        EXPECT_EQ(h->myLevel, 1);
}

TEST_F(CardSceneTest, SoldiersACardBringsFlashAndSayTheyJoined) {
    Spawn(UnitClassType::Tank, 1);
    // Remembered before the card is applied. Afterwards this pointer is the only thing that tells
    // the old tank from the two new ones.
    Unit* veteran = PlayerSoldiers(UnitClassType::Tank).front();
    auto* overlays = TextOverlayManager::Instance();
    overlays->ClearRequests();
    SpawnCard(UnitClassType::Tank, "2").Apply({});
    auto tanks = PlayerSoldiers(UnitClassType::Tank);
    ASSERT_EQ(tanks.size(), 3u);
    // Collects the greeted objects with repeats, so the count below also catches a soldier greeted
    // twice.
    std::vector<const engine::GameObject*> greeted;
    for (const auto& text : overlays->requests().items())
        if (text.message == "JOINED") greeted.push_back(text.target.get());
    ASSERT_EQ(greeted.size(), 2u);
    for (Unit* t : tanks) {
        bool isNew = t != veteran;
        EXPECT_EQ(std::count(greeted.begin(), greeted.end(), &t->gameObject()), isNew ? 1 : 0);
        // Without a flash material the comparison below would say nothing about the flash.
        ASSERT_TRUE(t->flash && t->flash->flashMaterial);
        for (const auto& r : t->spriteRenderers)
            if (r) {
                // No step has run since Apply, so the newcomers still wear the flash material, and
                // the veteran must never have been given it.
                EXPECT_EQ(r->material == t->flash->flashMaterial, isNew);
            }
    }
}

TEST_F(CardSceneTest, BuffMultipliesEveryoneOnTheIslandAndShowsItsText) {
    Spawn(UnitClassType::Tank, 2);
    // An enemy is there on purpose: this buff makes no difference between the teams.
    Spawn(UnitClassType::Archer, 1, UnitBase::Team::Enemy);
    CardBase buff;
    buff.EffectType = CardEffectType::Buff;
    buff.DamageMultiplier = 1.5f;
    buff.HpMultiplier = 2;
    auto* overlays = TextOverlayManager::Instance();
    overlays->ClearRequests();
    buff.Apply({});
    // Applied twice to show that buffs multiply instead of replacing each other: 1.5 * 1.5 = 2.25
    // and 2 * 2 = 4.
    buff.Apply({});
    const auto& roster = world_.island->UnitsOnIsland;
    ASSERT_EQ(roster.size(), 3u);
    for (auto& u : roster) {
        EXPECT_FLOAT_EQ(u->damageMultiplier, 2.25f);
        EXPECT_FLOAT_EQ(u->HpMultiplier, 4.0f);
    }
    // Three units times two buffs, one text each.
    ASSERT_EQ(overlays->requests().items().size(), 6u);
    const auto& text = overlays->requests().items().front();
    EXPECT_EQ(text.message, "BUFF <sprite=17>");
    EXPECT_FLOAT_EQ(text.duration, 1.5f);
    EXPECT_FLOAT_EQ(text.fontSize, 7.5f);
    EXPECT_EQ(text.color, engine::Color(1, 0.92156863f, 0.015686275f, 1));
}

TEST_F(CardSceneTest, ABuffedSoldierHitsHarderAndHoldsMoreHealth) {
    Spawn(UnitClassType::Tank, 1);
    Spawn(UnitClassType::Tank, 1, UnitBase::Team::Enemy);
    auto& roster = world_.island->UnitsOnIsland;
    ASSERT_EQ(roster.size(), 2u);
    // Sorted out by team, so the test doesn't depend on the order of the roster.
    UnitBase* mine = roster[0]->team == UnitBase::Team::Player ? roster[0].get() : roster[1].get();
    UnitBase* theirs = mine == roster[0].get() ? roster[1].get() : roster[0].get();
    // Starting wounded matters: at full health, refilling to the new maximum would look the same
    // as scaling both values.
    mine->TakeDamage(nullptr, mine->MaxHealth / 2); // wounded before the buff
    const float cap = mine->MaxHealth, health = mine->_currentHealth;
    CardBase buff;
    buff.EffectType = CardEffectType::Buff;
    buff.DamageMultiplier = 2;
    buff.HpMultiplier = 1.5f;
    buff.Apply({});
    // Maximum and current health grow by the same factor, so the share stays. A unit at 50 of 100
    // would go to 75 of 150.
    EXPECT_FLOAT_EQ(mine->MaxHealth, cap * 1.5f);
    EXPECT_FLOAT_EQ(mine->_currentHealth, health * 1.5f);
    EXPECT_FLOAT_EQ(mine->GetHealthRatio(), health / cap);

    // The buffed tank's strike takes at least twice its base damage (a critical takes more).
    theirs->damageMultiplier = 1;
    auto* tank = mine->AsUnit();
    ASSERT_TRUE(tank);
    // A dodged strike takes nothing: strike until one lands.
    float taken = 0;
    // Health is read right after each strike, so the damage has to land within Attack. Twenty
    // tries bound the loop should no strike ever land.
    for (int i = 0; i < 20 && taken == 0; ++i) {
        const float before = theirs->_currentHealth;
        tank->Attack(theirs, mine->Damage);
        taken = before - theirs->_currentHealth;
    }
    // Damage is what was handed to Attack, so the factor of 2 has to come from the unit's own
    // multiplier during the strike.
    EXPECT_GE(taken, 2 * mine->Damage);
}

TEST_F(CardSceneTest, EmpoweringBuffMultipliesSilentlyAndUnlocksTheGodsSkill) {
    world_.unitManager->SpawnGod(UnitTemplates::God(engine_, GodType::GodOfWar), nullptr, world_.island,
                                 UnitBase::Team::Player);
    // Makes the god just spawned the player's one. It has to run after the spawn, as playerGod is
    // read next.
    world_.gameManager->AssignPlayerGod();
    God* god = world_.gameManager->playerGod.get();
    ASSERT_TRUE(god);
    Spawn(UnitClassType::Tank, 1);
    CardBase buff;
    buff.EffectType = CardEffectType::Buff;
    buff.DamageMultiplier = 1.2f;
    // This unlock is what sets the card apart from the plain buff above: the damage still goes up
    // by 1.2, but no text may appear.
    buff.mySpecialUnlock = SpecialUnlocks::UpgradeGod;
    auto* overlays = TextOverlayManager::Instance();
    overlays->ClearRequests();
    buff.Apply({});
    EXPECT_TRUE(overlays->requests().items().empty());
    EXPECT_FLOAT_EQ(god->damageMultiplier, 1.2f);
    EXPECT_TRUE(world_.gameManager->HeroSkillUnlocked);
    ASSERT_TRUE(god->empoweredVFX);
    EXPECT_TRUE(god->empoweredVFX->activeSelf());
}

TEST_F(CardSceneTest, UpgradeUnlockRaisesEveryPlayerSoldierOfTheClass) {
    Spawn(UnitClassType::Archer, 3);
    Spawn(UnitClassType::Tank, 1);
    Spawn(UnitClassType::Archer, 1, UnitBase::Team::Enemy);
    CardBase card;
    card.EffectType = CardEffectType::Buff;
    card.CardGodType = GodType::GodOfMagic;
    card.mySpecialUnlock = SpecialUnlocks::UpgradeArchers;
    // The card names no multiplier. Its effect is the unlock, which raises the player's archers
    // from level 0 to 1 and must pass over the tank and the enemy archer.
    card.Apply({});
    for (auto* a : PlayerSoldiers(UnitClassType::Archer))
        EXPECT_EQ(a->myLevel, 1);
    for (auto* t : PlayerSoldiers(UnitClassType::Tank))
        EXPECT_EQ(t->myLevel, 0);
    for (auto& ref : world_.island->UnitsOnIsland) {
        // The roster holds both teams, and only the enemy archer is of interest here.
        if (ref->team != UnitBase::Team::Enemy) continue;
        EXPECT_EQ(ref->AsUnit()->myLevel, 0);
    }
}

TEST_F(CardSceneTest, EligibilityAsksTheUnitManager) {
    // Filled by hand, so the counts below depend on these three records alone.
    CardLibrary library;
    library.allCards = {Record({"upgrade tanks", GodType::GodOfWar, CardEffectType::Buff, "1", std::nullopt,
                                SpecialUnlocks::UpgradeTank}),
                        Record({"double tanks", GodType::GodOfWar, CardEffectType::Spawn, "X2",
                                UnitClassType::Tank, SpecialUnlocks::DoubleTanks}),
                        Record({"plain", GodType::GodOfWar})};
    // Upgrading or doubling tanks makes no sense without one, so only the plain card is left. A
    // single tank brings both others back.
    EXPECT_EQ(library.GetEligibleNormalCards(GodType::GodOfWar, true).size(), 1u);
    Spawn(UnitClassType::Tank, 1);
    EXPECT_EQ(library.GetEligibleNormalCards(GodType::GodOfWar, true).size(), 3u);
}

} // namespace
