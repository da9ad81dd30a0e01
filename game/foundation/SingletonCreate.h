#pragma once
#include "game/foundation/SingletonSupport.h"

// A manager that is created on first use when the scene has none, and survives scene loads.
template <class T> class SingletonCreate : public engine::Component {
  public:
    static inline const std::string errorMessage = singleton_support::kErrorMessage;

    static T* Instance() {
        if (T* t = instance().get()) return t;
        const std::string full = singleton_support::FullName<T>();
        engine::Engine* e = singleton_support::RunningEngine(full);
        if (!e) return nullptr;
        auto found = e->FindObjectsOfType<T>(false);
        if (singleton_support::KeepFirst(*e, found, instance())) engine::Log::Error(errorMessage + full);
        if (found.empty()) {
            const std::string name = classnameWithoutNamespace();
            if (Verbose()) engine::Log::Info("SingletonCreate: Create " + name);
            engine::GameObject& go = e->CreateGameObject(name);
            T& created = go.AddComponent<T>();
            instance() = &created;
        }
        return instance().get();
    }
    static bool HasInstance() { return static_cast<bool>(instance()); }
    static bool Verbose() { return singleton_support::Verbose(); }
    static std::string classnameWithoutNamespace() { return singleton_support::ShortName<T>(); }

  protected:
    // Creation step: the first one registers and survives scene loads; a later one goes.
    void Awake() override { singleton_support::RegisterOrRemove(*static_cast<T*>(this), instance(), true); }

    // One per thread: a fight simulated on a worker thread has its own engine and managers.
    static engine::Ref<T>& instance() {
        thread_local engine::Ref<T> slot;
        return slot;
    }
};

// Base of the game-wide managers that make themselves when first asked for.
template <class T> class GameManagerBase : public SingletonCreate<T> {
  protected:
    GameManagerBase() = default;
};
