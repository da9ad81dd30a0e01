/*
 * Turns saved numbers into game values and back, going through the store on each call and keeping
 * no copy of its own. Getters check what they read and fall back to a usable value, so setters may
 * store a number as given; the crown and island setters also limit it. The unlock mask is central:
 * the selected god is checked against it, and the killed god falls back to the selected one. Only
 * the mask and crown setters flush the store.
 */
#include "game/data/GameData.h"

#include "game/data/SaveStore.h"
#include "game/data/SaveValueReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// God type 2 gives 1 << 2 = 4. The & 31 keeps the shift below the width of an int, so types 32
// apart share a bit; check a stored number with IsGod first.
int BitOf(Enums::GodType god) {
    return static_cast<int>(1u << (static_cast<unsigned>(god) & 31u));
}

// The bits of the gods there are (1 to 6); bit 0 is no god.
constexpr int kGodBits = ((1 << Enums::kGodTypeCount) - 1) & ~1;

// Type 0 is refused here, though CurrentKilledGod accepts it.
bool IsGod(int type) {
    return type >= static_cast<int>(Enums::GodType::GodOfWar) && type < Enums::kGodTypeCount;
}

constexpr IntRange kCrownRange{0, GameData::kMaxCrowns};
// The upper bound is the largest finite float, so infinity lies outside the range.
constexpr FloatRange kNotNegative{0.0f, std::numeric_limits<float>::max()};

} // namespace

// Null means either no entry of that type or an entry whose template was left null. With
// duplicates the earliest entry wins.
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
    // Example: a stored 5 (bits 0 and 2) loses bit 0 and gains bit 1, so it reads as 6 and is
    // reported. The store keeps the 5 until a setter writes.
    const int mask = SaveValueReader::ReadInt(UnlockedMaskKey, DefaultUnlockedMask);
    // The God of War is always there to fall back on; bits of no god mean nothing.
    const int valid = (mask & kGodBits) | DefaultUnlockedMask;
    if (valid != mask)
        SaveValueReader::ReportOutOfRange(
            UnlockedMaskKey, std::to_string(mask) + " sets bits of no god or leaves the God of War locked",
            std::to_string(valid));
    return valid;
}

// Stores the mask unchecked, since the getter cleans it on the way out.
void GameData::set_UnlockedGodsMask(int mask) {
    auto& store = SaveStore::Get();
    store.SetInt(UnlockedMaskKey, mask);
    store.Flush();
}

Enums::GodType GameData::CurrentSelectedGod() {
    constexpr int kGodOfWar = static_cast<int>(Enums::GodType::GodOfWar);
    const int god = SaveValueReader::ReadInt(SelectedGodKey, kGodOfWar);
    // This test must come before the unlock test: 33 would share bit 1 with the God of War in
    // BitOf and pass as unlocked.
    if (!IsGod(god)) {
        SaveValueReader::ReportOutOfRange(SelectedGodKey, std::to_string(god) + " is no god",
                                          "the God of War");
        return Enums::GodType::GodOfWar;
    }
    if (!IsGodUnlocked(static_cast<Enums::GodType>(god))) {
        SaveValueReader::ReportOutOfRange(SelectedGodKey, "god " + std::to_string(god) + " is locked",
                                          "the God of War");
        return Enums::GodType::GodOfWar;
    }
    return static_cast<Enums::GodType>(god);
}

// Neither checks the god nor flushes; a locked god written here reads back as the God of War.
void GameData::set_CurrentSelectedGod(Enums::GodType god) {
    SaveStore::Get().SetInt(SelectedGodKey, static_cast<int>(god));
}

Enums::GodType GameData::CurrentKilledGod() {
    // Read first because it serves twice, as the default for a missing key and as the fallback for
    // a bad number.
    const auto selected = CurrentSelectedGod();
    const int god = SaveValueReader::ReadInt("CurrentKilledGod", static_cast<int>(selected));
    // 0 is no god, which a level without one leaves behind.
    if (god < 0 || god >= Enums::kGodTypeCount) {
        SaveValueReader::ReportOutOfRange("CurrentKilledGod", std::to_string(god) + " is no god type",
                                          "the selected god");
        return selected;
    }
    return static_cast<Enums::GodType>(god);
}

