/*
 * Saves numbered screenshots when a key is pressed or other code asks. Update and both shortcut
 * methods end in TakeScreenShot, which has NextFreeName pick a file, makes its folder and hands
 * the path to the platform. The number is found on disk at each call, so no counter is kept
 * between runs.
 */
#include "game/devtools/ScreenShotTool_Complete.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

std::optional<fs::path> ScreenShotTool_Complete::NextFreeName(const fs::path& folder, const std::string& path,
                                                              const std::string& screenShotName) {
    const std::string prefix = screenShotName.empty() ? "scrShot_" : screenShotName;
    const fs::path dir = folder / "_Game";
    for (int n = 1; n <= kMaxNumber; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        // path is joined straight to the prefix, so a sub-folder needs its own slash: "shots/"
        // gives _Game/shots/scrShot_001.png.
        fs::path candidate = dir / (path + prefix + number + ".png");
        std::error_code ec;
        if (!fs::exists(candidate, ec)) return candidate;
    }
    // Reached when 001 to 998 all exist; none of them is picked again.
    return std::nullopt;
}

std::optional<fs::path> ScreenShotTool_Complete::TakeScreenShot(const std::string& screenShotName,
                                                                const std::string& path) {
    auto file = NextFreeName(dataFolder, path, screenShotName);
    if (!file) {
        engine::Log::Warning("Screenshot not taken: all " + std::to_string(kMaxNumber) +
                             " numbers are used in " + (dataFolder / "_Game").string());
        return std::nullopt;
    }
    std::error_code ec;
    // The folder comes before the request, since the first screenshot may find no _Game yet.
    fs::create_directories(file->parent_path(), ec);
    if (ec) {
        engine::Log::Error("Screenshot not taken: cannot create " + file->parent_path().string() + ": " +
                           ec.message());
        return std::nullopt;
    }
    if (!engine().platform().RequestScreenshot(file->string())) {
        engine::Log::Warning("Screenshot not taken: there is no window to capture");
        return std::nullopt;
    }
    engine::Log::Info("Screenshot: " + file->string());
    return file;
}

void ScreenShotTool_Complete::DoTakeScreenShot() {
    TakeScreenShot(sSName, "");
}

// Uses the fixed prefix, not the tool's sSName; without a current engine or a tool in it, nothing
// happens.
void ScreenShotTool_Complete::TakeAScreenShot() {
    auto* e = engine::Engine::Current();
    if (!e) return;
    if (auto* tool = e->FindObjectOfType<ScreenShotTool_Complete>()) tool->TakeScreenShot("scrShot_", "");
}

void ScreenShotTool_Complete::Update() {
    if (key.empty()) return;
    auto* input = engine().FindSystem<engine::Input>();
    if (input && input->GetKeyDown(key)) DoTakeScreenShot();
}
