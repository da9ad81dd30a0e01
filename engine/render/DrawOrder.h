#pragma once
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <span>

namespace engine {

// Drawing order from height on screen: lower things draw in front. `base - round(y * scale)`,
// halves rounded to the even integer, so equal heights always give equal orders.
inline int SortingOrderForHeight(float y, int base = 500, float scale = 500) {
    return base - static_cast<int>(std::nearbyint(y * scale));
}

// Gives a group of renderers consecutive orders from `first`, keeping their relative order.
template <class RendererPtr> void SetConsecutiveOrders(std::span<RendererPtr> renderers, int first) {
    for (size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i]) renderers[i]->sortingOrder = first + static_cast<int>(i);
}

} // namespace engine
