#pragma once
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A recorded session, one JSON object a line: a header (the seed, the options that change the
// game and the starting save's values), then every tap, key press and level end in frame order,
// a check of the combat state every few seconds (so a replay that parts is caught near where it
// does), and an end line when the session closed normally.
struct ReplayFile {
    // One thing that happened on a game frame.
    struct Event {
        enum class Kind { Tap, Key, Level, Check };
        Kind kind = Kind::Tap;
        int frame = 0;
        // Tap: the scene path of the control the tap reached. Key: the key's name.
        std::string target;
        // Level: its number, its result ("victory" or "defeat") and the combat state then.
        // Check: the combat state only.
        int level = 0;
        std::string result;
        uint64_t stateHash = 0;
    };

    // Game frames between two checks of the combat state.
    static constexpr int kCheckEveryFrames = 300;

    uint64_t seed = 1;
    // The content folder the session played with ("" for the default).
    std::string content;
    // How the info bars' odds were found ("simulated", "estimate", or "" for the saved setting):
    // the built-in player and the tutorial wait for simulated figures, so a replay must too.
    std::string odds;
    std::vector<engine::StoreEntry> save;
    std::vector<Event> events;
    // The last game frame of the session and the combat state then; none when it did not close
    // normally.
    std::optional<int> endFrame;
    std::optional<uint64_t> endStateHash;

    // The header line and the lines of single events, as written.
    std::string HeaderLine() const;
    static std::string EventLine(const Event& e);
    static std::string EndLine(int frame, uint64_t stateHash);

    // Reads a whole file; none, with `error` naming the line and what is wrong with it, when the
    // file cannot be read or is damaged.
    static std::optional<ReplayFile> Read(const std::string& path, std::string& error);
    // The same for text already in memory.
    static std::optional<ReplayFile> Parse(const std::string& text, std::string& error);
};
