#pragma once
#include "game/foundation/SingletonSupport.h"

// A manager cloned from the resource template "Singletons/" + class name when the scene has
// none. Survives scene loads unless the subclass replaces the creation step.
template <class T> class SingletonLoad : public engine::Component {
  public:
    static inline const std::string errorMessage = singleton_support::kErrorMessage;

    static T* Instance() {
        T* t = instance().get();
        if (t && initialized_() == t) return t;
        if (!t) t = FindOrLoad();
        // First-use hook: once per instance, also when it had registered itself.
        if (t && initialized_() != t) {
            initialized_() = t;
            t->Init();
        }
        return t;
    }
    static bool HasInstance() { return static_cast<bool>(instance()); }
    static bool Verbose() { return singleton_support::Verbose(); }
    static std::string classnameWithoutNamespace() { return singleton_support::ShortName<T>(); }

    // First-use hook, empty here.
    virtual void Init() {}

  protected:
    void Awake() override { singleton_support::RegisterOrRemove(*static_cast<T*>(this), instance(), true); }

    // One per thread: a fight simulated on a worker thread has its own engine and managers.
    static engine::Ref<T>& instance() {
        thread_local engine::Ref<T> slot;
        return slot;
    }

  private:
    static T* FindOrLoad() {
        const std::string name = classnameWithoutNamespace();
        engine::Engine* e = singleton_support::RunningEngine(name);
        if (!e) return nullptr;
        auto found = e->FindObjectsOfType<T>(false);
        if (singleton_support::KeepFirst(*e, found, instance())) engine::Log::Error(errorMessage + name);
        if (!found.empty()) return instance().get();
        const std::string path = "Singletons/" + name;
        if (Verbose()) engine::Log::Info("SingletonLoad: loading " + name + " from " + path);
        if (const engine::Template* tmpl = e->resources().FindTemplate(path)) {
            engine::GameObject& clone = e->Instantiate(*tmpl);
            clone.set_name(name);
            if (T* t = clone.GetComponentInChildren<T>(true); t && !instance()) instance() = t;
        }
        if (!instance()) engine::Log::Error("Could not find singleton blueprint " + path);
        return instance().get();
    }

    // One per thread: a fight simulated on a worker thread has its own engine and managers.
    static engine::Ref<T>& initialized_() {
        thread_local engine::Ref<T> slot;
        return slot;
    }
};
