#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// A class-level event: handlers are added and removed by the id Add returns, and run in the
// order they were added. A handler removed while the event runs is not called after its
// removal; one added while it runs is called from the next raise.
template <class... Args> class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned;

    // Adds a handler; keep the id to remove it.
    Id Add(Handler handler) {
        Id id = nextId_++;
        handlers_.push_back({id, std::move(handler)});
        return id;
    }
    // Removes the handler with this id; an unknown id is ignored.
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    bool hasSubscribers() const { return !handlers_.empty(); }
    // Runs every handler with the arguments.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (const auto& e : copy) {
            bool stillThere =
                std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& h) { return h.id == e.id; });
            if (stillThere && e.handler) e.handler(args...);
        }
    }

  private:
    struct Entry {
        Id id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Id nextId_ = 1;
};
