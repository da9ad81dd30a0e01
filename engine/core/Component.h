#pragma once
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;
struct RoutineState;

// A piece of behaviour attached to a game object. The engine calls the lifecycle hooks in this
// order: Awake (creation), OnEnable, Start (before the first update), then every fixed step
// FixedUpdate, every frame Update and LateUpdate; OnDisable and OnDestroy at the end.
class Component : public Object {
  public:
    // The hooks the engine calls every step or frame, in the order of its lists.
    enum Hook : unsigned char { kFixedUpdateHook, kUpdateHook, kLateUpdateHook, kHookCount };
    static constexpr unsigned char kAllHooks = 0b111;
    // Which of those hooks T overrides. An override it cannot see (not public) counts as one.
    template <class T> static constexpr unsigned char HooksOf();

    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    // Whether this component wants its updates (the object must also be active).
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

    // Routines owned by this component: they stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;
    // This component as a T (its own type or one it derives from), or null.
    template <class T> T* As();
    template <class T> const T* As() const { return const_cast<Component*>(this)->As<T>(); }

    // Runs the creation step by hand (the engine normally does it once, on activation).
    void SendAwake();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    void CompactRoutines();
    friend class GameObject;
    friend class Engine;
    friend class ComponentTracker;
    GameObject* gameObject_ = nullptr;
    // The exact type, when it was known at creation, and what is known about it.
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    TypeKey typeKey_ = nullptr;
    ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    // The per-frame hooks its type overrides (all, when the type was not known), and its place
    // in each of the engine's lists of those hooks.
    unsigned char hooks_ = kAllHooks;
    std::array<size_t, kHookCount> dispatchIndex_{kNoSlot, kNoSlot, kNoSlot};
    // Entries of ended routines are empty until the list is compacted. Its room comes from the
    // engine running when it grows (none is remembered: another engine may be current now).
    RoutineList routines_{RoutineList::allocator_type(nullptr)};
    size_t routinePruneAt_ = 16;
};

template <class T> constexpr unsigned char Component::HooksOf() {
    using Hook = void (Component::*)();
    unsigned char hooks = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; })
        hooks |= 1u << kFixedUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; })
        hooks |= 1u << kUpdateHook;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; })
        hooks |= 1u << kLateUpdateHook;
    return hooks;
}

template <class T> T* Component::As() {
    const TypeKey wanted = TypeKeyOf<T>();
    constexpr bool kDirect = requires(Component * c) {
        static_cast<T*>(c);
    };
    if constexpr (kDirect) {
        if (typeKey_ == wanted) return static_cast<T*>(this);
    }
    const auto known = type_ ? type_->Is(wanted) : ComponentType::Answer::Unknown;
    if (known == ComponentType::Answer::No) return nullptr;
    // Derived from the component base directly (not virtually): a checked answer is enough.
    if constexpr (kDirect) {
        if (known == ComponentType::Answer::Yes) return static_cast<T*>(this);
    }
    T* t = dynamic_cast<T*>(this);
    if (type_ && known == ComponentType::Answer::Unknown) type_->Learn(wanted, t != nullptr);
    return t;
}

} // namespace engine
