#pragma once
#include "engine/core/Component.h"

#include <filesystem>
#include <optional>
#include <string>

// Numbered screenshots: scrShot_001.png, scrShot_002.png, ... in the game's data folder under
// _Game/, each taking the first number not yet used. F12 takes one.
class ScreenShotTool_Complete : public engine::Component {
  public:
    std::string sSName = "scrShot_";
    // The game's data folder (the save's folder).
    std::filesystem::path dataFolder;
    // The key that takes a screenshot (none when empty).
    std::string key = "F12";

    static constexpr int kMaxNumber = 998;

    void Update() override;

    // With sSName and no sub-folder.
    void DoTakeScreenShot();
    // The screenshot's file, or none (logged) when none was taken.
    std::optional<std::filesystem::path> TakeScreenShot(const std::string& screenShotName,
                                                        const std::string& path = "");
    // With the default prefix, by the scene's tool.
    static void TakeAScreenShot();

    // The first free file name under `folder` + "/_Game/" + path, or none when all are taken.
    static std::optional<std::filesystem::path> NextFreeName(const std::filesystem::path& folder,
                                                             const std::string& path,
                                                             const std::string& screenShotName);
};
