#pragma once
#include "engine/content/ArtCatalog.h"
#include "engine/platform/Platform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// How the desktop window is opened.
struct SdlPlatformOptions {
    std::string title = "Pantheon Isles";
    // Window size in points; the portrait picture is letterboxed into whatever shape it takes.
    int width = 540;
    int height = 960;
    // The art folder (its manifest.json names the pictures).
    std::string artDir;
    // The manifest read earlier; when set, the folder's manifest is not read again.
    std::shared_ptr<const ArtCatalog> art;
    // The window's icon (an SVG); none when empty.
    std::string iconFile;
    // Draw with SDL's software renderer (tests, machines without a graphics driver).
    bool software = false;
    // Open no window on screen (tests): the picture is still drawn and can be saved.
    bool hidden = false;
    // No window at all: draw with the software renderer into a picture of width x height in
    // memory (benchmarks, machines with no video driver). No events arrive.
    bool offscreen = false;
    bool audio = true;
    bool vsync = true;
    // Frames per second the loop waits for when vsync does not pace it.
    int targetFrameRate = 60;
    // Every frame counts exactly 1/30 s and nothing waits (screenshots, benchmarks): the same
    // frames as a headless run.
    bool fixedFrameTime = false;
    // With fixedFrameTime, still wait for the frame rate between shown frames: a window that
    // plays the same frames as a headless run at the speed a player watches (record, replay).
    bool paceFixedFrames = false;
    // When set, frame `screenshotFrame` (counted from 1) is written here as a PNG.
    std::string screenshotPath;
    int screenshotFrame = 0;
    // Sorting layers of sprites, back to front; unknown names draw with "Default".
    std::vector<std::string> sortingLayers{"Background", "Ground", "Default", "Foreground"};
};

// Counters of work the window did, for tests and the frame bench.
struct SdlDrawStats {
    int frames = 0;               // game frames played
    int shownFrames = 0;          // frames drawn and presented (fewer than `frames` at 2x and 4x)
    int spritesDrawn = 0;         // sprite renderers drawn in the last frame
    int uiItemsDrawn = 0;         // interface graphics drawn in the last frame
    long long pictureRasters = 0; // SVG pictures rasterised since the start
    long long textRasters = 0;    // labels rasterised since the start
    int screenshotsWritten = 0;
};

// The desktop platform on SDL2: a resizable, high-DPI window with the game's portrait picture
// letterboxed in it (F11 toggles full screen), drawn with SDL's 2D renderer from the SVG art;
// the mouse and the first finger as the pointer, keys, and the engine's mixer on the audio
// device. Minimised, it throttles to a few frames a second and goes quiet.
class SdlPlatform final : public Platform {
  public:
    // Opens the window; null (with the reason logged) when there is no display or SDL fails.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options);
    ~SdlPlatform() override;

    double BeginFrame(Engine& engine) override;
    void EndFrame(Engine& engine) override;
    bool IsHeadless() const override { return false; }
    bool QuitRequested() const override;
    void SetTargetFrameRate(int fps) override;
    bool RequestScreenshot(const std::string& path) override;

    // Writes what the renderer shows now as a PNG; false (logged) when it cannot.
    bool SaveScreenshot(const std::string& path);
    const SdlDrawStats& stats() const;
    // Where the game picture sits in the window's drawing pixels (x, y from the top-left).
    void viewport(int& x, int& y, int& w, int& h) const;
    // Resizes the window as a player dragging its corner would.
    void ResizeWindow(int width, int height);

    struct Impl;

  private:
    explicit SdlPlatform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
