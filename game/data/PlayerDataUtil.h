#pragma once
#include "engine/store/JsonRecord.h"
#include "game/data/SaveStore.h"
#include "game/data/SaveValueReader.h"

#include <string>
#include <string_view>

// Typed reads and writes of the player's saved values. Every key is the value's identifier with
// "PlayerData:" in front of it. Booleans live in the integer slot as 1 and 0; records as the
// compact JSON text of their fields.
class PlayerDataUtil {
  public:
    static constexpr std::string_view Prefix = "PlayerData:";

    // The store key of an identifier: the prefix followed directly by the identifier.
    static std::string StoreKey(std::string_view key);

    // Only a stored 1 reads as true.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static void SetBool(std::string_view key, bool value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    // A stored value out of `range` is reported and its nearest valid value used.
    static int GetInt(std::string_view key, int defaultValue = 0, IntRange range = {});
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0, FloatRange range = {});
    static void SetFloat(std::string_view key, float value);

    // A new record read from the stored text; with the key absent, the record read from the JSON
    // of `defaultValue`, so the caller never shares the default. A stored value that is not a
    // text, or a text that does not read as a W, is kept aside (see SaveValueReader) and the
    // default is used.
    template <class W> static W GetObject(std::string_view key, const W& defaultValue) {
        std::string storeKey = StoreKey(key);
        std::string defaultText = engine::WriteJson(defaultValue);
        std::string error;
        if (auto text = SaveValueReader::ReadText(storeKey)) {
            if (auto parsed = engine::ReadJson<W>(*text, error)) return std::move(*parsed);
            SaveValueReader::ReportUnreadable(storeKey, error);
        }
        std::string ignored;
        if (auto parsed = engine::ReadJson<W>(defaultText, ignored)) return std::move(*parsed);
        return defaultValue;
    }
    // Writes the compact JSON of the record to the string slot.
    template <class W> static void SetObject(std::string_view key, const W& value) {
        SaveStore::Get().SetString(StoreKey(key), engine::WriteJson(value));
    }

    // A saved text that cannot be read must not be lost to the next write: this warns, naming the
    // store key, and keeps the text unchanged under the key with ".corrupt" appended.
    static void KeepUnreadable(const std::string& storeKey, const std::string& reason);
};
