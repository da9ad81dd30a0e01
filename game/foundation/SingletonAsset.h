#pragma once
#include "game/foundation/SingletonSupport.h"

#include <memory>

// A designer-set asset record loaded once from the resource folder by its class name.
template <class T> class SingletonAsset {
  public:
    virtual ~SingletonAsset() = default;

    static T* Instance() {
        if (instance()) return instance().get();
        const std::string name = classnameWithoutNamespace();
        engine::Engine* e = singleton_support::RunningEngine(name);
        if (!e) return nullptr;
        if (e->isPlaying() && Verbose()) engine::Log::Info("SingletonAsset: loading asset " + name);
        instance() = e->resources().LoadAsset<T>(name);
        if (!instance()) {
            engine::Log::Error("Could not find singleton asset " + name);
            return nullptr;
        }
        instance()->Init();
        return instance().get();
    }
    static bool Verbose() { return singleton_support::Verbose(); }
    static std::string classnameWithoutNamespace() { return singleton_support::ShortName<T>(); }
    // Forgets the record, so the next lookup loads it again (a content reload, a fresh test).
    static void ClearInstance() { instance().reset(); }

    // First-use hook, empty here.
    virtual void Init() {}

  protected:
    // One per thread: a fight simulated on a worker thread has its own engine and managers.
    static std::shared_ptr<T>& instance() {
        thread_local std::shared_ptr<T> slot;
        return slot;
    }
};

// An asset-record singleton with an editor change hook.
template <class W> class SingletonAssetCustom : public SingletonAsset<W> {
  public:
    virtual void OnValueChanged() = 0;
};

// Base of the designer-set game settings record.
template <class T> class GameSettingsBase : public SingletonAsset<T> {
  public:
    void Init() override {}
};
