#include "engine/ui/UiDrawList.h"

#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRegistry.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
// A placement in space as columns of a 3x3 matrix plus a translation, composed down the tree
// once instead of walking up from every corner.
struct Affine {
    Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t{};
    Vector3 Apply(Vector3 p) const { return x * p.x + y * p.y + z * p.z + t; }
    Vector3 ApplyDir(Vector3 d) const { return x * d.x + y * d.y + z * d.z; }
    Affine Then(const Transform& child) const {
        Quaternion r = child.localRotation();
        Vector3 s = child.localScale();
        Affine out;
        out.x = ApplyDir(r * Vector3{s.x, 0, 0});
        out.y = ApplyDir(r * Vector3{0, s.y, 0});
        out.z = ApplyDir(r * Vector3{0, 0, s.z});
        out.t = Apply(child.localPosition());
        return out;
    }
};

Affine WorldOf(const Transform* t) {
    if (!t) return {};
    return WorldOf(t->parent()).Then(*t);
}

// World units of one canvas to window pixels, worked out once per canvas.
struct ToWindow {
    // The mapping's number (0: not numbered, nothing kept).
    unsigned long long id = 0;
    bool screen = true;
    float scale = 1;
    Vector2 offset;
    CameraView view;

    Vector2 operator()(Vector3 w) const {
        if (screen) return offset + w.xy() * scale;
        return view.WorldToScreenPoint(w).xy();
    }
    // A rectangle's corners placed by `world`, each as Apply and the call above would give it,
    // the four side by side.
    void Corners(const Affine& world, const Vector3 (&local)[4], std::array<Vector2, 4>& out) const {
        Vector3 placed[4];
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = local[i];
            placed[i] = {world.x.x * p.x + world.y.x * p.y + world.z.x * p.z + world.t.x,
                         world.x.y * p.x + world.y.y * p.y + world.z.y * p.z + world.t.y,
                         world.x.z * p.x + world.y.z * p.y + world.z.z * p.z + world.t.z};
        }
        if (screen) {
            for (int i = 0; i < 4; ++i)
                out[static_cast<size_t>(i)] = offset + placed[i].xy() * scale;
            return;
        }
        Vector2 mapped[4];
        view.WorldToScreenPoints(placed, mapped);
        for (int i = 0; i < 4; ++i)
            out[static_cast<size_t>(i)] = mapped[i];
    }
};

bool SameBits(const Rect& a, const Rect& b) {
    return std::memcmp(&a, &b, sizeof(Rect)) == 0;
}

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

// The walk waits on memory: a health bar's objects lie apart on the heap, and the frame's
// pictures push them out of the cache between frames. A canvas a few places ahead is fetched in
// steps, each needing the one before (child lists, children, their objects and components), so
// those waits overlap the walk of the canvases before it. Only hints: nothing is read for real.
void FetchAhead(const Canvas& canvas, int step) {
    const Transform& t = canvas.transform();
    const auto& children = t.children();
    switch (step) {
    case 0:
        __builtin_prefetch(children.data());
        __builtin_prefetch(t.childrenActive().data());
        __builtin_prefetch(canvas.gameObject().components().data());
        return;
    case 1:
        for (const Transform* child : children)
            __builtin_prefetch(child);
        return;
    case 2:
        for (const Transform* child : children)
            __builtin_prefetch(&child->gameObject());
        return;
    default:
        for (const Transform* child : children)
            if (child->gameObject().activeInHierarchy())
                __builtin_prefetch(child->gameObject().components().data());
        return;
    }
}

struct Branch {
    Affine world;
    // Whether `world` is this branch's placement: a walk that took its corners from the cache
    // leaves it unknown, and it is composed from the root only where a corner needs it.
    bool worldKnown = true;
    Rect parentRect;
    float alpha = 1;
    bool taps = true;
    std::optional<Rect> clip;
};

// The components of one object the walk looks at, found in one pass in their order.
struct UiParts {
    static constexpr size_t kMost = 8;
    Graphic* graphics[kMost];
    Selectable* selectables[kMost];
    size_t graphicCount = 0, selectableCount = 0;
    // More of either than there is room for: the slow passes take over.
    bool overflow = false;
    bool maybeMask = false;
    float alpha = 1;
    bool taps = true, ignoreAbove = false;

