#include "game/data/PlayerDataUtil.h"

#include "engine/core/Log.h"

std::string PlayerDataUtil::StoreKey(std::string_view key) {
    std::string out(Prefix);
    out += key;
    return out;
}

bool PlayerDataUtil::GetBool(std::string_view key, bool defaultValue) {
    return SaveStore::Get().GetInt(StoreKey(key), defaultValue ? 1 : 0) == 1;
}

void PlayerDataUtil::SetBool(std::string_view key, bool value) {
    SaveStore::Get().SetInt(StoreKey(key), value ? 1 : 0);
}

std::string PlayerDataUtil::GetString(std::string_view key, std::string_view defaultValue) {
    return SaveStore::Get().GetString(StoreKey(key), defaultValue);
}

void PlayerDataUtil::SetString(std::string_view key, std::string_view value) {
    SaveStore::Get().SetString(StoreKey(key), value);
}

int PlayerDataUtil::GetInt(std::string_view key, int defaultValue) {
    return SaveStore::Get().GetInt(StoreKey(key), defaultValue);
}

void PlayerDataUtil::SetInt(std::string_view key, int value) {
    SaveStore::Get().SetInt(StoreKey(key), value);
}

float PlayerDataUtil::GetFloat(std::string_view key, float defaultValue) {
    return SaveStore::Get().GetFloat(StoreKey(key), defaultValue);
}

void PlayerDataUtil::SetFloat(std::string_view key, float value) {
    SaveStore::Get().SetFloat(StoreKey(key), value);
}

void PlayerDataUtil::KeepUnreadable(const std::string& storeKey, const std::string& text,
                                    const std::string& reason) {
    std::string keptKey = storeKey + ".corrupt";
    auto& store = SaveStore::Get();
    bool kept = store.GetString(keptKey) == text && store.TypeOf(keptKey) == engine::StoreType::String;
    if (!kept) kept = store.SetString(keptKey, text);
    engine::Log::Warning("Saved value \"" + storeKey + "\" could not be read (" + reason +
                         "); using its default. " +
                         (kept ? "The unreadable text is kept under \"" + keptKey + "\"."
                               : "The unreadable text could not be kept."));
}