void GameData::set_CurrentKilledGod(Enums::GodType god) {
    SaveStore::Get().SetInt("CurrentKilledGod", static_cast<int>(god));
}

int GameData::CurrentIslandIndex() {
    return SaveValueReader::ReadInt("CurrentIslandIndex", 1, {0, kMaxIslandIndex});
}
void GameData::set_CurrentIslandIndex(int index) {
    // An index of -3 is stored as 0.
    SaveStore::Get().SetInt("CurrentIslandIndex", std::clamp(index, 0, kMaxIslandIndex));
}
float GameData::CurrentHealth() {
    return SaveValueReader::ReadFloat("CurrentHealth", 0, kNotNegative);
}
void GameData::set_CurrentHealth(float health) {
    // The number is stored as given; the lower bound of 0 is applied by the getter.
    SaveStore::Get().SetFloat("CurrentHealth", health);
}
float GameData::MaxHealth() {
    return SaveValueReader::ReadFloat("MaxHealth", 0, kNotNegative);
}
void GameData::set_MaxHealth(float health) {
    SaveStore::Get().SetFloat("MaxHealth", health);
}
float GameData::EnemyHealthBoostPerWin() {
    // The default equals the lower bound, so 1 is the smallest valid boost.
    return SaveValueReader::ReadFloat("EnemyHealthBoostPerWin", 1, {1.0f, std::numeric_limits<float>::max()});
}
void GameData::set_EnemyHealthBoostPerWin(float boost) {
    SaveStore::Get().SetFloat("EnemyHealthBoostPerWin", boost);
}

int GameData::CrownAmount() {
    return SaveValueReader::ReadInt(CrownAmountKey, 0, kCrownRange);
}

void GameData::set_CrownAmount(int amount) {
    auto& store = SaveStore::Get();
    store.SetInt(CrownAmountKey, kCrownRange.Nearest(amount));
    store.Flush();
}

int GameData::PendingCrownsToGrant() {
    return SaveValueReader::ReadInt(PendingCrownsKey, 0, kCrownRange);
}

void GameData::set_PendingCrownsToGrant(int amount) {
    auto& store = SaveStore::Get();
    store.SetInt(PendingCrownsKey, kCrownRange.Nearest(amount));
    store.Flush();
}

bool GameData::IsGodUnlocked(Enums::GodType god) {
    return (UnlockedGodsMask() & BitOf(god)) != 0;
}

bool GameData::UnlockGod(Enums::GodType god) {
    int mask = UnlockedGodsMask();
    if (mask & BitOf(god)) return false;
    // The mask is written before the event is raised, so a subscriber that asks IsGodUnlocked
    // already gets true.
    set_UnlockedGodsMask(mask | BitOf(god));
    if (OnGodUnlockedChanged().hasSubscribers()) OnGodUnlockedChanged().Invoke(god);
    return true;
}

// The sum is formed in 64 bits and cut before the cast: 999,999,990 pending plus 20 gives
// 1,000,000,000.
void GameData::QueueCrowns(int amount) {
    if (amount <= 0) return;
    // Both are within kMaxCrowns, so the sum fits an int; the write saturates it.
    set_PendingCrownsToGrant(
        static_cast<int>(std::min<int64_t>(int64_t{PendingCrownsToGrant()} + amount, kMaxCrowns)));
}

int GameData::ConsumeQueuedCrowns() {
    // The count must be read before it is zeroed. The 0 is flushed before returning, so a second
    // call gives 0 and the caller alone holds the crowns.
    int pending = PendingCrownsToGrant();
    set_PendingCrownsToGrant(0);
    return pending;
}

// One event per thread: a subscriber hears only of unlocks made on the thread it subscribed on.
Event<Enums::GodType>& GameData::OnGodUnlockedChanged() {
    static thread_local Event<Enums::GodType> event;
    return event;
}
