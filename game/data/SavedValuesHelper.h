#pragma once

// Wipes the player's saved data.
class SavedValuesHelper {
  public:
    // Deletes every key of the store, flushes it, deletes the "Worlds" folder under the
    // application's data folder (when there is one), and warns that everything was deleted.
    static void DeleteSavedValues();
};
