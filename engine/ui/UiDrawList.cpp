#include "engine/ui/UiDrawList.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {
Rect BoundsOf(const std::array<Vector2, 4>& c) {
    Vector2 mn = c[0], mx = c[0];
    for (auto& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    Vector2 mn{std::max(a->x, b.x), std::max(a->y, b.y)};
    Vector2 mx{std::min(a->xMax(), b.xMax()), std::min(a->yMax(), b.yMax())};
    mx = {std::max(mn.x, mx.x), std::max(mn.y, mx.y)};
    return Rect::MinMax(mn, mx);
}

void Walk(const Canvas& canvas, const Transform& t, std::optional<Rect> clip, std::vector<UiDrawItem>& out) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    auto* rt = dynamic_cast<const RectTransform*>(&t);
    std::array<Vector2, 4> corners{};
    if (rt) {
        auto world = rt->GetWorldCorners();
        for (size_t i = 0; i < 4; ++i)
            corners[i] = canvas.WorldToWindow(world[i]);
    }
    for (auto* g : go.GetComponents<Graphic>()) {
        if (!g->enabled() || !rt) continue;
        out.push_back({g, const_cast<Canvas*>(&canvas), corners, BoundsOf(corners), g->drawColor(), clip});
    }
    if (rt) {
        if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled())
            clip = Intersect(clip, BoundsOf(corners));
    }
    for (const Transform* child : t.children())
        Walk(canvas, *child, clip, out);
}
} // namespace

std::vector<UiDrawItem> CollectUiDrawList(const Engine& engine) {
    std::vector<UiDrawItem> out;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder(engine)) {
        std::optional<Rect> clip;
        if (c->isScreenSpace()) clip = c->pixelRect();
        Walk(*c, c->transform(), clip, out);
    }
    return out;
}

} // namespace engine
