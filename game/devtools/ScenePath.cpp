/*
 * Turns an object into a text path and finds an object by such a path, so a recorded tap can be
 * made again in another run. ScenePathOf climbs from the object to its root; FindByScenePath walks
 * down from the roots. The two must agree: both take their sibling lists from Roots and
 * ChildrenOf, and Pick reads the form that Segment writes.
 */
#include "game/devtools/ScenePath.h"

#include <vector>

namespace {

// The active scene's roots come first in one list with the kept ones, so a shared name is numbered
// across both scenes.
std::vector<engine::GameObject*> Roots(engine::Engine& engine) {
    auto roots = engine.activeScene().GetRootGameObjects();
    for (auto* go : engine.survivorScene().GetRootGameObjects())
        roots.push_back(go);
    return roots;
}

std::vector<engine::GameObject*> ChildrenOf(const engine::Transform& t) {
    std::vector<engine::GameObject*> out;
    for (auto* child : t.children())
        out.push_back(&child->gameObject());
    return out;
}

// "Name" or "Name[i]": the object's place among the siblings of that name.
std::string Segment(const engine::GameObject& go, const std::vector<engine::GameObject*>& siblings) {
    // Places start at 0: two siblings named Card become Card[0] and Card[1], while a lone Card
    // gets no brackets.
    int same = 0, place = 0;
    for (auto* s : siblings) {
        if (s->name() != go.name()) continue;
        if (s == &go) place = same;
        ++same;
    }
    return same > 1 ? go.name() + "[" + std::to_string(place) + "]" : go.name();
}

engine::GameObject* Pick(const std::vector<engine::GameObject*>& siblings, std::string_view segment) {
    std::string_view name = segment;
    int place = 0;
    if (segment.ends_with(']')) {
        const auto open = segment.rfind('[');
        if (open != std::string_view::npos) {
            name = segment.substr(0, open);
            place = 0;
            for (char c : segment.substr(open + 1, segment.size() - open - 2)) {
                if (c < '0' || c > '9') return nullptr;
                place = place * 10 + (c - '0');
            }
        }
    }
    // seen grows only on a name match: for Card[1] the first Card is passed over and the second
    // returned. Without brackets place is 0, so Card finds the first.
    int seen = 0;
    for (auto* s : siblings)
        if (s->name() == name && seen++ == place) return s;
    return nullptr;
}

} // namespace

std::string ScenePathOf(const engine::GameObject& go) {
    std::vector<std::string> segments;
    const engine::GameObject* at = &go;
    while (at) {
        const engine::Transform* parent = at->transform().parent();
        const auto siblings = parent ? ChildrenOf(*parent) : Roots(at->engine());
        segments.push_back(Segment(*at, siblings));
        at = parent ? &parent->gameObject() : nullptr;
    }
    std::string path;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
        path += (path.empty() ? "" : "/") + *it;
    return path;
}

engine::GameObject* FindByScenePath(engine::Engine& engine, std::string_view path) {
    auto siblings = Roots(engine);
    size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        const auto segment = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        engine::GameObject* at = Pick(siblings, segment);
        // A segment that finds nothing ends the walk with null.
        if (!at || slash == std::string_view::npos) return at;
        start = slash + 1;
        siblings = ChildrenOf(at->transform());
    }
}
