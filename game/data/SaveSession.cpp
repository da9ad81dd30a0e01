#include "game/data/SaveSession.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <cstdlib>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A path the system lets us write whose permission bits allow some writing: a file marked
// read-only stays read-only even for a user the system would let write anyway.
bool Writable(const std::filesystem::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    return ::access(p.c_str(), W_OK) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

} // namespace

bool SaveIsReadOnly(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !Writable(path)) return true;
    return !Writable(FolderOf(path));
}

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
        std::error_code ec;
        const bool exists = std::filesystem::exists(*path, ec);
        if (!SaveIsReadOnly(*path)) {
            if (auto sqlite = engine::SqliteStore::Open(*path, error)) store_ = std::move(sqlite);
        } else if (!exists) {
            error = fs::is_directory(FolderOf(*path), ec) ? "its folder cannot be written"
                                                          : "its folder does not exist";
        } else if (auto copy = engine::SqliteStore::OpenCopy(*path, error)) {
            engine::Log::Error(
                "The save " + path->string() +
                " is read-only: playing on from its progress, but nothing will be kept after this run");
            store_ = std::move(copy);
        }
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
    else if (path && Writable(FolderOf(*path)))
        // A read-only folder takes no log either: the save's error line says all there is.
        logPath = FolderOf(*path) / "analytics.jsonl";
    if (logPath) {
        analytics_ = std::make_unique<JsonLinesAnalytics>(*logPath);
        analyticsScope_.emplace(*analytics_);
    }
}

SaveSession::~SaveSession() {
    analyticsScope_.reset();
    storeScope_.reset();
}

std::unique_ptr<engine::KeyValueStore> OpenExistingSave(const std::filesystem::path& path, bool readOnly,
                                                        std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        error = "There is no save at " + path.string();
        return nullptr;
    }
    if (!readOnly && SaveIsReadOnly(path)) {
        error = "The save " + path.string() + " is read-only; nothing was changed";
        return nullptr;
    }
    auto store =
        readOnly ? engine::SqliteStore::OpenCopy(path, error) : engine::SqliteStore::Open(path, error);
    if (!store) error = "Could not open the save " + path.string() + " (" + error + ")";
    return std::unique_ptr<engine::KeyValueStore>(std::move(store));
}
