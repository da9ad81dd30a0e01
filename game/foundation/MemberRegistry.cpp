#include "game/foundation/MemberRegistry.h"

std::vector<MemberRegistry::Entry>& MemberRegistry::Entries() {
    // Type-level data, like a table of methods: filled by the types, read by the getters.
    static std::vector<Entry> entries;
    return entries;
}

MemberRegistry::Getter MemberRegistry::Find(MethodType kind, const engine::Component& owner,
                                            std::string_view name) {
    // The most derived registration wins: an exact type match before one of a base type.
    const Entry* best = nullptr;
    for (const Entry& e : Entries()) {
        if (e.kind != kind || e.name != name || !e.fits(owner)) continue;
        if (*e.type == typeid(owner)) return e.get;
        if (!best) best = &e;
    }
    return best ? best->get : Getter{};
}
