/*
 * Times the saving of one player value by setting the selected level repeatedly against a
 * throwaway SQLite file.
 */
#include "engine/store/SqliteStore.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// One written-through write of a player value to a save database file on disk.
void BM_StoreWrite(benchmark::State& state) {
    // The process id keeps simultaneous runs in separate folders.
    auto dir = std::filesystem::temp_directory_path() / ("pantheon-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    auto store = engine::SqliteStore::Open(dir / "save.db", error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    SaveStore::Scope scope(*store);
    auto& level = PlayerData::Levels::SelectedLevelIdx();
    // Counts up so that each pass sets a new value: 1, 2, 3.
    int i = 0;
    for (auto _ : state)
        level.set_value(++i);
    state.SetItemsProcessed(state.iterations());
    store.reset();
    std::filesystem::remove_all(dir);
}
// Wall time includes waits for the disk, which CPU time leaves out.
BENCHMARK(BM_StoreWrite)->UseRealTime();

} // namespace
