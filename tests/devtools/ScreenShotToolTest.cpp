/*
 * Checks how the screenshot tool picks file names and when it declines to take a picture. The tool
 * looks for the lowest number with no file on disk, so Touch creates files to mark numbers as
 * used. RecordingPlatform notes each requested path and writes nothing, which lets the tests see
 * the choice without a window.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/devtools/ScreenShotTool_Complete.h"
#include "store/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A frame clock like the headless one that keeps the pictures asked for.
class RecordingPlatform final : public engine::Platform {
  public:
    explicit RecordingPlatform(std::vector<std::string>& taken) : taken_(taken) {}
    double BeginFrame(engine::Engine&) override { return 1.0 / 30.0; }
    bool IsHeadless() const override { return true; }
    // Reports success without creating a file, so the number asked for stays free and the next
    // request gets it again.
    bool RequestScreenshot(const std::string& path) override {
        taken_.push_back(path);
        return true;
    }

  private:
    std::vector<std::string>& taken_;
};

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "png";
}

// `taken` is declared before the engine because the platform keeps a reference to it, and the tool
// after the engine that creates it.
struct ScreenShots : ::testing::Test {
    TempDir folder;
    std::vector<std::string> taken;
    engine::Engine engine{std::make_unique<RecordingPlatform>(taken), 1};
    ScreenShotTool_Complete& tool = engine.CreateGameObject("Shots").AddComponent<ScreenShotTool_Complete>();
    ScreenShots() { tool.dataFolder = folder.path(); }
    fs::path Game(const std::string& name) const { return folder.path() / "_Game" / name; }
};

TEST_F(ScreenShots, TheFirstFreeNumberIsTakenAndTheKeyTakesOne) {
    Touch(Game("scrShot_001.png"));
    Touch(Game("scrShot_002.png"));
    engine::LogCapture log;
    // An empty prefix falls back to "scrShot_". With 001 and 002 on disk the first free number is
    // 003.
    auto file = tool.TakeScreenShot("");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, Game("scrShot_003.png"));
    EXPECT_EQ(taken, std::vector<std::string>{Game("scrShot_003.png").string()});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, Game("scrShot_003.png").string()));
    // A gap is filled first; another prefix and a sub-folder count on their own.
    Touch(Game("scrShot_004.png"));
    EXPECT_EQ(tool.TakeScreenShot("shot_", "ui/"), Game("ui/shot_001.png"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "_Game" / "ui"));

    taken.clear();
    engine.GetSystem<engine::Input>().PressKey("F12");
    engine.RunFrames(2);
    // Two frames run, but one press gives one picture.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.front(), Game("scrShot_003.png").string())
        << "003 is still free: the picture comes later";
}

TEST_F(ScreenShots, WhenEveryNumberIsUsedNothingIsTakenAndAWarningSaysSo) {
    // Fills every number from 1 to kMaxNumber. The three-digit padding must match the tool's own
    // names, or the files would not count as used.
    for (int n = 1; n <= ScreenShotTool_Complete::kMaxNumber; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "scrShot_%03d.png", n);
        Touch(Game(name));
    }
    engine::LogCapture log;
    EXPECT_FALSE(tool.TakeScreenShot("scrShot_"));
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "all 998"));
}

TEST(ScreenShotsHeadless, WithoutAWindowNothingIsTakenAndAWarningSaysSo) {
    TempDir folder;
    // An engine without a platform has no window to take a picture of, so the call returns nothing
    // even though every number is free.
    engine::Engine engine(nullptr, 1);
    auto& tool = engine.CreateGameObject("Shots").AddComponent<ScreenShotTool_Complete>();
    tool.dataFolder = folder.path();
    engine::LogCapture log;
    EXPECT_FALSE(tool.TakeScreenShot(""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no window"));
}

} // namespace
