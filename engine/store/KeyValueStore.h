#pragma once
#include <cstdint>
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

// A value exactly as it lies in the store: the type name written beside it and the value's own
// storage, which a hand edit may have made anything (a text in an int, NULL, a blob).
struct StoredValue {
    enum class Storage { Null, Integer, Real, Text, Blob };
    std::string type;
    Storage storage = Storage::Null;
    int64_t integer = 0;
    double real = 0;
    // The text, or the bytes of a blob.
    std::string text;
    bool operator==(const StoredValue&) const = default;
};

// The value a slot reads from a stored value, or none when it does not hold one of that kind:
// an int slot needs type "int" and an integer within 32 bits; a float slot type "float" and a
// number within the float range; a string slot type "string" and a text.
std::optional<int> IntOf(const StoredValue& v);
std::optional<float> FloatOf(const StoredValue& v);
std::optional<std::string> StringOf(const StoredValue& v);
// The stored value as a tool shows it: digits, the shortest number text, NULL, or the text.
std::string ValueText(const StoredValue& v);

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

    // What the key holds exactly as stored, or none when absent.
    virtual std::optional<StoredValue> Lookup(std::string_view key) const = 0;
    // Writes a copy of one key's stored type and value, unchanged, under another key.
    virtual bool CopyKey(std::string_view from, std::string_view to) = 0;

    // Removes one key; removing an absent key is not an error.
    virtual bool DeleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual bool DeleteAll() = 0;
    // Forces everything written so far onto the disk.
    virtual bool Flush() = 0;

    // Every stored key, sorted by key.
    virtual std::vector<StoreEntry> Entries() const = 0;
    // Whether the values outlive the process: false for a store in memory, and for a save
    // once one of its writes has failed.
    virtual bool persistent() const = 0;
};

} // namespace engine
