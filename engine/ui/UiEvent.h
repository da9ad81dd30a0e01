#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of callbacks an interface element raises (a button's click, a slider's new value).
// Listeners may add or remove listeners while it is raised; the change applies next time.
template <class... Args> class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    // Returns a handle for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.id == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

} // namespace engine
