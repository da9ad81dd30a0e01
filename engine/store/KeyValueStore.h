#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The three kinds of slot a stored value can live in.
enum class StoreType { Int, Float, String };

// The name of a slot kind as it is written in the store: "int", "float" or "string".
const char* StoreTypeName(StoreType type);
// The slot kind of a stored type name, or none for a name we do not know.
std::optional<StoreType> StoreTypeFromName(std::string_view name);
// The shortest decimal text that reads back as exactly this float ("0.22", "1", "-3.5").
std::string FloatToText(float value);

// One stored key as a tool sees it: the slot kind's name ("int", "float", "string") and the
// value as text.
struct StoreEntry {
    std::string key;
    std::string type;
    std::string value;
};

// A key-value store of saved values: string keys, each holding an integer, a float or a string.
// Reading a key through a slot of another kind gives the default, as if it were absent.
// Every write reaches the backing storage before the call returns; a failed write is logged and
// reported by the return value.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    // Whether the key holds a value of any kind.
    virtual bool HasKey(std::string_view key) const = 0;
    // The slot kind the key holds, or none when absent.
    virtual std::optional<StoreType> TypeOf(std::string_view key) const = 0;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual bool SetInt(std::string_view key, int value) = 0;
    virtual bool SetFloat(std::string_view key, float value) = 0;
    virtual bool SetString(std::string_view key, std::string_view value) = 0;

    // Removes one key; removing an absent key is not an error.
    virtual bool DeleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual bool DeleteAll() = 0;
    // Forces everything written so far onto the disk.
    virtual bool Flush() = 0;

    // Every stored key, sorted by key.
    virtual std::vector<StoreEntry> Entries() const = 0;
    // Whether the values outlive the process.
    virtual bool persistent() const = 0;
};

} // namespace engine
