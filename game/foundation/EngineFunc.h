/*
 * Reads a value by name from a component and keeps the last good result, so a caller gets a usable
 * T even when the read fails. Invoke checks play mode, the object, the kind of member and the
 * owner in turn, then finds the getter through MemberRegistry and calls it on the owner. A failed
 * check returns the kept value unchanged. The subclasses only fix T and require a default.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/foundation/MemberRegistry.h"

#include <any>
#include <string>
#include <vector>

// A designer-bound getter: reads a named method, field or property of a component in the
// scene, remembering the last value read (the default until the first read).
template <class T> class EngineFunc {
  public:
    explicit EngineFunc(T defaultValue = T{}) : _value(std::move(defaultValue)) {}

    // The last value read.
    const T& value() const { return _value; }

    // Reads the member now (only while the game runs) and remembers the result.
    T Invoke() {
        engine::Engine* e = engine::Engine::Current();
        if (!e || !e->isPlaying()) {
            engine::Log::Error("Invoke is only supported in playmode!!");
            return _value;
        }
        // No object means the getter is unbound, which is silent, while a set object without an
        // owner is logged. The object serves only as this test; the read goes to functionOwner.
        if (!objectRef) return _value;
        // One slot per kind of member, so a change of methodType cannot call a getter found for
        // another kind.
        MemberRegistry::Getter* cache = nullptr;
        switch (methodType) {
        case MethodType::Method:
            cache = &cachedMethod_;
            break;
        case MethodType::Field:
            cache = &cachedField_;
            break;
        case MethodType::Property:
            cache = &cachedProperty_;
            break;
        default:
            return _value;
        }
        engine::Component* owner = functionOwner.get();
        if (!owner) {
            engine::Log::Error("EngineFunc: no component to read '" + funcName + "' from");
            return _value;
        }
        // A found getter is kept, so funcName must be set before the first Invoke; a later name is
        // not looked up for that kind. A failed lookup leaves the slot empty and is tried again on
        // the next call.
        if (!*cache) *cache = MemberRegistry::Find(methodType, *owner, funcName);
        if (!*cache) {
            engine::Log::Error("EngineFunc: '" + funcName + "' is not a readable member of " + owner->name());
            return _value;
        }
        std::any result = (*cache)(*owner);
        // any_cast needs the exact type: an int member read through EngineFunc<float> is not
        // converted but logged, and the old value stays. The pointer form gives null where the
        // value form would throw.
        if (const T* read = std::any_cast<T>(&result))
            _value = *read;
        else
            engine::Log::Error("EngineFunc: '" + funcName + "' is not of the requested type");
        return _value;
    }

    T _value;
    engine::Ref<engine::GameObject> objectRef;
    engine::Ref<engine::Component> functionOwner;
    std::string funcName;
    MethodType methodType = MethodType::Method;

  private:
    MemberRegistry::Getter cachedMethod_, cachedField_, cachedProperty_;
};

// The typed getters designer data names.
class EngineFuncInt : public EngineFunc<int> {
  public:
    explicit EngineFuncInt(int defaultValue) : EngineFunc<int>(defaultValue) {}
};
class EngineFuncFloat : public EngineFunc<float> {
  public:
    explicit EngineFuncFloat(float defaultValue) : EngineFunc<float>(defaultValue) {}
};
class EngineFuncString : public EngineFunc<std::string> {
  public:
    explicit EngineFuncString(std::string defaultValue) : EngineFunc<std::string>(std::move(defaultValue)) {}
};
class EngineFuncVector2 : public EngineFunc<engine::Vector2> {
  public:
    explicit EngineFuncVector2(engine::Vector2 defaultValue) : EngineFunc<engine::Vector2>(defaultValue) {}
};
class EngineFuncVector3 : public EngineFunc<engine::Vector3> {
  public:
    explicit EngineFuncVector3(engine::Vector3 defaultValue) : EngineFunc<engine::Vector3>(defaultValue) {}
};
class EngineFuncColor : public EngineFunc<engine::Color> {
  public:
    explicit EngineFuncColor(engine::Color defaultValue) : EngineFunc<engine::Color>(defaultValue) {}
};
// Invoke returns the whole list by value; value() gives a reference to the last one without a copy
// or a new read.
class EngineFuncV3List : public EngineFunc<std::vector<engine::Vector3>> {
  public:
    explicit EngineFuncV3List(std::vector<engine::Vector3> defaultValue)
        : EngineFunc<std::vector<engine::Vector3>>(std::move(defaultValue)) {}
};
