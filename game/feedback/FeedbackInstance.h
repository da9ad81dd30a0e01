#pragma once
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace feedback {

// The scene's instance of a feedback service: the cached one while it lives in the running
// engine, else one found in the scene, else a new object made for it.
template <class T> T* FindOrCreateInstance(engine::Ref<T>& cache, const char* objectName) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    if (T* t = cache.get(); t && &t->engine() == e) return t;
    T* found = e->template FindObjectOfType<T>(true);
    if (!found) found = &e->CreateGameObject(objectName).template AddComponent<T>();
    cache = engine::Ref<T>(found);
    return found;
}

// What a service was asked to do, newest last. Long runs keep the most recent requests only;
// `total()` still counts every one.
template <class R> class RequestLog {
  public:
    static constexpr size_t kKeep = 4096;
    void Add(R r) {
        // All the room the log will ever use, at once: a log grown a step at a time allocates
        // now and then deep into a fight.
        if (items_.capacity() < kKeep * 2) items_.reserve(kKeep * 2);
        if (items_.size() >= kKeep * 2)
            items_.erase(items_.begin(), items_.begin() + static_cast<long>(kKeep));
        items_.push_back(std::move(r));
        ++total_;
    }
    const std::vector<R>& items() const { return items_; }
    long long total() const { return total_; }
    void Clear() {
        items_.clear();
        total_ = 0;
    }

  private:
    std::vector<R> items_;
    long long total_ = 0;
};

} // namespace feedback
