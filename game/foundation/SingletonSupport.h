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

// Destroys the object of every component but the first.
template <class T> void DestroyAllButFirst(engine::Engine& e, const std::vector<T*>& found) {
    for (size_t i = 1; i < found.size(); ++i)
        e.Destroy(found[i]->gameObject());
}

} // namespace singleton_support
