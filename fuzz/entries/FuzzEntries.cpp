/*
 * Matches a target's name to the function that runs it, and picks the folder for files written
 * during a run.
 */
#include "fuzz/entries/FuzzEntries.h"

#include <array>
#include <filesystem>
#include <utility>

std::string FuzzScratchFolder() {
    std::error_code ec;
    // With an error code this gives false instead of throwing, so the fallback is still reached.
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path().string();
}

FuzzEntry FindFuzzEntry(std::string_view target) {
    static constexpr std::array<std::pair<std::string_view, FuzzEntry>, 5> entries{{
        {"save-values", &FuzzSaveValues},
        {"content", &FuzzContent},
        {"rich-text", &FuzzRichText},
        {"base64", &FuzzBase64},
        {"command-line", &FuzzCommandLine},
    }};
    // Names must match exactly: "Base64" gives null.
    for (auto [name, entry] : entries)
        if (name == target) return entry;
    return nullptr;
}
