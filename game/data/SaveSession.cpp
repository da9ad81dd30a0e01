#include "game/data/SaveSession.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <cstdlib>
#include <system_error>

std::optional<std::filesystem::path> DefaultDataFolder() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored, as the convention says.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "pantheon-isles";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "pantheon-isles";
    return std::nullopt;
}

std::optional<std::filesystem::path> DefaultSavePath() {
    auto folder = DefaultDataFolder();
    if (!folder) return std::nullopt;
    return *folder / "save.db";
}

SaveSession::SaveSession(const std::string& savePath, const std::string& analyticsPath) {
    std::optional<std::filesystem::path> path;
    std::string error;
    bool defaultSave = savePath.empty();
    if (!defaultSave) {
        path = savePath;
    } else if ((path = DefaultSavePath())) {
        std::error_code ec;
        std::filesystem::create_directories(path->parent_path(), ec);
    } else {
        error = "no home folder to keep it in";
    }
    if (path) {
        if (auto sqlite = engine::SqliteStore::Open(*path, error)) store_ = std::move(sqlite);
    }
    if (!store_) {
        engine::Log::Error("Could not open the save " + (path ? path->string() + " " : std::string()) + "(" +
                           error + "); playing on, but nothing will be kept after this run");
        store_ = std::make_unique<engine::MemoryStore>();
    }
    // The data folder (with its "Worlds" folder) belongs to the default save only: a save named on
    // the command line never lets a reset reach into other folders.
    storeScope_.emplace(*store_, store_->persistent() && defaultSave ? DefaultDataFolder() : std::nullopt);

    std::optional<std::filesystem::path> logPath;
    if (!analyticsPath.empty())
        logPath = analyticsPath;
    else if (path)
        logPath = path->parent_path() / "analytics.jsonl";
    if (logPath) {
        analytics_ = std::make_unique<JsonLinesAnalytics>(*logPath);
        analyticsScope_.emplace(*analytics_);
    }
}

SaveSession::~SaveSession() {
    analyticsScope_.reset();
    storeScope_.reset();
}

std::unique_ptr<engine::KeyValueStore> OpenExistingSave(const std::filesystem::path& path,
                                                        std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "there is no save at " + path.string();
        return nullptr;
    }
    auto store = engine::SqliteStore::Open(path, error);
    if (!store) error = "could not open the save " + path.string() + " (" + error + ")";
    return store;
}