    explicit UiParts(const GameObject& go) {
        for (auto& c : go.components()) {
            if (auto* g = c->As<CanvasGroup>()) {
                // Canvas groups on this object: they fade and gate everything from here down.
                if (!g->enabled()) continue;
                alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
                taps = taps && g->blocksRaycasts;
                ignoreAbove = ignoreAbove || g->ignoreParentGroups;
            } else if (auto* graphic = c->As<Graphic>()) {
                if (graphicCount < kMost)
                    graphics[graphicCount++] = graphic;
                else
                    overflow = true;
            } else if (auto* s = c->As<Selectable>()) {
                if (selectableCount < kMost)
                    selectables[selectableCount++] = s;
                else
                    overflow = true;
            } else if (c->As<RectMask2D>()) {
                maybeMask = true;
            }
        }
    }
};

// One graphic's item: its colour tinted by the controls that show themselves through it.
UiDrawItem ItemOf(Graphic& g, Canvas& canvas, const std::array<Vector2, 4>& corners, const Rect& bounds,
                  const Branch& b, const Selectable* const* selectables, size_t selectableCount) {
    Color color = g.color;
    for (size_t i = 0; i < selectableCount; ++i)
        if (selectables[i]->targetGraphic.get() == &g) color = color * selectables[i]->stateColor();
    color.a *= b.alpha;
    return {&g, &canvas, corners, bounds, color, b.clip, b.taps && g.raycastTarget};
}

void Walk(Canvas& canvas, const ToWindow& map, const Transform& t, Branch b, std::vector<UiDrawItem>& out) {
    const GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    auto* rt = t.As<RectTransform>();
    // An element's rectangle and corners are kept from the last walk while nothing above it
    // moved, its parent's rectangle is the same and the window sees the canvas the same way.
    const unsigned long long mark = rt ? rt->moveMark() : 0;
    const bool kept = rt && map.id != 0 && rt->drawn.moveMark == mark && rt->drawn.map == map.id &&
                      SameBits(rt->drawn.parentRect, b.parentRect);
    if (!kept) {
        b.world = b.worldKnown ? b.world.Then(t) : WorldOf(&t);
        b.worldKnown = true;
    } else {
        b.worldKnown = false;
    }

    const UiParts parts(go);
    b.alpha = parts.ignoreAbove ? parts.alpha : b.alpha * parts.alpha;
    b.taps = parts.ignoreAbove ? parts.taps : b.taps && parts.taps;

    if (rt) {
        RectTransform::Drawn& d = rt->drawn;
        if (!kept) {
            const Rect own = rt->RectIn(b.parentRect);
            const Vector3 local[4] = {{own.x, own.y, 0},
                                      {own.x, own.yMax(), 0},
                                      {own.xMax(), own.yMax(), 0},
                                      {own.xMax(), own.y, 0}};
            map.Corners(b.world, local, d.corners);
            d.own = own;
            d.bounds = BoundsOf(d.corners);
            d.parentRect = b.parentRect;
            d.map = map.id;
            d.moveMark = mark;
        }
        if (!parts.overflow) {
            for (size_t i = 0; i < parts.graphicCount; ++i)
                if (Graphic* g = parts.graphics[i]; g->enabled())
                    out.push_back(
                        ItemOf(*g, canvas, d.corners, d.bounds, b, parts.selectables, parts.selectableCount));
        } else {
            std::vector<Selectable*> selectables;
            for (auto& c : go.components())
                if (auto* s = c->As<Selectable>()) selectables.push_back(s);
            for (auto& c : go.components())
                if (auto* g = c->As<Graphic>(); g && g->enabled())
                    out.push_back(
                        ItemOf(*g, canvas, d.corners, d.bounds, b, selectables.data(), selectables.size()));
        }
        if (parts.maybeMask)
            if (auto* m = go.GetComponent<RectMask2D>(); m && m->enabled())
                b.clip = Intersect(b.clip, d.bounds);
        b.parentRect = d.own;
    } else {
        b.parentRect = {};
    }
    // Most children of a health bar are hidden pools and looks: their flags sit side by side,
    // so they are passed over without reaching into them.
    const auto& children = t.children();
    const auto& active = t.childrenActive();
    for (size_t i = 0; i < children.size(); ++i)
        if (active[i]) Walk(canvas, map, *children[i], b, out);
}
} // namespace

