#pragma once
#include "engine/store/KeyValueStore.h"

#include <map>

namespace engine {

// A store that lives in memory only: for tests, and for a run whose save file cannot be opened.
class MemoryStore final : public KeyValueStore {
  public:
    bool HasKey(std::string_view key) const override;
    std::optional<StoreType> TypeOf(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::optional<StoredValue> Lookup(std::string_view key) const override;
    bool CopyKey(std::string_view from, std::string_view to) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<StoreEntry> Entries() const override;
    bool persistent() const override { return false; }

    // Stores a value exactly as given, as a hand edit of a save file could (tests use it).
    void Put(std::string_view key, StoredValue value);
    // How many times Flush was called (tests check that a write asked for it).
    int flushCount() const { return flushCount_; }

  private:
    std::map<std::string, StoredValue, std::less<>> values_;
    int flushCount_ = 0;
};

} // namespace engine
