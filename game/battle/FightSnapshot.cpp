/*
 * Carries the fighting numbers of combatants from one fight into another. Capture copies the
 * living of both sides and counts them into armies, which can be used to spawn a matching fight;
 * ApplyTo then writes the copies onto the combatants of an island, matched by side and kind. It
 * therefore has to run after both sides have spawned.
 */
#include "game/battle/FightSnapshot.h"

#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"

using Team = UnitBase::Team;
using Class = Enums::UnitClassType;

CombatantSnapshot SnapshotOf(UnitBase& unit) {
    CombatantSnapshot s;
    s.maxHealth = unit.MaxHealth;
    s.health = unit._currentHealth;
    s.damage = unit.Damage;
    s.damageMultiplier = unit.damageMultiplier;
    s.hpMultiplier = unit.HpMultiplier;
    s.talents = unit.talents;
    s.critMultiplier = unit.critMultiplier;
    s.talentsApplied = unit.talentsApplied;
    s.unitClass = unit.unitClass;
    // Gods and soldiers each hold their own speed, cooldown and distance, so both branches copy
    // them. Fields that belong to the other kind keep their defaults.
    if (God* g = unit.AsGod()) {
        s.god = true;
        s.godType = g->myType;
        s.card = g->myCardData;
        s.moveSpeed = g->MoveSpeed;
        s.attackCooldown = g->AttackCooldown;
        s.attackDistance = g->AttackDistance;
    } else if (Unit* u = unit.AsUnit()) {
        s.moveSpeed = u->MoveSpeed;
        s.attackCooldown = u->AttackCooldown;
        s.attackDistance = u->AttackDistance;
        s.level = u->myLevel;
        s.healsBeforeSpent = u->HealsBeforeSpent;
    }
    return s;
}

// Writes the values as they were captured, without recalculating any. Class and god type are not
// written, so the target must already be of the same kind; ApplySide checks this with SameKind.
void ApplySnapshot(const CombatantSnapshot& from, UnitBase& to) {
    to.MaxHealth = from.maxHealth;
    to._currentHealth = from.health;
    to.Damage = from.damage;
    to.damageMultiplier = from.damageMultiplier;
    to.HpMultiplier = from.hpMultiplier;
    to.talents = from.talents;
    to.critMultiplier = from.critMultiplier;
    to.talentsApplied = from.talentsApplied;
    if (God* g = to.AsGod()) {
        g->myCardData = from.card;
        g->MoveSpeed = from.moveSpeed;
        g->AttackCooldown = from.attackCooldown;
        g->AttackDistance = from.attackDistance;
    } else if (Unit* u = to.AsUnit()) {
        u->MoveSpeed = from.moveSpeed;
        u->AttackCooldown = from.attackCooldown;
        u->AttackDistance = from.attackDistance;
        u->myLevel = from.level;
        u->HealsBeforeSpent = from.healsBeforeSpent;
    }
}

namespace {

// A god fills the army's single god field and is not counted among the soldiers.
void Count(const CombatantSnapshot& s, ArmySpec& army) {
    if (s.god) {
        army.god = s.godType;
        return;
    }
    if (s.unitClass == Class::Tank) ++army.tanks;
    if (s.unitClass == Class::Archer) ++army.archers;
    if (s.unitClass == Class::Healer) ++army.healers;
}

bool SameKind(const CombatantSnapshot& s, UnitBase& u) {
    if (God* g = u.AsGod()) return s.god && s.godType == g->myType;
    return !s.god && s.unitClass == u.unitClass;
}

// Hands the copies of one side out to that side's combatants, each kind in roster order.
void ApplySide(const std::vector<CombatantSnapshot>& side, Island& island, Team team) {
    // Marks copies already handed out, so no two combatants share one. With copies tank A, archer
    // B, tank C and an island holding archer, tank, tank, they receive B, A and C. A combatant for
    // whom no copy is left keeps the numbers it spawned with.
    std::vector<bool> used(side.size(), false);
    for (auto& ref : island.UnitsOnIsland) {
        UnitBase* u = ref.get();
        if (!u || u->team != team) continue;
        for (size_t i = 0; i < side.size(); ++i)
            if (!used[i] && SameKind(side[i], *u)) {
                used[i] = true;
                ApplySnapshot(side[i], *u);
                break;
            }
    }
}

} // namespace

FightSnapshot FightSnapshot::Capture(const Island& from, const Island& target, bool heroSkillUnlocked) {
    FightSnapshot f;
    f.heroSkillUnlocked = heroSkillUnlocked;
    for (auto& ref : from.UnitsOnIsland) {
        UnitBase* u = ref.get();
        // The dead are left out, as counting them would make the copied army larger than the one
        // still fighting.
        if (!u || u->team != Team::Player || u->IsDead()) continue;
        f.player.push_back(SnapshotOf(*u));
        Count(f.player.back(), f.playerArmy);
    }
    for (auto& ref : target.UnitsOnIsland) {
        UnitBase* u = ref.get();
        if (!u || u->team == Team::Player || u->IsDead()) continue;
        f.enemy.push_back(SnapshotOf(*u));
        Count(f.enemy.back(), f.enemyArmy);
    }
    return f;
}

// Only the head counts are filled in. The lists of copies stay empty, so ApplyTo changes nobody
// and the combatants fight with their spawned numbers.
FightSnapshot FightSnapshot::OfArmies(ArmySpec player, ArmySpec enemy) {
    FightSnapshot f;
    f.playerArmy = player;
    f.enemyArmy = enemy;
    return f;
}

void FightSnapshot::ApplyTo(Island& island) const {
    ApplySide(player, island, Team::Player);
    ApplySide(enemy, island, Team::Enemy);
}
