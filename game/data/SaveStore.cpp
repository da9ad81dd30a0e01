#include "game/data/SaveStore.h"

#include "engine/store/MemoryStore.h"

namespace {

struct Installed {
    engine::KeyValueStore* store = nullptr;
    std::optional<std::filesystem::path> dataPath;
    uint64_t generation = 1;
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
    static thread_local engine::MemoryStore fallback;
    return fallback;
}

uint64_t SaveStore::generation() {
    return State().generation;
}

const std::optional<std::filesystem::path>& SaveStore::persistentDataPath() {
    return State().dataPath;
}

SaveStore::Scope::Scope(engine::KeyValueStore& store, std::optional<std::filesystem::path> dataPath)
    : previousStore_(State().store), previousPath_(State().dataPath) {
    auto& state = State();
    state.store = &store;
    state.dataPath = std::move(dataPath);
    ++state.generation;
}

SaveStore::Scope::~Scope() {
    auto& state = State();
    state.store = previousStore_;
    state.dataPath = std::move(previousPath_);
    ++state.generation;
}
