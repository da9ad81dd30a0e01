#pragma once
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

// The readable, fully qualified name of a type ("ns::Type", or "Type" in the global namespace).
template <class T> std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                             std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(typeid(T).name());
}

// The last piece of a qualified name: "ns::Type" gives "Type".
inline std::string WithoutNamespace(const std::string& full) {
    // Template arguments may hold "::" of their own; cut only outside angle brackets.
    int depth = 0;
    size_t cut = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && full[i + 1] == ':')
            cut = i + 2;
    }
    return full.substr(cut);
}

} // namespace engine
