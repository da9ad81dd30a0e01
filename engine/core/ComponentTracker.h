#pragma once
#include "engine/core/ComponentType.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

// For each component type looked up across the whole world, the components of that type, kept
// up to date as components come and go, so a lookup need not walk every object. Each list is in
// the order a walk over every object would meet them: by object, then by place on the object.
class ComponentTracker {
  public:
    // Whether a component is of the tracked type.
    using Match = bool (*)(Component&);

    // The components of a type, destroyed ones possibly among them (the caller filters).
    // The list is made on first use by a walk over `objects`.
    const std::vector<Component*>& Of(TypeKey type, Match match,
                                      const std::vector<std::unique_ptr<GameObject>>& objects);
    // A component was attached (or an object was made with its transform).
    void Added(Component& c);
    // Forgets destroyed components: called before their memory goes.
    void Prune();

  private:
    struct List {
        Match match = nullptr;
        std::vector<Component*> items;
        bool sorted = true;
    };
    static std::pair<size_t, size_t> PlaceOf(const Component& c);
    static void Sort(std::vector<Component*>& items);
    std::unordered_map<TypeKey, List> lists_;
};

} // namespace engine
