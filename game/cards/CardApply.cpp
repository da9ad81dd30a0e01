/*
 * Carries out a normal card on the current island. A buff multiplies the stats of those standing
 * there, while a spawn works out a head count and hands it to one shared helper. The special
 * unlock is handled afterwards and apart from the effect type, so one card can do both. Without a
 * game manager nothing happens at all.
 */
#include "engine/core/Log.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/cards/CardBase.h"
#include "game/cards/SpawnAmount.h"
#include "game/feedback/TextOverlayManager.h"

namespace {

// A count below 1 ends quietly, which is the normal outcome for a multiplier card when the player
// has none of that class.
void Spawn(int count, const CardUnitBlueprint& bp, int level, Enums::GodType look) {
    auto* gm = GameManager::Instance();
    auto* um = UnitManager::Instance();
    if (!gm || !um || count < 1) return;
    if (!bp) {
        engine::Log::Warning("Spawn card without a soldier template: nothing spawns");
        return;
    }
    Island* island = gm->currentIsland();
    // Everyone from this index on counts as a newcomer, so the greeting relies on new soldiers
    // being appended to the list.
    size_t before = island ? island->UnitsOnIsland.size() : 0;
    um->SpawnUnits(count, bp.blueprint, gm->UnitsParent.get(), island, UnitBase::Team::Player,
                   engine::Color::white(), level, look, true);
    if (!island) return;
    // The player sees who the card brought: every newcomer flashes and says so.
    for (size_t i = before; i < island->UnitsOnIsland.size(); ++i)
        if (UnitBase* newcomer = island->UnitsOnIsland[i].get())
            if (Unit* unit = newcomer->AsUnit()) unit->GreetAsNewcomer();
}

} // namespace

void CardBase::Apply(engine::Vector3 /*spawnPoint*/) const {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    Island* island = gm->currentIsland();

    if (EffectType == Enums::CardEffectType::Buff) {
        if (island) {
            // Walks a copy of the list, so changes to the island's own list during the loop cannot
            // upset the iteration.
            auto roster = island->UnitsOnIsland;
            for (const auto& ref : roster) {
                UnitBase* unit = ref.get();
                if (!unit) continue;
                if (mySpecialUnlock == Enums::SpecialUnlocks::None)
                    TextOverlayManager::ShowOverlayText(&unit->gameObject(), "BUFF <sprite=17>",
                                                        engine::Color(1, 0.92156863f, 0.015686275f, 1), 1.5f,
                                                        7.5f, true, false);
                // Buffs stack by multiplication: two cards of 1.5 give 2.25. With HpMultiplier
                // 1.5, a unit at 40 of 100 health goes to 60 of 150.
                unit->damageMultiplier *= DamageMultiplier;
                unit->HpMultiplier *= HpMultiplier;
                // The health cap grows with the buff and the wounds keep their share.
                unit->MaxHealth *= HpMultiplier;
                unit->_currentHealth *= HpMultiplier;
            }
        }
    } else if (EffectType == Enums::CardEffectType::Spawn) {
        if (Contains(SpawnAmount, 'X')) {
            std::string digits;
            for (char c : SpawnAmount)
                if (c != 'X') digits += c;
            auto factor = ParseWholeNumber(digits);
            if (!factor) {
                engine::Log::Warning("Invalid SpawnAmount format for X multiplier: " + SpawnAmount);
            } else if (UnitBlueprint.soldierClass) {
                // The multiplier names the wanted total, so only the difference is spawned: 5
                // tanks with "X3" give 5 * (3 - 1) = 10 more, 15 in all.
                auto* um = UnitManager::Instance();
                int have = um ? um->GetAmountOfUnits(*UnitBlueprint.soldierClass) : 0;
                Spawn(have * (*factor - 1), UnitBlueprint, 1, Enums::GodType::Default);
            }
        } else if (auto count = ParseWholeNumber(SpawnAmount); !count) {
            engine::Log::Warning("Invalid SpawnAmount format: " + SpawnAmount);
        } else if (SpawnUnitLevel == UnitLevel::Level2) {
            // Only level 2 soldiers take the look of the card's god; the others keep the default
            // look.
            Spawn(*count, UnitBlueprint, 2, CardGodType);
        } else {
            Spawn(*count, UnitBlueprint, 1, Enums::GodType::Default);
        }
    }

    switch (mySpecialUnlock) {
    case Enums::SpecialUnlocks::UpgradeGod:
        gm->HeroSkillUnlocked = true;
        if (God* god = gm->playerGod.get(); god && god->empoweredVFX) god->empoweredVFX->SetActive(true);
        break;
    case Enums::SpecialUnlocks::UpgradeArchers:
    case Enums::SpecialUnlocks::UpgradeTank:
    case Enums::SpecialUnlocks::UpgradeHealers:
        if (auto* um = UnitManager::Instance()) {
            // The last branch can mean Healer without a test because the case labels above let
            // only three unlocks in.
            auto cls = mySpecialUnlock == Enums::SpecialUnlocks::UpgradeArchers ? Enums::UnitClassType::Archer
                       : mySpecialUnlock == Enums::SpecialUnlocks::UpgradeTank  ? Enums::UnitClassType::Tank
                                                                               : Enums::UnitClassType::Healer;
            um->UpgradeAllUnitTypes(cls, CardGodType);
        }
        break;
    default:
        break;
    }
}
