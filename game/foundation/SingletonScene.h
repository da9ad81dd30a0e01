#pragma once
#include "game/foundation/CustomComponent.h"
#include "game/foundation/SingletonSupport.h"

// A scene-wide manager that may sit on an inactive object: lookup searches inactive objects too
// and runs the creation step of the one it finds. Does not survive scene loads.
template <class T> class SingletonScene : public CustomComponent {
  public:
    static inline const std::string errorMessage = singleton_support::kErrorMessage;

    static T* Instance() {
        if (T* t = instance().get()) return t;
        const std::string full = singleton_support::FullName<T>();
        engine::Engine* e = singleton_support::RunningEngine(full);
        if (!e) return nullptr;
        auto found = e->FindObjectsOfType<T>(true);
        if (found.size() == 1 && Verbose())
            engine::Log::Info("SingletonScene: Found " + full + " in the scene");
        if (found.empty()) engine::Log::Error("Could not find singleton of type: " + full);
        if (singleton_support::KeepFirst(*e, found, instance())) engine::Log::Error(errorMessage + full);
        // An instance on an inactive object has not been created yet: run its creation step now.
        if (T* t = instance().get(); t && e->isPlaying()) t->SendAwake();
        return instance().get();
    }
    static bool HasInstance() { return static_cast<bool>(instance()); }
    static bool Verbose() { return singleton_support::Verbose(); }
    void OnValueChanged() override {}

  protected:
    void Awake() override { singleton_support::RegisterOrRemove(*static_cast<T*>(this), instance(), false); }

    // One per thread: a fight simulated on a worker thread has its own engine and managers.
    static engine::Ref<T>& instance() {
        thread_local engine::Ref<T> slot;
        return slot;
    }
};
