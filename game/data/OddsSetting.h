#pragma once
#include "game/data/PersistentData.h"

// The saved choice of the settings popup: info bars show win chances fought out in the
// background (on) or the quick head-count estimate (off).
BoolData& SimulatedOddsSetting();