bool UiDrawItem::Contains(Vector2 p) const {
    if (clip && !clip->Contains(p)) return false;
    if (!bounds.Contains(p)) return false;
    // Inside the drawn parallelogram: p - c0 = a * (c3 - c0) + b * (c1 - c0) with a, b in 0..1.
    Vector2 e1 = corners[3] - corners[0], e2 = corners[1] - corners[0], d = p - corners[0];
    float det = e1.x * e2.y - e1.y * e2.x;
    if (det == 0) return false;
    float a = (d.x * e2.y - d.y * e2.x) / det;
    float b = (e1.x * d.y - e1.y * d.x) / det;
    const float eps = 1e-5f;
    return a >= -eps && a <= 1 + eps && b >= -eps && b <= 1 + eps;
}

std::vector<UiDrawItem> CollectUiDrawList(const Engine& engine) {
    std::vector<UiDrawItem> out;
    CollectUiDrawList(engine, out);
    return out;
}

void CollectUiDrawList(const Engine& engine, std::vector<UiDrawItem>& out) {
    out.clear();
    // Looked up once: every world canvas without a camera of its own is seen through it.
    Camera* mainCamera = nullptr;
    bool mainLooked = false;
    // Canvases seen through one camera share its mapping (health bars: hundreds of them).
    Camera* lastCamera = nullptr;
    CameraView lastView;
    unsigned long long lastId = 0;
    auto* registry = engine.FindSystem<UiRegistry>();
    std::vector<Canvas*> roots = registry ? std::move(registry->drawScratch()) : std::vector<Canvas*>{};
    Canvas::RootCanvasesInDrawOrder(engine, roots);
    constexpr size_t kAhead[] = {8, 6, 4, 2};
    for (size_t k = 0; k < roots.size(); ++k) {
        for (int step = 0; step < 4; ++step)
            if (k + kAhead[step] < roots.size()) FetchAhead(*roots[k + kAhead[step]], step);
        Canvas* c = roots[k];
        ToWindow map;
        Branch b;
        if (c->isScreenSpace()) {
            Rect px = c->pixelRect();
            map.scale = c->scaleFactor();
            map.offset = px.min();
            b.clip = px;
            if (registry)
                map.id = registry->WindowMapId(
                    {1, map.scale, map.offset.x, map.offset.y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        } else {
            Camera* cam = c->worldCamera.get();
            if (!cam) {
                if (!mainLooked) mainCamera = Camera::Main(engine), mainLooked = true;
                cam = mainCamera;
            }
            if (!cam) continue; // nothing shows a world canvas without a camera
            if (cam != lastCamera) {
                lastView = cam->view(), lastCamera = cam;
                const CameraView& v = lastView;
                lastId =
                    registry
                        ? registry->WindowMapId(
                              {0, 0, 0, 0, v.position.x, v.position.y, v.position.z, v.inverseRotation.x,
                               v.inverseRotation.y, v.inverseRotation.z, v.inverseRotation.w, v.halfWidth,
                               v.halfHeight, v.pixels.x, v.pixels.y, v.pixels.width, v.pixels.height, 0})
                        : 0;
            }
            map.screen = false;
            map.view = lastView;
            map.id = lastId;
            if (map.view.halfWidth == 0 || map.view.halfHeight == 0) continue;
        }
        const Transform* parent = c->transform().parent();
        b.worldKnown = false; // composed from the root where a corner needs it
        if (auto* prt = parent ? parent->As<RectTransform>() : nullptr) b.parentRect = prt->rect();
        Walk(*c, map, c->transform(), b, out);
    }
    if (registry) registry->drawScratch() = std::move(roots);
}

} // namespace engine
