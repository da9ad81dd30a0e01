#pragma once
#include "game/foundation/SingletonSupport.h"

// A scene-wide manager found among the active objects of the loaded scenes. Does not survive
// scene loads.
template <class T> class Singleton : public engine::Component {
  public:
    static inline const std::string errorMessage = singleton_support::kErrorMessage;

    // The registered instance; else the first active one in the scene; else none (logged).
    static T* Instance() {
        if (T* t = _instance().get()) return t;
        engine::Engine* e = singleton_support::RunningEngine(singleton_support::FullName<T>());
        if (!e) return nullptr;
        if (T* found = e->FindObjectOfType<T>(false)) {
            _instance() = found;
            return found;
        }
        engine::Log::Error("No instance of " + singleton_support::ShortName<T>() + " found in scene!");
        return nullptr;
    }
    // True when an instance is registered and alive; never searches or logs.
    static bool HasInstance() { return static_cast<bool>(_instance()); }
    static bool Verbose() { return singleton_support::Verbose(); }
    static std::string classnameWithoutNamespace() { return singleton_support::ShortName<T>(); }

  protected:
    // Creation step: the first one registers, a later one removes its whole object.
    void Awake() override {
        T* self = static_cast<T*>(this);
        if (!_instance())
            _instance() = self;
        else if (_instance().get() != self)
            engine().Destroy(gameObject());
    }

    // One per thread: a fight simulated on a worker thread has its own engine and managers.
    static engine::Ref<T>& _instance() {
        thread_local engine::Ref<T> slot;
        return slot;
    }
};
