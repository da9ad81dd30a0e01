#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything the engine can destroy: game objects and components. Each carries a life
// token; weak references watch it and read as gone once the object is destroyed.
class Object {
  public:
    Object() : token_(NewToken()) {}
    virtual ~Object() = default;
    // Objects and their tokens live in the running engine's recycled memory (RoutineMemory.h):
    // a fight makes and drops some every frame.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destruction was requested (it happens at the end of the frame).
    bool IsDestroyPending() const { return destroyPending_; }

  private:
    static std::shared_ptr<char> NewToken();
    template <class T> friend class Ref;
    friend class Engine;
    friend class Component;
    std::shared_ptr<char> token_;
    bool destroyPending_ = false;
};

// A weak handle to an engine object: false (and null) once the object is destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) token_ = static_cast<const Object*>(p)->token_;
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    // Two references are equal when they name the same living object (or both are gone).
    template <class U> bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // Dynamic cast of the referenced object.
    template <class U> Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

  private:
    template <class U> friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace engine
