/*
 * Shared scene for the card tests: it builds a battle world with one island, registers the card
 * catalogue and creates the step queue, then offers helpers to spawn soldiers, count them and make
 * spawn cards. A derived fixture calls this SetUp before its own, because the managers and
 * templates it uses exist only afterwards.
 */
#pragma once
#include "CardFixtures.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/cards/CardCatalogue.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>

namespace cards_test {

// One island with the managers the cards act through, the shipped soldiers and catalogue, a
// step queue and a fresh in-memory save.
class CardSceneTest : public ::testing::Test {
  protected:
    // The world is built from content_, so loading comes first.
    void SetUp() override {
        content_ = LoadBattleContent(DefaultContentDir());
        world_ = BuildBattleWorld(engine_, content_);
        library_ = CardCatalogue::Register(engine_.resources(), DefaultContentDir());
        sequence_ = &engine_.CreateGameObject("RewardSequenceManager").AddComponent<RewardSequenceManager>();
    }

    void Spawn(UnitClassType c, int n, UnitBase::Team team = UnitBase::Team::Player) {
        world_.unitManager->SpawnUnits(n, UnitTemplates::Soldier(engine_, c), nullptr, world_.island, team);
    }
    int Count(UnitClassType c) const { return world_.unitManager->GetAmountOfUnits(c); }
    std::vector<Unit*> PlayerSoldiers(UnitClassType c) const {
        std::vector<Unit*> out;
        for (auto& ref : world_.island->UnitsOnIsland)
            if (auto* u = ref ? ref->AsUnit() : nullptr;
                u && u->team == UnitBase::Team::Player && u->unitClass == c)
                out.push_back(u);
        return out;
    }
    // A spawn card of the catalogue's kind, naming a registered soldier template.
    CardBase SpawnCard(UnitClassType c, std::string amount) const {
        CardBase card = *Record({"test", GodType::GodOfWar, CardEffectType::Spawn, std::move(amount), c});
        // The cast is needed because this method is const while the template lookup takes a
        // mutable engine.
        card.UnitBlueprint.blueprint = UnitTemplates::Soldier(const_cast<engine::Engine&>(engine_), c);
        return card;
    }

    // Declaration order matters: the store is built before the scope that refers to it and before
    // the engine, and is destroyed after both.
    engine::MemoryStore store_;
    SaveStore::Scope scope_{store_};
    engine::Engine engine_{nullptr, 5};
    BattleContent content_;
    BattleWorld world_;
    std::shared_ptr<const CardLibrary> library_;
    RewardSequenceManager* sequence_ = nullptr;
};

} // namespace cards_test
