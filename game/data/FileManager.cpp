/*
 * Reads and writes text and binary record files, and generates C++ source from name lists. Text
 * can pass through Base64 on its way to disk; binary files carry a four-byte tag that is checked
 * before the rest is parsed. Failures are mostly logged and turned into an empty result, so
 * callers must test what they get back. The generators share one name filter, which keeps enums
 * and constants to the same accepted names.
 */
#include "game/data/FileManager.h"

#include <array>
#include <iterator>
#include <set>
#include <system_error>

namespace {

// A character's position is its six-bit value. Sextet is the inverse and must agree: 'A' is 0, 'a'
// is 26, '0' is 52.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Listed character by character so there is no closing null, and sizeof gives exactly the four
// bytes written and skipped.
constexpr char kBinaryMagic[] = {'P', 'I', 'B', '1'};

// The text as 7-bit ASCII: each character beyond ASCII (a whole UTF-8 sequence) becomes "?".
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        out += '?';
        // A lead byte takes its continuation bytes with it, so a two-byte letter gives one "?". A
        // stray continuation byte gives one of its own.
        if (c >= 0xC0)
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
                ++i;
    }
    return out;
}

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Zero is a valid value, so a character outside the alphabet needs a negative result.
    return -1;
}

// Standard Base64 with padding; whitespace is skipped. On failure, the reason.
std::optional<std::string> DecodeBase64(std::string_view text, std::string& error) {
    std::string chars;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') chars += c;
    if (chars.size() % 4 != 0) {
        error = "the length is not a multiple of 4";
        return std::nullopt;
    }
    std::string out;
    for (size_t i = 0; i < chars.size(); i += 4) {
        bool last = i + 4 == chars.size();
        int padding = 0;
        std::array<int, 4> v{};
        for (int k = 0; k < 4; ++k) {
            char c = chars[i + k];
            // Padding may stand only in the last two places of the last group; an "=" anywhere
            // else falls through to Sextet and is refused.
            if (c == '=' && last && k >= 2) {
                ++padding;
                v[k] = 0;
                continue;
            }
            // Once padding has begun, only more padding may follow. The reported position does not
            // count skipped whitespace.
            if (padding > 0 || (v[k] = Sextet(c)) < 0) {
                error = std::string("invalid character '") + c + "' at position " + std::to_string(i + k);
                return std::nullopt;
            }
        }
        // Four six-bit values make three bytes: "TWFu" is 19, 22, 5 and 46, which gives "Man".
        // Each padding sign drops one byte from the end.
        unsigned triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out += static_cast<char>((triple >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((triple >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(triple & 0xFF);
    }
    return out;
}

void MakeFolder(const std::string& path) {
    // An empty path means the working directory, so nothing has to be made. A folder that already
    // exists is no error either.
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) engine::Log::Error("Could not create the folder " + path + ": " + ec.message());
}

// The accepted names of one pass over the list, in order.
std::vector<std::string> AcceptedNames(const std::vector<std::string>& data) {
    std::vector<std::string> accepted;
    std::set<std::string, std::less<>> taken;
    for (const auto& name : data) {
        // The first of several equal names is kept and the later ones are refused. Each pass logs
        // its refusals anew.
        if (!FileManager::ValidateName(name, taken.count(name) > 0)) continue;
        taken.insert(name);
        accepted.push_back(name);
    }
    return accepted;
}

} // namespace

std::string FileManager::EncryptString(std::string_view text) {
    std::string bytes = ToAscii(text);
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes need 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        unsigned triple = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) triple |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) triple |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(triple >> 18) & 63];
        out += kAlphabet[(triple >> 12) & 63];
        // Missing bytes are shown by "=", so the single byte "M" becomes "TQ==".
        out += n > 1 ? kAlphabet[(triple >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[triple & 63] : '=';
    }
    return out;
}

std::string FileManager::DecryptString(std::string_view text) {
    std::string error;
    auto bytes = DecodeBase64(text, error);
    if (!bytes) {
        // Failure returns the same empty string as empty input; only the log tells them apart.
        engine::Log::Error("Could not decrypt: " + error);
        return {};
    }
    return ToAscii(*bytes);
}

void FileManager::WriteText(const std::filesystem::path& path, std::string_view text, bool encrypt) {
    // Encoding reduces the text to ASCII first, so other characters come back as "?". Plain
    // writing keeps the bytes as they are.
    std::string content = encrypt ? EncryptString(text) : std::string(text);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Closing writes out what is still buffered, so the test after it also catches a late failure.
    // A file that never opened ends in the same error.
    out.close();
    if (!out) engine::Log::Error("Could not write " + path.string());
}

