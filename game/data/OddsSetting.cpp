#include "game/data/OddsSetting.h"

#include "game/data/PlayerData.h"

BoolData& SimulatedOddsSetting() {
    // Per thread, as the other saved values: each thread reads its own installed save.
    static thread_local BoolData value{"simulatedOdds", true, PlayerData::OnValueChangedGeneric<bool>};
    return value;
}
