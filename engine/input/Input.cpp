/*
 * Turns a queue of pointer and key events into the state of one frame at a time. The Push methods
 * only append, and OnFrameStart is where queued events reach the state that the getters read. Keys
 * go through Normalize both when fed and when asked for, so the two sides compare equal.
 */
#include "engine/input/Input.h"

#include <cctype>

namespace engine {

std::string Input::Normalize(std::string_view key) {
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF.
    std::string out(key);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Input::PushPointerDown(Vector2 p) {
    queue_.push_back({Kind::PointerDown, p, {}});
}
void Input::PushPointerMove(Vector2 p) {
    queue_.push_back({Kind::PointerMove, p, {}});
}
void Input::PushPointerUp(Vector2 p) {
    queue_.push_back({Kind::PointerUp, p, {}});
}
void Input::PushKeyDown(std::string_view key) {
    queue_.push_back({Kind::KeyDown, {}, Normalize(key)});
}
void Input::PushKeyUp(std::string_view key) {
    queue_.push_back({Kind::KeyUp, {}, Normalize(key)});
}

void Input::Tap(Vector2 p) {
    PushPointerDown(p);
    PushPointerUp(p);
}

void Input::PressKey(std::string_view key) {
    PushKeyDown(key);
    PushKeyUp(key);
}

// Held buttons are dropped without an up mark, so readers see no release; the pointer position
// stays as it was.
void Input::Reset() {
    queue_.clear();
    pointerDown_ = pointerUp_ = pointerHeld_ = false;
    keysHeld_.clear();
    keysDown_.clear();
    keysUp_.clear();
}

void Input::OnFrameStart(Engine&) {
    pointerDown_ = pointerUp_ = false;
    keysDown_.clear();
    keysUp_.clear();
    // Saved before any event is applied, so pointerDelta covers all the moves taken in this frame.
    previousPosition_ = position_;
    // Apply events in arrival order until one would be a second change of the same button in
    // this frame; that one and everything after it wait for the next frame.
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        switch (e.kind) {
        case Kind::PointerMove:
            position_ = e.position;
            break;
        case Kind::PointerDown:
            // Returning skips the pop, so this event is the first one looked at next frame.
            if (pointerDown_ || pointerUp_) return;
            if (!pointerHeld_) {
                pointerHeld_ = true;
                pointerDown_ = true;
            }
            // A repeated press sets no mark but still moves the pointer.
            position_ = e.position;
            break;
        case Kind::PointerUp:
            if (pointerDown_ || pointerUp_) return;
            if (pointerHeld_) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            position_ = e.position;
            break;
        case Kind::KeyDown:
            // The limit is per key, so H and J can both go down in one frame, but a blocked event
            // also holds back everything queued behind it.
            if (keysDown_.count(e.key) || keysUp_.count(e.key)) return;
            // insert reports false for a key already held, so auto-repeat gives no second down
            // mark.
            if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
            break;
        case Kind::KeyUp:
            if (keysDown_.count(e.key) || keysUp_.count(e.key)) return;
            if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
            break;
        }
        // `e` refers to the front element, so the pop has to come after its last use.
        queue_.pop_front();
    }
}

bool Input::GetKeyDown(std::string_view key) const {
    return keysDown_.count(Normalize(key)) > 0;
}
bool Input::GetKey(std::string_view key) const {
    return keysHeld_.count(Normalize(key)) > 0;
}
bool Input::GetKeyUp(std::string_view key) const {
    return keysUp_.count(Normalize(key)) > 0;
}

} // namespace engine
