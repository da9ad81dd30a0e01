/*
 * Empties the installed store and then removes the "Worlds" folder, leaving the rest of the data
 * folder in place.
 */
#include "game/data/SavedValuesHelper.h"

#include "engine/core/Log.h"
#include "game/data/SaveStore.h"

#include <filesystem>
#include <system_error>

void SavedValuesHelper::DeleteSavedValues() {
    auto& store = SaveStore::Get();
    store.DeleteAll();
    store.Flush();
    // The folder is always the application's own, never one named from outside.
    if (const auto& dataPath = SaveStore::persistentDataPath()) {
        std::error_code ec;
        auto worlds = *dataPath / "Worlds";
        // symlink_status does not follow links, so a "Worlds" that is a link is left alone
        // together with the folder it points to.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(worlds, ec))) {
            std::filesystem::remove_all(worlds, ec);
            if (ec) engine::Log::Error("Could not delete " + worlds.string() + ": " + ec.message());
        }
    }
    engine::Log::Warning("All saved data was deleted");
}
