#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/math/Vector.h"

#include <deque>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The pointer and key state of the current frame. The platform (or a test, or the built-in
// player) feeds events at any time; they take effect at the start of the next frame, one
// change per button per frame, so a press and release that arrive together become "down this
// frame, up the next" and no press is ever seen twice or lost.
//
// Pointer positions are window pixels measured from the lower-left corner, y up (backends
// whose windows count from the top flip y before feeding). A second press while the pointer
// is already down (a touch and the mouse it stands in for) is ignored, as is a release
// without a press. Keys are named as the keyboard layer spells them: letters, "F11",
// "Escape", "Space".
class Input : public EngineSystem {
  public:
    // Reads the queue before anything else in the frame.
    int order() const override { return -1000; }
    void OnFrameStart(Engine&) override;

    // Feeding side.
    void PushPointerDown(Vector2 windowPosition);
    void PushPointerMove(Vector2 windowPosition);
    void PushPointerUp(Vector2 windowPosition);
    // Key names are matched without regard to letter case ("H", "F11", "Escape").
    void PushKeyDown(std::string_view key);
    void PushKeyUp(std::string_view key);
    // A tap: down at the point on the next frame, up at the same point on the one after.
    void Tap(Vector2 windowPosition);
    // A key press and release over two frames.
    void PressKey(std::string_view key);
    // Forgets queued events and releases everything held (focus lost, scene reset).
    void Reset();

    // Reading side, for the current frame.
    bool GetPointerDown() const { return pointerDown_; }
    bool GetPointer() const { return pointerHeld_; }
    bool GetPointerUp() const { return pointerUp_; }
    Vector2 pointerPosition() const { return position_; }
    // How far the pointer moved since the previous frame.
    Vector2 pointerDelta() const { return position_ - previousPosition_; }
    bool GetKeyDown(std::string_view key) const;
    bool GetKey(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // The keys pressed this frame, in lower case.
    const std::set<std::string>& keysDown() const { return keysDown_; }
    bool anyKeyDown() const { return !keysDown_.empty() || pointerDown_; }
    // Events still waiting for a later frame.
    size_t pendingEvents() const { return queue_.size(); }

  private:
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Event {
        Kind kind;
        Vector2 position;
        std::string key;
    };
    static std::string Normalize(std::string_view key);

    std::deque<Event> queue_;
    bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
    Vector2 position_, previousPosition_;
    std::set<std::string> keysHeld_, keysDown_, keysUp_;
};

} // namespace engine
