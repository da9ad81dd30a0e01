#pragma once
#include "engine/core/Log.h"
#include "engine/store/JsonRecord.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// File helpers of the developer tooling: texts and records saved as JSON (optionally in Base64
// form), records in a binary form, and the generators of name-catalogue headers. The player's
// progress does not live in files but in the save store.
class FileManager {
  public:
    // Writes the text (a string as it is, a record as its JSON) to the file, replacing it; with
    // `encrypt`, the Base64 form of the text.
    template <class T>
    static void SaveFile(const std::filesystem::path& path, const T& obj, bool encrypt = false) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            WriteText(path, std::string_view(obj), encrypt);
        else
            WriteText(path, engine::WriteJson(obj), encrypt);
    }
    // Reads the file (from Base64 with `decrypt`) as the JSON of a T; none when the file does
    // not exist or does not read as a T (the latter is logged).
    template <class T>
    static std::optional<T> LoadFile(const std::filesystem::path& path, bool decrypt = false) {
        auto text = ReadText(path);
        if (!text) return std::nullopt;
        if (decrypt) *text = DecryptString(*text);
        std::string error;
        auto value = engine::ReadJson<T>(*text, error);
        if (!value) engine::Log::Error("Could not read " + path.string() + ": " + error);
        return value;
    }

    // Base64 of the text's 7-bit ASCII bytes: every character above 127 becomes "?".
    static std::string EncryptString(std::string_view text);
    // The ASCII text of Base64; an invalid text logs "Could not decrypt: " with the reason and
    // gives the empty text.
    static std::string DecryptString(std::string_view text);

    // Makes the folder when missing; deletes path + fileName when it exists (no separator added).
    static void DeleteFile(const std::string& path, const std::string& fileName);

    // Writes the record in the binary form into path + fileName (folder made when missing). The
    // form: the four bytes "PIB1", then the MessagePack encoding of the record's JSON value.
    template <class T>
    static void CreateFileBinary(const std::string& path, const std::string& fileName, const T& data) {
        PrepareBinary(path, fileName);
        WriteBinary(path + fileName, engine::Json::to_msgpack(engine::ToJsonValue(data)));
    }
    // Reads a record in the binary form: true with `t` set, or false with `t` emptied when the
    // file is missing or not of that form (the latter is logged).
    template <class T>
    static bool LoadFileBinary(const std::string& path, const std::string& fileName, T& t) {
        t = T{};
        auto json = ReadBinary(path + fileName);
        if (!json) return false;
        std::string error;
        auto value = engine::FromJsonValue<T>(*json, error);
        if (!value) {
            engine::Log::Error("Could not read " + path + fileName + ": " + error);
            return false;
        }
        t = std::move(*value);
        return true;
    }

    // Writes a header declaring an enumeration with one member per valid name of `data`.
    static void SaveAsEnumList(const std::string& enumName, const std::filesystem::path& filePath,
                               const std::vector<std::string>& data, const std::string& msg);
    // Writes a header declaring a struct of string constants, one per valid name, each holding
    // its own name; with `addAllIdsList`, also the list `allIds` of "" and every name.
    static void SaveAsStringConstsInClass(const std::string& className, const std::filesystem::path& filePath,
                                          const std::vector<std::string>& data, const std::string& msg,
                                          bool addAllIdsList = true);
    // The header text SaveAsStringConstsInClass writes.
    static std::string StringConstsInClassText(const std::string& className,
                                               const std::vector<std::string>& data, const std::string& msg,
                                               bool addAllIdsList = true);

    // Whether a name may go into a generated catalogue; each refusal is logged.
    static bool ValidateName(std::string_view n, bool inAdded);
    static bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  private:
    static void WriteText(const std::filesystem::path& path, std::string_view text, bool encrypt);
    static std::optional<std::string> ReadText(const std::filesystem::path& path);
    static void PrepareBinary(const std::string& path, const std::string& fileName);
    static void WriteBinary(const std::string& file, const std::vector<std::uint8_t>& bytes);
    static std::optional<engine::Json> ReadBinary(const std::string& file);
};
