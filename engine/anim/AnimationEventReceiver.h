#pragma once
#include "engine/anim/AnimatorController.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// Mixed into a component that answers animation events. The component registers a handler
// per event name (usually in its constructor); the animator on the same object calls it when
// a state's time passes an event of that name.
class AnimationEventReceiver {
  public:
    using Handler = std::function<void(const AnimationEvent&)>;
    virtual ~AnimationEventReceiver() = default;

    // Calls the handler registered under the event's name; false when there is none.
    bool HandleAnimationEvent(const AnimationEvent& e) {
        auto it = handlers_.find(e.function);
        if (it == handlers_.end()) return false;
        auto handler = it->second; // the handler may register or drop handlers
        handler(e);
        return true;
    }
    bool HandlesAnimationEvent(std::string_view name) const {
        return handlers_.find(name) != handlers_.end();
    }

  protected:
    void RegisterAnimationEvent(std::string name, Handler handler) {
        handlers_[std::move(name)] = std::move(handler);
    }
    // The common case: an operation without arguments.
    void RegisterAnimationEvent(std::string name, std::function<void()> op) {
        handlers_[std::move(name)] = [op = std::move(op)](const AnimationEvent&) { op(); };
    }

  private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

} // namespace engine
