// Rich text and Base64: pure functions of a text.
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "fuzz/entries/FuzzEntries.h"
#include "game/data/FileManager.h"

#include <string>

std::string FuzzRichText(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto runs = engine::ParseRichText(text);
    const std::string plain = engine::StripRichText(text);
    // Every letter shown comes from the text: the runs together are never longer than it.
    size_t shown = 0;
    for (const auto& run : runs)
        shown += run.text.size();
    if (shown > text.size()) return "the runs hold more letters than the text";
    if (plain.size() > text.size()) return "the stripped text is longer than the text";
    // A text without tags reads as itself.
    if (engine::StripRichText(plain).size() > plain.size()) return "stripping grew a stripped text";
    if (text.size() >= 1 && text.size() <= 16) engine::ParseColorCode(text);
    return {};
}

std::string FuzzBase64(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::LogCapture quiet;
    // Any text: what decoding gives encodes and decodes to itself.
    const std::string decoded = FileManager::DecryptString(text);
    if (FileManager::DecryptString(FileManager::EncryptString(decoded)) != decoded)
        return "a decoded text does not survive encoding and decoding";
    // Any text, encoded and decoded: 7-bit letters only (each other character, one or several
    // bytes, becomes one "?"), never longer, and a text of 7-bit letters comes back whole.
    const std::string back = FileManager::DecryptString(FileManager::EncryptString(text));
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 128;
    for (char c : back)
        if (static_cast<unsigned char>(c) >= 128) return "a byte above 127 survived encoding";
    if (back.size() > text.size()) return "encoding and decoding made the text longer";
    if (ascii && back != text) return "a 7-bit text does not survive encoding and decoding";
    return {};
}
