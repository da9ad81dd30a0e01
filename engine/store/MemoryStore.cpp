#include "engine/store/MemoryStore.h"

namespace engine {

bool MemoryStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<StoreType> MemoryStore::TypeOf(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return static_cast<StoreType>(it->second.index());
}

int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool MemoryStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value(value));
    return true;
}

bool MemoryStore::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
    return true;
}

bool MemoryStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    return true;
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
    ++flushCount_;
    return true;
}

std::vector<StoreEntry> MemoryStore::Entries() const {
    std::vector<StoreEntry> out;
    for (const auto& [key, value] : values_) {
        StoreEntry e{key, StoreTypeName(static_cast<StoreType>(value.index())), {}};
        if (auto* i = std::get_if<int>(&value))
            e.value = std::to_string(*i);
        else if (auto* f = std::get_if<float>(&value))
            e.value = FloatToText(*f);
        else
            e.value = std::get<std::string>(value);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace engine
