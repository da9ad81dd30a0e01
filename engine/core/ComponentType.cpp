#include "engine/core/ComponentType.h"

#include <algorithm>
#include <functional>

namespace engine {
namespace {
auto Before = [](const std::pair<TypeKey, bool>& a, TypeKey b) { return std::less<TypeKey>{}(a.first, b); };
}

ComponentType::Answer ComponentType::Is(TypeKey wanted) const {
    auto it = std::lower_bound(answers_.begin(), answers_.end(), wanted, Before);
    if (it == answers_.end() || it->first != wanted) return Answer::Unknown;
    return it->second ? Answer::Yes : Answer::No;
}

void ComponentType::Learn(TypeKey wanted, bool is) {
    auto it = std::lower_bound(answers_.begin(), answers_.end(), wanted, Before);
    if (it != answers_.end() && it->first == wanted)
        it->second = is;
    else
        answers_.insert(it, {wanted, is});
}

} // namespace engine
