/*
 * Holds the values in an ordered map from key to StoredValue, with the same slot rules as a store
 * on disk. The setters build a StoredValue with matching type name and storage and hand it to Put.
 * The numeric and text getters go through Lookup and the IntOf family, so a value of another kind
 * gives the default.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

bool MemoryStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<StoreType> MemoryStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // An unknown type name still counts as a present key and is reported as a string slot,
    // although GetString gives its default for it.
    return StoreTypeFromName(it->second.type).value_or(StoreType::String);
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    auto v = Lookup(key);
    return v ? IntOf(*v).value_or(defaultValue) : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Lookup(key);
    return v ? FloatOf(*v).value_or(defaultValue) : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Lookup(key);
    if (!v) return std::string(defaultValue);
    return StringOf(*v).value_or(std::string(defaultValue));
}

bool MemoryStore::SetInt(std::string_view key, int value) {
    Put(key, {"int", StoredValue::Storage::Integer, value, 0, {}});
    return true;
}

bool MemoryStore::SetFloat(std::string_view key, float value) {
    // Widening a float is exact, so ValueText recognises it and 0.22f is listed as 0.22.
    Put(key, {"float", StoredValue::Storage::Real, 0, static_cast<double>(value), {}});
    return true;
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
    Put(key, {"string", StoredValue::Storage::Text, 0, 0, std::string(value)});
    return true;
}

std::optional<StoredValue> MemoryStore::Lookup(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::CopyKey(std::string_view from, std::string_view to) {
    auto it = values_.find(from);
    if (it == values_.end()) return false;
    // Put moves its argument into the map, so it gets a copy and the source entry keeps its value,
    // even when both keys are the same.
    StoredValue copy = it->second;
    Put(to, std::move(copy));
    return true;
}

void MemoryStore::Put(std::string_view key, StoredValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

bool MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryStore::DeleteAll() {
    values_.clear();
    return true;
}

bool MemoryStore::Flush() {
    // There is nothing to sync; the count is the only effect.
    ++flushCount_;
    return true;
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> out;
    // The map iterates in key order, which gives the sorted list Entries promises.
    for (const auto& [key, value] : values_)
        out.push_back({key, value.type, ValueText(value)});
    return out;
}

} // namespace engine
