#pragma once
#include "engine/core/Component.h"

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// How a designer-bound getter reads its member.
enum class MethodType { Method = 0, Field = 1, Property = 2 };

// Readable members of component types, by name, so designer data can bind a getter to a member
// it names in text. A type registers what it wants readable; base-class members serve derived types.
class MemberRegistry {
  public:
    // Reads the member from a component that is known to be of the registered type.
    using Getter = std::function<std::any(engine::Component&)>;

    // A member function without arguments.
    template <class C, class R> static void RegisterMethod(std::string name, R (C::*method)() const) {
        Register<C>(MethodType::Method, std::move(name), [method](C& c) { return (c.*method)(); });
    }
    template <class C, class R> static void RegisterMethod(std::string name, R (C::*method)()) {
        Register<C>(MethodType::Method, std::move(name), [method](C& c) { return (c.*method)(); });
    }
    // A data member.
    template <class C, class R>
    requires(!std::is_function_v<R>) static void RegisterField(std::string name, R C::*field) {
        Register<C>(MethodType::Field, std::move(name), [field](C& c) { return c.*field; });
    }
    // An accessor: a member function or any callable taking the component.
    template <class C, class G> static void RegisterProperty(std::string name, G getter) {
        Register<C>(MethodType::Property, std::move(name),
                    [getter = std::move(getter)](C& c) { return std::invoke(getter, c); });
    }

    // The getter for `name` of this kind that fits the owner's type, or an empty one.
    static Getter Find(MethodType kind, const engine::Component& owner, std::string_view name);
    // Drops every registration of the component type C.
    template <class C> static void Unregister() {
        std::erase_if(Entries(), [](const Entry& e) { return e.type == &typeid(C); });
    }

  private:
    struct Entry {
        MethodType kind;
        std::string name;
        const std::type_info* type;
        std::function<bool(const engine::Component&)> fits;
        Getter get;
    };
    template <class C, class F> static void Register(MethodType kind, std::string name, F read) {
        static_assert(std::is_base_of_v<engine::Component, C>, "only components have readable members");
        auto& entries = Entries();
        // A second registration of the same member replaces the first.
        std::erase_if(entries, [&](const Entry& e) {
            return e.kind == kind && e.type == &typeid(C) && e.name == name;
        });
        entries.push_back({kind, std::move(name), &typeid(C),
                           [](const engine::Component& c) { return dynamic_cast<const C*>(&c) != nullptr; },
                           [read = std::move(read)](engine::Component& c) -> std::any {
                               return std::any(read(static_cast<C&>(c)));
                           }});
    }
    static std::vector<Entry>& Entries();
};
