/*
 * Builds each store key by putting the prefix before the identifier, then sends reads through
 * SaveValueReader and writes straight to SaveStore. Defaults and ranges act on the reading side
 * alone, so a number is stored just as it was given and is checked when it is next read.
 */
#include "game/data/PlayerDataUtil.h"

std::string PlayerDataUtil::StoreKey(std::string_view key) {
    std::string out(Prefix);
    out += key;
    return out;
}

bool PlayerDataUtil::GetBool(std::string_view key, bool defaultValue) {
    return SaveValueReader::ReadBool(StoreKey(key), defaultValue);
}

void PlayerDataUtil::SetBool(std::string_view key, bool value) {
    SaveStore::Get().SetInt(StoreKey(key), value ? 1 : 0);
}

std::string PlayerDataUtil::GetString(std::string_view key, std::string_view defaultValue) {
    return SaveValueReader::ReadString(StoreKey(key), defaultValue);
}

void PlayerDataUtil::SetString(std::string_view key, std::string_view value) {
    SaveStore::Get().SetString(StoreKey(key), value);
}

int PlayerDataUtil::GetInt(std::string_view key, int defaultValue, IntRange range) {
    return SaveValueReader::ReadInt(StoreKey(key), defaultValue, range);
}

void PlayerDataUtil::SetInt(std::string_view key, int value) {
    SaveStore::Get().SetInt(StoreKey(key), value);
}

float PlayerDataUtil::GetFloat(std::string_view key, float defaultValue, FloatRange range) {
    return SaveValueReader::ReadFloat(StoreKey(key), defaultValue, range);
}

void PlayerDataUtil::SetFloat(std::string_view key, float value) {
    SaveStore::Get().SetFloat(StoreKey(key), value);
}

// Takes the finished store key, as GetObject has it, not the bare identifier; passing it through
// StoreKey again would put the prefix on twice.
void PlayerDataUtil::KeepUnreadable(const std::string& storeKey, const std::string& reason) {
    SaveValueReader::ReportUnreadable(storeKey, reason);
}
