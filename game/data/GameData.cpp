#include "game/data/GameData.h"

#include "game/data/SaveStore.h"

#include <algorithm>

namespace {

int BitOf(Enums::GodType god) {
    return static_cast<int>(1u << (static_cast<unsigned>(god) & 31u));
}

} // namespace

const engine::Template* GameData::GetGodBlueprint(Enums::GodType godType) const {
    for (const auto& g : AllGods)
        if (g.myType == godType) return g.blueprint;
    return nullptr;
}

const engine::Template* GameData::GetUnitBlueprint(Enums::UnitClassType unitType) const {
    for (const auto& u : AllUnits)
        if (u.unitClass == unitType) return u.blueprint;
    return nullptr;
}

int GameData::UnlockedGodsMask() {
    return SaveStore::Get().GetInt(UnlockedMaskKey, DefaultUnlockedMask);
}

void GameData::set_UnlockedGodsMask(int mask) {
    auto& store = SaveStore::Get();
    store.SetInt(UnlockedMaskKey, mask);
    store.Flush();
}

Enums::GodType GameData::CurrentSelectedGod() {
    return static_cast<Enums::GodType>(
        SaveStore::Get().GetInt("CurrentSelectedGod", static_cast<int>(Enums::GodType::GodOfWar)));
}

void GameData::set_CurrentSelectedGod(Enums::GodType god) {
    SaveStore::Get().SetInt("CurrentSelectedGod", static_cast<int>(god));
}

Enums::GodType GameData::CurrentKilledGod() {
    return static_cast<Enums::GodType>(
        SaveStore::Get().GetInt("CurrentKilledGod", static_cast<int>(CurrentSelectedGod())));
}

void GameData::set_CurrentKilledGod(Enums::GodType god) {
    SaveStore::Get().SetInt("CurrentKilledGod", static_cast<int>(god));
}

int GameData::CurrentIslandIndex() {
    return SaveStore::Get().GetInt("CurrentIslandIndex", 1);
}
void GameData::set_CurrentIslandIndex(int index) {
    SaveStore::Get().SetInt("CurrentIslandIndex", index);
}
float GameData::CurrentHealth() {
    return SaveStore::Get().GetFloat("CurrentHealth", 0);
}
void GameData::set_CurrentHealth(float health) {
    SaveStore::Get().SetFloat("CurrentHealth", health);
}
float GameData::MaxHealth() {
    return SaveStore::Get().GetFloat("MaxHealth", 0);
}
void GameData::set_MaxHealth(float health) {
    SaveStore::Get().SetFloat("MaxHealth", health);
}
float GameData::EnemyHealthBoostPerWin() {
    return SaveStore::Get().GetFloat("EnemyHealthBoostPerWin", 1);
}
void GameData::set_EnemyHealthBoostPerWin(float boost) {
    SaveStore::Get().SetFloat("EnemyHealthBoostPerWin", boost);
}

int GameData::CrownAmount() {
    return SaveStore::Get().GetInt(CrownAmountKey, 0);
}

void GameData::set_CrownAmount(int amount) {
    auto& store = SaveStore::Get();
    store.SetInt(CrownAmountKey, std::max(amount, 0));
    store.Flush();
}

int GameData::PendingCrownsToGrant() {
    return SaveStore::Get().GetInt(PendingCrownsKey, 0);
}

void GameData::set_PendingCrownsToGrant(int amount) {
    auto& store = SaveStore::Get();
    store.SetInt(PendingCrownsKey, std::max(amount, 0));
    store.Flush();
}

bool GameData::IsGodUnlocked(Enums::GodType god) {
    return (UnlockedGodsMask() & BitOf(god)) != 0;
}

bool GameData::UnlockGod(Enums::GodType god) {
    int mask = UnlockedGodsMask();
    if (mask & BitOf(god)) return false;
    set_UnlockedGodsMask(mask | BitOf(god));
    if (OnGodUnlockedChanged().hasSubscribers()) OnGodUnlockedChanged().Invoke(god);
    return true;
}

void GameData::QueueCrowns(int amount) {
    if (amount <= 0) return;
    set_PendingCrownsToGrant(PendingCrownsToGrant() + amount);
}

int GameData::ConsumeQueuedCrowns() {
    int pending = PendingCrownsToGrant();
    set_PendingCrownsToGrant(0);
    return pending;
}

Event<Enums::GodType>& GameData::OnGodUnlockedChanged() {
    static thread_local Event<Enums::GodType> event;
    return event;
}
