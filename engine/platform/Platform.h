#pragma once
#include <string>

namespace engine {

class Engine;

// The backend the loop runs on: it supplies the real time of each frame and presents it.
class Platform {
  public:
    virtual ~Platform() = default;
    // Called at the start of a frame; returns the real seconds since the previous one.
    virtual double BeginFrame(Engine& engine) = 0;
    // Called after drawing; a window presents here.
    virtual void EndFrame(Engine&) {}
    virtual bool IsHeadless() const = 0;
    // True once the player closed the window.
    virtual bool QuitRequested() const { return false; }
    virtual void SetTargetFrameRate(int) {}
    // Asks for a PNG of the next drawn frame at `path`; false when there is no picture to take.
    virtual bool RequestScreenshot(const std::string&) { return false; }
};

// No window: every frame takes exactly 1/30 s of real time, so runs replay exactly and go as
// fast as the processor allows.
class HeadlessPlatform final : public Platform {
  public:
    static constexpr double kFrameSeconds = 1.0 / 30.0;
    double BeginFrame(Engine&) override { return kFrameSeconds; }
    bool IsHeadless() const override { return true; }
};

} // namespace engine
