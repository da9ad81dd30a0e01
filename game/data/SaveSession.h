#pragma once
#include "engine/store/KeyValueStore.h"
#include "game/data/Analytics.h"
#include "game/data/SaveStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The game's own data folder: $XDG_DATA_HOME/pantheon-isles, else ~/.local/share/pantheon-isles;
// none when neither is known.
std::optional<std::filesystem::path> DefaultDataFolder();
// The save database used without --save: save.db in the data folder.
std::optional<std::filesystem::path> DefaultSavePath();

// Whether a save cannot be written: its file (when there is one) or its folder is marked
// read-only (no write permission at all) or the system refuses us writing there.
bool SaveIsReadOnly(const std::filesystem::path& path);

// The saved state of one run: opens the save store (the given path, else the default) and the
// analytics log (the given path, else analytics.jsonl beside the save) and installs both for as
// long as the session lives. A save that cannot be opened is one error line, and the run goes on
// with a store in memory. A read-only save is one error line too: its progress is read into
// memory and the run goes on from it, keeping nothing.
class SaveSession {
  public:
    SaveSession(const std::string& savePath, const std::string& analyticsPath);
    ~SaveSession();
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    engine::KeyValueStore& store() { return *store_; }
    // Whether the values of this run are kept.
    bool persistent() const { return store_->persistent(); }

  private:
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::optional<SaveStore::Scope> storeScope_;
    std::optional<Analytics::Scope> analyticsScope_;
};

// Opens an existing save for the maintainer tools: none, with the reason, when it is missing or
// cannot be opened. Never creates a file. With `readOnly` the store is a copy in memory and
// the file is never written, so a read-only file or folder opens too.
std::unique_ptr<engine::KeyValueStore> OpenExistingSave(const std::filesystem::path& path, bool readOnly,
                                                        std::string& error);