std::optional<std::string> FileManager::ReadText(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing file is an ordinary case and is not logged; a file that exists but cannot be
    // opened is.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error("Could not open " + path.string());
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void FileManager::DeleteFile(const std::string& path, const std::string& fileName) {
    MakeFolder(path);
    std::error_code ec;
    // The two parts are joined as they stand, so the path must end in a separator. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(path + fileName, ec);
    if (ec) engine::Log::Error("Could not delete " + path + fileName + ": " + ec.message());
}

void FileManager::PrepareBinary(const std::string& path, const std::string& fileName) {
    MakeFolder(path);
    std::error_code ec;
    // Unlike in DeleteFile, a failed removal is not logged here.
    std::filesystem::remove(path + fileName, ec);
}

void FileManager::WriteBinary(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(kBinaryMagic, sizeof kBinaryMagic);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) engine::Log::Error("Could not write " + file);
}

std::optional<engine::Json> FileManager::ReadBinary(const std::string& file) {
    auto text = ReadText(file);
    if (!text) return std::nullopt;
    // A file shorter than the tag compares as unequal, so it is refused here before the parser
    // skips four bytes.
    if (text->compare(0, sizeof kBinaryMagic, kBinaryMagic, sizeof kBinaryMagic) != 0) {
        engine::Log::Error("Could not read " + file + ": not a binary record file");
        return std::nullopt;
    }
    // The flags demand that the record fill the rest of the file and turn parse errors into a
    // discarded value instead of an exception.
    auto json = engine::Json::from_msgpack(text->begin() + sizeof kBinaryMagic, text->end(), true, false);
    if (json.is_discarded()) {
        engine::Log::Error("Could not read " + file + ": damaged binary record");
        return std::nullopt;
    }
    return json;
}

bool FileManager::ValidateName(std::string_view n, bool inAdded) {
    // This test must come first, because taking the front of an empty view is undefined.
    if (n.empty()) {
        engine::Log::Error("Empty clipName");
        return false;
    }
    if (inAdded) {
        engine::Log::Error("clipName exists more than once? " + std::string(n));
        return false;
    }
    if (!IsAsciiLetter(n.front())) {
        engine::Log::Error("clipName start character is invalid? " + std::string(n));
        return false;
    }
    return true;
}

void FileManager::SaveAsEnumList(const std::string& enumName, const std::filesystem::path& filePath,
                                 const std::vector<std::string>& data, const std::string& msg) {
    std::string text = "// " + msg + "\n#pragma once\n";
    text += "enum class " + enumName + " {\n";
    // Refused names are left out, so an enumerator's value is its place among the accepted names:
    // if the second of three is refused, the third gets 1.
    for (const auto& name : AcceptedNames(data))
        text += "  " + name + ",\n";
    text += "};\n";
    SaveFile(filePath, text);
}

std::string FileManager::StringConstsInClassText(const std::string& className,
                                                 const std::vector<std::string>& data, const std::string& msg,
                                                 bool addAllIdsList) {
    std::string text = "// " + msg + "\n#pragma once\n";
    // Only the list of ids needs the vector header.
    if (addAllIdsList) text += "#include <vector>\n\n";
    text += "struct " + className + " {\n";
    for (const auto& name : AcceptedNames(data))
        text += "    static constexpr const char* " + name + " = \"" + name + "\";\n";
    text += "\n";
    if (addAllIdsList) {
        text += "      inline static const std::vector<const char*> allIds = {\n";
        // This fixed first entry shifts the rest by one, so the first accepted name stands at
        // index 1.
        text += "            \"\",\n";
        // Filtering the same data again gives the same names in the same order as the constants,
        // but logs each refusal a second time.
        for (const auto& name : AcceptedNames(data))
            text += "            \"" + name + "\",\n";
        text += "  };\n";
    }
    text += "};\n";
    return text;
}

void FileManager::SaveAsStringConstsInClass(const std::string& className,
                                            const std::filesystem::path& filePath,
                                            const std::vector<std::string>& data, const std::string& msg,
                                            bool addAllIdsList) {
    // The text is built separately, so it can be had without writing a file.
    SaveFile(filePath, StringConstsInClassText(className, data, msg, addAllIdsList));
}
