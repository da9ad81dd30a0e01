#pragma once
#include "app/Subcommands.h"

namespace engine {
class KeyValueStore;
}

// The run history's part of `save dump`: one line per level, after the values.
void DumpHistory(const engine::KeyValueStore& store);
// The run history's part of `save check`: every row that cannot be read, one line each; true
// when there is none.
bool CheckHistory(const engine::KeyValueStore& store);
// The run history's part of `save reset`: every level deleted; false when that failed.
bool ResetHistory(const engine::KeyValueStore& store);
// `pantheon stats [--save PATH] [--json]`.
void AddStatsCommand(CLI::App& app, SubcommandRun& run);
