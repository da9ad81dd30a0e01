/*
 * Builds an engine, the shipped battle content and a world with one island for each test, and
 * places combatants there in a quiet, known state. The helpers spawn through the unit manager and
 * take the last entry of ActiveUnits as the new one, so they rely on a spawn adding to the end.
 * Both kinds are parked in Wait with a long timer; a test then sets the state, target and timers
 * it needs and runs the engine or calls an update itself.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"

#include <gtest/gtest.h>
#include <memory>

// One island with the battle's managers and templates, and helpers to put combatants on it.
class BattleTest : public ::testing::Test {
  protected:
    using Team = UnitBase::Team;
    using Class = Enums::UnitClassType;

    explicit BattleTest(uint64_t seed = 7) : engine_(std::make_unique<engine::Engine>(nullptr, seed)) {
        // The engine is made current before anything else is built on it.
        engine_->MakeCurrent();
        content_ = LoadBattleContent(DefaultContentDir());
        world_ = BuildBattleWorld(*engine_, content_);
    }

    engine::Engine& E() { return *engine_; }
    Island& island() { return *world_.island; }
    GameManager& gm() { return *world_.gameManager; }
    UnitManager& um() { return *world_.unitManager; }

    // A soldier standing still at `at`, past its spawn step and not yet looking for anyone.
    Unit& Soldier(Class type, Team team, engine::Vector2 at) {
        um().SpawnUnits(1, UnitTemplates::Soldier(E(), type), nullptr, &island(), team, {}, 1,
                        Enums::GodType::Default, false);
        Unit* u = um().ActiveUnits.back()->AsUnit();
        // Stopped before the fields are set, so that no routine left from the spawn can overwrite
        // them later.
        u->StopAllRoutines();
        u->PauseTime = 0;
        u->_state = Enums::UnitState::Wait;
        u->_waitTime = 99;
        u->transform().set_position({at.x, at.y, 0});
        // The target is the soldier's own place, which leaves it no way to walk.
        u->_target = at;
        return *u;
    }

    God& MakeGod(Enums::GodType type, Team team, engine::Vector2 at) {
        um().SpawnGod(UnitTemplates::God(E(), type), nullptr, &island(), team);
        God* g = um().ActiveUnits.back()->AsGod();
        g->transform().set_position({at.x, at.y, 0});
        g->_state = Enums::UnitState::Wait;
        g->_waitTime = 99;
        return *g;
    }

    // A god off the island whose card takes away its soldiers' (and its own) dodge.
    void NeverDodges(UnitBase& u) {
        if (God* g = u.AsGod()) {
            auto card = std::make_shared<GodCardData>();
            // Dodge chances are multiplied by this value, so 0 means that no hit is dodged.
            card->BoostDodgeChance = 0;
            g->myCardData = card;
            return;
        }
        // Made on first use and then shared by all soldiers given here. Each loses the god it had
        // before, and that god's card with it.
        if (!steadyGod_) {
            auto& go = E().Instantiate(*UnitTemplates::God(E(), Enums::GodType::GodOfWar), nullptr);
            steadyGod_ = go.GetComponent<God>();
            auto card = std::make_shared<GodCardData>();
            card->BoostDodgeChance = 0;
            steadyGod_->myCardData = card;
            steadyGod_->set_enabled(false);
        }
        u.AsUnit()->myGod = steadyGod_;
    }

    // Points into the engine and does not own the god.
    God* steadyGod_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    BattleContent content_;
    BattleWorld world_;
};
