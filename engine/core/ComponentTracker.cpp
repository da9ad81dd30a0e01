/*
 * Answers world-wide lookups by component type from cached lists. The first lookup of a type walks
 * every object; after that each attached component is tested against every list, and destroyed
 * ones are dropped in bulk. Order is repaired lazily: an out-of-place addition only clears a flag,
 * and the next lookup sorts.
 */
#include "engine/core/ComponentTracker.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <utility>

namespace engine {

// Where a walk over every object meets a component: its object's slot (slots keep creation
// order), then its place among the object's components.
std::pair<size_t, size_t> ComponentTracker::PlaceOf(const Component& c) {
    const GameObject& go = c.gameObject();
    const auto& list = go.components();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Pairs compare by slot first, so (2, 5) comes before (3, 0).
    return {go.slot_, static_cast<size_t>(it - list.begin())};
}

const std::vector<Component*>& ComponentTracker::Of(TypeKey type, Match match,
                                                    const std::vector<std::unique_ptr<GameObject>>& objects) {
    auto [it, made] = lists_.try_emplace(type);
    List& list = it->second;
    if (made) {
        list.match = match;
        for (const auto& go : objects) {
            if (!go) continue;
            for (const auto& c : go->components())
                if (match(*c)) list.items.push_back(c.get());
        }
    }
    // Sorting waits for a lookup, so many out-of-order additions in a row cost one sort.
    if (!list.sorted) {
        Sort(list.items);
        list.sorted = true;
    }
    return list.items;
}

void ComponentTracker::Added(Component& c) {
    for (auto& [type, list] : lists_) {
        if (!list.match(c)) continue;
        // Usually the newest object's newest component, so the list stays in order.
        if (list.sorted && !list.items.empty() && PlaceOf(c) < PlaceOf(*list.items.back()))
            list.sorted = false;
        list.items.push_back(&c);
    }
}

void ComponentTracker::Prune() {
    for (auto& [type, list] : lists_)
        std::erase_if(list.items, [](const Component* c) { return c->destroyed_; });
}

// Places are worked out once per component, because each needs a scan of its object, which would
// be costly inside the comparison.
void ComponentTracker::Sort(std::vector<Component*>& items) {
    std::vector<std::pair<std::pair<size_t, size_t>, Component*>> keyed;
    keyed.reserve(items.size());
    for (Component* c : items)
        keyed.push_back({PlaceOf(*c), c});
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = keyed[i].second;
}

} // namespace engine
