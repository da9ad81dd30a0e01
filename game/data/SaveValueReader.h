#pragma once
#include "engine/store/KeyValueStore.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>

// The values a saved number may take; anything outside is out of range.
template <class T> struct ValueRange {
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
    bool Contains(T v) const { return v >= min && v <= max; }
    // The nearest value of the range.
    T Nearest(T v) const { return v < min ? min : v > max ? max : v; }
};
using IntRange = ValueRange<int>;
using FloatRange = ValueRange<float>;

// Reads saved values under their full store keys and deals with the ones the game cannot use: a
// value that is not of the kind the key holds (a text in an int, NULL, a blob, a number too
// large) or that lies outside its range. Each such value warns once per run, naming the key;
// the game plays on with the default (or, for a number out of range, the nearest valid value),
// and the value as stored, type and all, is kept under the key with ".corrupt" appended until
// the game writes the key again.
class SaveValueReader {
  public:
    static int ReadInt(const std::string& storeKey, int defaultValue, IntRange range = {});
    // Only a stored 1 is true; any other integer is false.
    static bool ReadBool(const std::string& storeKey, bool defaultValue);
    static float ReadFloat(const std::string& storeKey, float defaultValue, FloatRange range = {});
    static std::string ReadString(const std::string& storeKey, std::string_view defaultValue);
    // The stored text of a record, or none when the key is absent or (reported) holds no text.
    static std::optional<std::string> ReadText(const std::string& storeKey);

    // A value that could not be read: `problem` says what was wrong.
    static void ReportUnreadable(const std::string& storeKey, const std::string& problem);
    // A value read but out of range: `problem` says why, `used` what the game plays instead.
    static void ReportOutOfRange(const std::string& storeKey, const std::string& problem,
                                 const std::string& used);
    // What a stored value is, for a message: `the text "three"`, `NULL`, `a blob of 3 bytes`.
    static std::string Describe(const engine::StoredValue& v);
};
