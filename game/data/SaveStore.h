#pragma once
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Where the saved values of this run go. The app opens the save database and installs it for the
// length of the run; tests install an in-memory store. The holder owns nothing it is given: the
// installer keeps the store alive while its Scope lives.
class SaveStore {
  public:
    // The installed store; with none installed, a store in memory that lasts for the process.
    static engine::KeyValueStore& Get();
    // Changes whenever another store is installed: persistent values read afresh from it.
    static uint64_t generation();
    // The folder of the application's own data (the "Worlds" folder lives under it); none when
    // the run keeps no files.
    static const std::optional<std::filesystem::path>& persistentDataPath();

    // True the first time a saved value under this key is reported unusable while the current
    // store is installed: each bad value warns once per run, however often it is read.
    static bool FirstReport(const std::string& storeKey);
    // The keys reported so far for the installed store, sorted.
    static std::vector<std::string> ReportedKeys();

    // Installs a store (and the data folder) until the scope ends, then puts back the previous.
    class Scope {
      public:
        explicit Scope(engine::KeyValueStore& store,
                       std::optional<std::filesystem::path> dataPath = std::nullopt);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        engine::KeyValueStore* previousStore_;
        std::optional<std::filesystem::path> previousPath_;
    };
};
