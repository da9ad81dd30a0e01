#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <string>

// Shared bits of the singleton bases.
namespace singleton_support {

// Information lines of the singleton bases appear only in development builds.
inline bool Verbose() {
    return engine::IsDevelopmentBuild();
}

inline const std::string kErrorMessage = "More than 1 singleton exists: ";

template <class T> std::string FullName() {
    return engine::TypeName<T>();
}
template <class T> std::string ShortName() {
    return engine::WithoutNamespace(engine::TypeName<T>());
}

// The running engine, or one error line when there is none.
inline engine::Engine* RunningEngine(const std::string& who) {
    engine::Engine* e = engine::Engine::Current();
    if (!e) engine::Log::Error("No running engine to look up " + who + " in");
    return e;
}

// Registers the first of the components found and removes the objects of the others. True when
// there was more than one (the caller logs it with the name its kind uses).
template <class T> bool KeepFirst(engine::Engine& e, const std::vector<T*>& found, engine::Ref<T>& slot) {
    if (found.empty()) return false;
    slot = found.front();
    for (size_t i = 1; i < found.size(); ++i)
        e.Destroy(found[i]->gameObject());
    return found.size() > 1;
}

// Creation step of the kinds whose instance may be registered already: a later one logs and
// removes its object; the first registers, and survives scene loads when asked.
template <class T> void RegisterOrRemove(T& self, engine::Ref<T>& slot, bool surviveLoads) {
    if (slot && slot.get() != &self) {
        engine::Log::Error(kErrorMessage + FullName<T>());
        self.engine().Destroy(self.gameObject());
        return;
    }
    slot = &self;
    if (surviveLoads) self.engine().DontDestroyOnLoad(self.gameObject());
}

} // namespace singleton_support
