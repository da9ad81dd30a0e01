#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a fuzz target does with one input: feeds it to the game's own reader and checks what
// must hold whatever the input. Gives the empty text when everything held, else what broke.
// A crash or a sanitizer report is a failure too. The tests feed the saved corpora here.
using FuzzEntry = std::string (*)(const uint8_t* data, size_t size);

// The entry of a target ("save-values", "content", "rich-text", "base64", "command-line"), or
// null for a name not among them.
FuzzEntry FindFuzzEntry(std::string_view target);

// Where the entries put the files they write: memory (/dev/shm) when the system has it, so a
// run is not slowed by the disk, else the temporary folder.
std::string FuzzScratchFolder();

// The entries themselves.
std::string FuzzSaveValues(const uint8_t* data, size_t size);
std::string FuzzContent(const uint8_t* data, size_t size);
std::string FuzzRichText(const uint8_t* data, size_t size);
std::string FuzzBase64(const uint8_t* data, size_t size);
std::string FuzzCommandLine(const uint8_t* data, size_t size);
