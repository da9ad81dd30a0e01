/*
 * Turns stored values into the int, bool, float or text that a caller asked for. Each reader looks
 * the key up in the installed store, returns the default silently when the key is absent, and
 * otherwise converts the value. A value that does not convert, or a number outside its range, goes
 * through one of the Report methods to KeepAside, which copies it and logs one warning.
 */
#include "game/data/SaveValueReader.h"

#include "engine/core/Log.h"
#include "game/data/SaveStore.h"

#include <cmath>

namespace {

using engine::StoredValue;

// Keeps the stored value under the ".corrupt" key (once) and says so, once per run and key.
void KeepAside(const std::string& storeKey, const std::string& what) {
    // The key is marked as reported here, so later calls neither copy nor log until a store is
    // installed or put back.
    if (!SaveStore::FirstReport(storeKey)) return;
    auto& store = SaveStore::Get();
    const std::string keptKey = storeKey + ".corrupt";
    auto stored = store.Lookup(storeKey);
    // An equal copy, for example from an earlier run, already counts as kept and is not written
    // again.
    bool kept = stored && store.Lookup(keptKey) == stored;
    if (!kept && stored) kept = store.CopyKey(storeKey, keptKey);
    engine::Log::Warning("Saved value \"" + storeKey + "\" " + what + " " +
                         (kept ? "The stored value is kept under \"" + keptKey + "\"."
                               : "The stored value could not be kept."));
}

std::string Expected(const char* kind, const StoredValue& v) {
    return std::string("expected ") + kind + ", found " + SaveValueReader::Describe(v);
}

std::string FloatText(float v) {
    return engine::FloatToText(v);
}

} // namespace

std::string SaveValueReader::Describe(const StoredValue& v) {
    std::string out;
    switch (v.storage) {
    case StoredValue::Storage::Null:
        out = "NULL";
        break;
    case StoredValue::Storage::Integer:
    case StoredValue::Storage::Real:
        out = engine::ValueText(v);
        break;
    case StoredValue::Storage::Text: {
        constexpr size_t kShown = 40;
        std::string shown;
        // Control characters become '?', so a line break in the text cannot split the message. The
        // cast keeps bytes above 0x7F from counting as negative and being replaced as well.
        for (char c : v.text.substr(0, kShown))
            shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        // A text of 40 bytes is shown whole; one of 41 shows its first 40 and then the dots.
        out = "the text \"" + shown + (v.text.size() > kShown ? "...\"" : "\"");
        break;
    }
    case StoredValue::Storage::Blob:
        out = "a blob of " + std::to_string(v.text.size()) + " bytes";
        break;
    }
    if (!engine::StoreTypeFromName(v.type)) out += " of type \"" + v.type + "\"";
    return out;
}

void SaveValueReader::ReportUnreadable(const std::string& storeKey, const std::string& problem) {
    KeepAside(storeKey, "could not be read (" + problem + "); using its default.");
}

void SaveValueReader::ReportOutOfRange(const std::string& storeKey, const std::string& problem,
                                       const std::string& used) {
    KeepAside(storeKey, "is out of range (" + problem + "); using " + used + ".");
}

// With a range of 0 to 100, a stored 130 is reported and 100 is returned, while the key itself
// keeps 130. The default is returned as given, without a range check.
int SaveValueReader::ReadInt(const std::string& storeKey, int defaultValue, IntRange range) {
    auto stored = SaveStore::Get().Lookup(storeKey);
    if (!stored) return defaultValue;
    auto v = engine::IntOf(*stored);
    if (!v) {
        ReportUnreadable(storeKey, Expected("a 32-bit integer", *stored));
        return defaultValue;
    }
    if (range.Contains(*v)) return *v;
    int nearest = range.Nearest(*v);
    ReportOutOfRange(storeKey,
                     std::to_string(*v) + " is not in " + std::to_string(range.min) + " to " +
                         std::to_string(range.max),
                     std::to_string(nearest));
    return nearest;
}

bool SaveValueReader::ReadBool(const std::string& storeKey, bool defaultValue) {
    auto stored = SaveStore::Get().Lookup(storeKey);
    if (!stored) return defaultValue;
    auto v = engine::IntOf(*stored);
    if (!v) {
        ReportUnreadable(storeKey, Expected("an integer (1 for true)", *stored));
        return defaultValue;
    }
    return *v == 1;
}

float SaveValueReader::ReadFloat(const std::string& storeKey, float defaultValue, FloatRange range) {
    auto stored = SaveStore::Get().Lookup(storeKey);
    if (!stored) return defaultValue;
    auto v = engine::FloatOf(*stored);
    // NaN has to be caught here: it fails both comparisons in Contains, and Nearest would hand it
    // back unchanged.
    if (!v || std::isnan(*v)) {
        ReportUnreadable(storeKey, Expected("a 32-bit float", *stored));
        return defaultValue;
    }
    if (range.Contains(*v)) return *v;
    float nearest = range.Nearest(*v);
    ReportOutOfRange(storeKey,
                     FloatText(*v) + " is not in " + FloatText(range.min) + " to " + FloatText(range.max),
                     FloatText(nearest));
    return nearest;
}

std::string SaveValueReader::ReadString(const std::string& storeKey, std::string_view defaultValue) {
    // A stored empty text is returned as it is; the default stands in only when ReadText gives
    // none.
    return ReadText(storeKey).value_or(std::string(defaultValue));
}

std::optional<std::string> SaveValueReader::ReadText(const std::string& storeKey) {
    auto stored = SaveStore::Get().Lookup(storeKey);
    if (!stored) return std::nullopt;
    auto v = engine::StringOf(*stored);
    if (!v) ReportUnreadable(storeKey, Expected("a text", *stored));
    return v;
}
