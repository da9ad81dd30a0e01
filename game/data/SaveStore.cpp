/*
 * Keeps one record per thread of the store in use, its data folder and the keys reported as bad.
 * Get hands out that store, and a Scope swaps it and remembers the one before, so scopes may nest
 * but must end in the reverse order of their making.
 */
#include "game/data/SaveStore.h"

#include "engine/store/MemoryStore.h"

#include <set>

namespace {

struct Installed {
    engine::KeyValueStore* store = nullptr;
    std::optional<std::filesystem::path> dataPath;
    uint64_t generation = 1;
    std::set<std::string, std::less<>> reported;
};

Installed& State() {
    // Per thread: a fight simulated on a worker thread never reads or writes the player's save.
    static thread_local Installed installed;
    return installed;
}

} // namespace

engine::KeyValueStore& SaveStore::Get() {
    auto& state = State();
    if (state.store) return *state.store;
    // Each thread gets its own fallback, so what one thread writes here is not seen by another.
    static thread_local engine::MemoryStore fallback;
    return fallback;
}

uint64_t SaveStore::generation() {
    return State().generation;
}

bool SaveStore::FirstReport(const std::string& storeKey) {
    return State().reported.insert(storeKey).second;
}

std::vector<std::string> SaveStore::ReportedKeys() {
    const auto& reported = State().reported;
    return {reported.begin(), reported.end()};
}

const std::optional<std::filesystem::path>& SaveStore::persistentDataPath() {
    return State().dataPath;
}

SaveStore::Scope::Scope(engine::KeyValueStore& store, std::optional<std::filesystem::path> dataPath)
    : previousStore_(State().store), previousPath_(State().dataPath) {
    auto& state = State();
    state.store = &store;
    state.dataPath = std::move(dataPath);
    state.reported.clear();
    ++state.generation;
}

SaveStore::Scope::~Scope() {
    auto& state = State();
    state.store = previousStore_;
    state.dataPath = std::move(previousPath_);
    state.reported.clear();
    // Putting the old store back also counts upward, so a value cached from either store is seen
    // as stale.
    ++state.generation;
}
