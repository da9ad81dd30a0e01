#pragma once
#include "engine/anim/AnimatorController.h"

#include <functional>
#include <map>
#include <memory>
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
        // The handler may register or drop handlers: it is held for its run, without a copy.
        std::shared_ptr<const Handler> handler = it->second;
        (*handler)(e);
        return true;
    }
    bool HandlesAnimationEvent(std::string_view name) const {
        return handlers_.find(name) != handlers_.end();
    }

  protected:
    void RegisterAnimationEvent(std::string name, Handler handler) {
        handlers_[std::move(name)] = std::make_shared<const Handler>(std::move(handler));
    }
    // The common case: an operation without arguments.
    void RegisterAnimationEvent(std::string name, std::function<void()> op) {
        RegisterAnimationEvent(std::move(name),
                               Handler([op = std::move(op)](const AnimationEvent&) { op(); }));
    }

  private:
    std::map<std::string, std::shared_ptr<const Handler>, std::less<>> handlers_;
};

} // namespace engine
