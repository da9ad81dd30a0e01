/*
 * Ties an interface tree to the window: it works out a scale and a pixel rectangle, sizes the root
 * rectangle to match, and converts points between window, canvas and world. ComputeFit is the one
 * source of scale, size and offset, so layout and pointer mapping agree. Enabled canvases sit in
 * UiRegistry, from which the draw-order list is built, and its change counter tells each canvas
 * when its remembered root answer is out of date. Screen canvases must be fitted before layout
 * groups run, which is the order ForceUpdateCanvases keeps.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

void Canvas::Awake() {
    // The interface needs input, the window size and the event system; make sure they exist.
    engine().GetSystem<Screen>();
    engine().GetSystem<Input>();
    EventSystem::Of(engine());
    auto& registry = engine().GetSystem<UiRegistry>();
    serial_ = registry.NextSerial();
    // A canvas, even a disabled one, makes every canvas below it a nested one.
    registry.NoteChange();
    if (!rectTransform())
        Log::Warning(
            "Canvas '" + name() +
            "' has no RectTransform: create its object with one, or its elements cannot be laid out");
    // Fitting here gives code that runs before the next layout pass a correct size.
    if (isRootCanvas() && isScreenSpace()) FitToScreen();
}

void Canvas::OnEnable() {
    engine().GetSystem<UiRegistry>().Add(this);
}

void Canvas::OnDisable() {
    // Looked up without creating it, because the registry may not exist at this point.
    if (auto* r = engine().FindSystem<UiRegistry>()) r->Remove(this);
}

// Removing a canvas can turn one below it into a root, so remembered answers must be dropped even
// if this one was already disabled.
void Canvas::OnDestroy() {
    if (auto* r = engine().FindSystem<UiRegistry>()) r->NoteChange();
}

// Starts at the parent, so the canvas does not find itself. A disabled canvas above still counts.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// The answer is reused while both the move mark and the registry's change count match those stored
// with it. Both start at the largest value, so the first call works it out.
bool Canvas::isRootKept(const UiRegistry& registry) const {
    const unsigned long long mark = transform().moveMark();
    if (root_.moveMark != mark || root_.changes != registry.changes())
        root_ = {mark, registry.changes(), isRootCanvas()};
    return root_.root;
}

RectTransform* Canvas::rectTransform() const {
    return transform().As<RectTransform>();
}

Camera* Canvas::viewCamera() const {
    if (isScreenSpace()) return nullptr;
    if (auto* c = worldCamera.get()) return c;
    return Camera::Main(engine());
}

// With letterbox the smaller ratio wins, so the whole reference fits. A 1080 x 2400 window over
// 1080 x 1920 gives ratios 1 and 1.25, scale 1, and bars of (2400 - 1920) / 2 = 240 pixels below
// and above. Without it, matching the width, a 540 x 1200 window gives scale 0.5 and a canvas of
// 1080 x 2400 units. The reference is held to at least 1 so the ratios never divide by zero.
Canvas::Fit Canvas::ComputeFit() const {
    Vector2 screen = engine().GetSystem<Screen>().size();
    Vector2 ref{std::max(1.0f, referenceResolution.x), std::max(1.0f, referenceResolution.y)};
    float sx = screen.x / ref.x, sy = screen.y / ref.y;
    if (letterbox) {
        float s = std::min(sx, sy);
        Vector2 px = ref * s;
        return {s, ref, Rect((screen.x - px.x) / 2, (screen.y - px.y) / 2, px.x, px.y)};
    }
    // Blend in log space so halfway between a 2x and a 0.5x fit is 1x, not 1.25x.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float s = std::exp(std::log(sx) * (1 - m) + std::log(sy) * m);
    return {s, screen / s, Rect(0, 0, screen.x, screen.y)};
}

float Canvas::scaleFactor() const {
    return isScreenSpace() ? ComputeFit().scale : 1.0f;
}

Vector2 Canvas::canvasSize() const {
    if (isScreenSpace()) return ComputeFit().size;
    auto* rt = rectTransform();
    return rt ? rt->rect().size() : Vector2{};
}

Rect Canvas::pixelRect() const {
    if (isScreenSpace()) return ComputeFit().pixels;
    Vector2 screen = engine().GetSystem<Screen>().size();
    return {0, 0, screen.x, screen.y};
}

Vector2 Canvas::WindowToCanvas(Vector2 p) const {
    Fit f = ComputeFit();
    // The bars come off before scaling: with a 240-pixel bar and scale 1, window point (540, 1200)
    // becomes (540, 960).
    return (p - f.pixels.min()) / f.scale;
}

Vector2 Canvas::CanvasToWindow(Vector2 c) const {
    Fit f = ComputeFit();
    return f.pixels.min() + c * f.scale;
}

Vector2 Canvas::WorldToWindow(Vector3 world) const {
    // FitToScreen puts the canvas corner at the world origin, so world x and y are already canvas
    // units.
    if (isScreenSpace()) return CanvasToWindow(world.xy());
    if (Camera* cam = viewCamera()) return cam->WorldToScreenPoint(world).xy();
    return world.xy();
}

// On a screen canvas a pixel in the letterbox bars gives no point, and the element's tilt is
// ignored: the result just takes its depth. On a world canvas the camera ray is cut with the
// element's plane.
std::optional<Vector3> Canvas::WindowToWorldOnPlane(Vector2 p, const RectTransform& element) const {
    if (isScreenSpace()) {
        if (!ComputeFit().pixels.Contains(p)) return std::nullopt;
        Vector2 c = WindowToCanvas(p);
        return Vector3{c.x, c.y, element.position().z};
    }
    Camera* cam = viewCamera();
    if (!cam) return std::nullopt;
    Ray ray = cam->ScreenPointToRay({p.x, p.y, 0});
    Vector3 normal = element.rotation() * Vector3::forward();
    float den = Vector3::Dot(normal, ray.direction);
    // The ray runs almost parallel to the plane, so dividing would give a huge or undefined
    // distance.
    if (std::fabs(den) < 1e-6f) return std::nullopt;
    float t = Vector3::Dot(element.position() - ray.origin, normal) / den;
    return ray.GetPoint(t);
}

void Canvas::FitToScreen() {
    auto* rt = rectTransform();
    if (!rt || !isScreenSpace()) return;
    Fit f = ComputeFit();
    // Written only on a difference, so a canvas that already fits keeps its anchors and size
    // untouched. With both anchors at one point, the size delta is the full size.
    if (rt->sizeDelta() != f.size || rt->anchorMin() != rt->anchorMax()) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->set_sizeDelta(f.size);
    }
    // Placing the pivot at its share of the size puts the lower-left corner at (0,0): a centred
    // pivot on 1080 x 1920 goes to (540, 960).
    Vector2 p = Vector2{rt->pivot().x * f.size.x, rt->pivot().y * f.size.y};
    rt->set_localRotation({});
    rt->set_localScale({1, 1, 1});
    rt->set_position({p.x, p.y, 0});
}

// Each canvas met on the way up replaces the last, so the outermost remains; null when there is
// none.
Canvas* Canvas::RootCanvasOf(const GameObject& go) {
    Canvas* found = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder(const Engine& engine) {
    std::vector<Canvas*> roots;
    RootCanvasesInDrawOrder(engine, roots);
    return roots;
}

namespace {
void SortInDrawOrder(std::vector<Canvas*>& roots) {
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort does not keep equal elements in order, so the serial stops tied canvases from
        // swapping between frames.
        return a->serial() < b->serial();
    });
}
} // namespace

void Canvas::RootCanvasesInDrawOrder(const Engine& engine, std::vector<Canvas*>& roots) {
    roots.clear();
    auto* registry = engine.FindSystem<UiRegistry>();
    if (!registry) return;
    // A walk up from a canvas only when its tree moved or the canvases changed: a battle has
    // a world canvas per health bar, and most stand still from frame to frame.
    for (Canvas* c : registry->canvases())
        if (c->isRootKept(*registry)) roots.push_back(c);
    SortInDrawOrder(roots);
}

void Canvas::ForceUpdateCanvases(Engine& engine) {
    if (auto* registry = engine.FindSystem<UiRegistry>()) {
        // Only screen canvases are fitted: the world ones (a health bar each) are not looked at.
        // Moved out for the pass, so a nested pass would get a list of its own.
        std::vector<Canvas*> roots = std::move(registry->rootsScratch());
        // The borrowed list still holds the previous pass's canvases.
        roots.clear();
        for (Canvas* c : registry->canvases())
            if (c->isScreenSpace() && c->isRootCanvas()) roots.push_back(c);
        SortInDrawOrder(roots);
        for (Canvas* c : roots)
            c->FitToScreen();
        // Handing the list back keeps its storage for the next pass.
        registry->rootsScratch() = std::move(roots);
    }
    LayoutGroup::RebuildAll(engine);
}

} // namespace engine
