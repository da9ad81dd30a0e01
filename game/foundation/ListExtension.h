#pragma once
#include "engine/core/Random.h"

#include <memory>
#include <utility>
#include <vector>

// Operations on lists.
namespace ListExtension {

// Shuffles in place: for i = 0 .. count - 2, item i swaps with an item drawn uniformly from
// i .. count - 1. The draws come from `random` in that order, so a seed replays the order.
template <class T> void Shuffle(std::vector<T>& list, engine::Random& random) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i + 1 < n; ++i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(random.Range(i, n))]);
}

// The elements that are of kind T (pointers whose object is a T), in order.
template <class T, class U> std::vector<T*> GetElementsOfType(const std::vector<U*>& list) {
    std::vector<T*> out;
    for (U* item : list)
        if (auto* t = dynamic_cast<T*>(item)) out.push_back(t);
    return out;
}

} // namespace ListExtension
