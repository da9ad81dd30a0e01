/*
 * Two passes over the vertices: the first finds the extent, the second maps each position into it
 * and overwrites uv1.
 */
#include "game/foundation/ImageUVCreator.h"

#include <algorithm>

void ImageUVCreator::ModifyMesh(std::vector<UIVertex>& vertices) const {
    if (vertices.empty()) return;
    float minX = vertices.front().position.x, maxX = minX;
    float minY = vertices.front().position.y, maxY = minY;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    float aspect = 0;
    if (rectTransform) {
        const engine::Rect r = rectTransform->rect();
        aspect = r.height != 0 ? r.width / r.height : 0;
    }
    // Without the hi > lo test a flat extent would divide by zero. With lo 10 and hi 30, a value
    // of 15 gives 0.25.
    auto across = [](float value, float lo, float hi) { return hi > lo ? (value - lo) / (hi - lo) : 0.0f; };
    for (auto& v : vertices)
        v.uv1 = {across(v.position.x, minX, maxX), across(v.position.y, minY, maxY), aspect, 0};
}
