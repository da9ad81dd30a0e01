/*
 * Turns pointer input into handler calls on interface objects. At frame start it lays out the
 * canvases, then Dispatch reads the input, finds the object under the pointer and sends press,
 * drag and release events. Hits come from the draw list read backwards, so what is drawn last is
 * hit first. data_ carries the chosen handlers from press to release, where Release clears them.
 * CanTap and Tap use the same hit test, so a covered control is refused.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {
// Calls the handler on every enabled component of the object that implements it.
template <class I, class F> void Send(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return;
    // Handlers are gathered before any runs, since a call may change the component list being
    // walked.
    std::vector<I*> handlers;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled()) handlers.push_back(h);
    for (I* h : handlers)
        call(*h);
}
} // namespace

EventSystem& EventSystem::Of(Engine& engine) {
    auto& es = engine.GetSystem<EventSystem>();
    // Stored at once so that queries work before the first frame callback sets it.
    es.engine_ = &engine;
    return es;
}

Engine& EventSystem::engine() const {
    return engine_ ? *engine_ : *Engine::Current();
}

void EventSystem::OnLateUpdate(Engine& e) {
    engine_ = &e;
    Canvas::ForceUpdateCanvases(e);
}

void EventSystem::OnFrameStart(Engine& e) {
    engine_ = &e;
    // Objects built since the last layout pass must be in place before taps are judged.
    Canvas::ForceUpdateCanvases(e);
    if (auto* input = e.FindSystem<Input>()) Dispatch(*input);
}

// While a hold is active the list is built once and reused; otherwise each call rebuilds it. The
// returned reference is to shared storage that a later call may overwrite.
const std::vector<UiDrawItem>& EventSystem::HitList() const {
    if (holds_ > 0 && heldValid_) return hitList_;
    CollectUiDrawList(engine(), hitList_);
    heldValid_ = holds_ > 0;
    return hitList_;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> hits;
    const std::vector<UiDrawItem>& items = HitList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->takesTaps || !it->Contains(p)) continue;
        Graphic* g = it->graphic;
        auto world = it->canvas->WindowToWorldOnPlane(p, *g->rectTransform());
        // A hit with no point on the element's plane is still reported, with its world position at
        // zero.
        hits.push_back({&g->gameObject(), g, it->canvas, world.value_or(Vector3{})});
    }
    return hits;
}

GameObject* EventSystem::ObjectUnder(Vector2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::ObjectUnderCanvasPoint(const Canvas& canvas, Vector2 canvasPoint) const {
    Vector2 p =
        canvas.isScreenSpace() ? canvas.CanvasToWindow(canvasPoint) : canvas.WorldToWindow(canvasPoint);
    return ObjectUnder(p);
}

bool EventSystem::IsPointerOverGameObject() const {
    auto* input = engine().FindSystem<Input>();
    return input && ObjectUnder(input->pointerPosition()) != nullptr;
}

// Gives (0,0) when the object has no rectangle or no canvas above it, which reads like a real
// window corner.
Vector2 EventSystem::WindowPointOf(const GameObject& go) {
    auto* rt = dynamic_cast<const RectTransform*>(&go.transform());
    Canvas* canvas = Canvas::RootCanvasOf(go);
    if (!rt || !canvas) return {};
    Vector2 centre = rt->rect().center();
    return canvas->WorldToWindow(rt->TransformPoint({centre.x, centre.y, 0}));
}

// Judged at the centre alone. The hit may be a child, such as a label, as long as the nearest
// click handler upwards from it is the target.
bool EventSystem::CanTap(const GameObject& target) const {
    if (!target.activeInHierarchy()) return false;
    GameObject* hit = ObjectUnder(WindowPointOf(target));
    return hit && FindHandler<IPointerClickHandler>(hit) == &target;
}

bool EventSystem::CanTap(const Button& button) const {
    return button.IsInteractable() && CanTap(button.gameObject());
}

bool EventSystem::Tap(const GameObject& target) {
    if (!CanTap(target)) return false;
    // No handler is called here; the tap is handed to Input.
    engine().GetSystem<Input>().Tap(WindowPointOf(target));
    return true;
}

bool EventSystem::TapButton(const Button& button) {
    if (!CanTap(button)) return false;
    engine().GetSystem<Input>().Tap(WindowPointOf(button.gameObject()));
    return true;
}

void EventSystem::Dispatch(Input& input) {
    data_.position = input.pointerPosition();
    data_.delta = input.pointerDelta();

    if (input.GetPointerDown()) {
        GameObject* hit = ObjectUnder(data_.position);
        data_.pressPosition = data_.position;
        data_.pointerPressRaycast = hit;
        data_.eligibleForClick = true;
        data_.dragging = false;
        GameObject* press = FindHandler<IPointerDownHandler>(hit);
        Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
        // With no press handler around, the click handler takes the press, so an object that
        // handles just clicks can still be matched on release.
        if (!press) press = FindHandler<IPointerClickHandler>(hit);
        data_.pointerPress = press;
        // Searched separately from the press: for a button inside a scrolling list, the button
        // holds the press while the list is the drag candidate.
        GameObject* drag = FindHandler<IDragHandler>(hit);
        data_.pointerDrag = drag;
        Send<IInitializePotentialDragHandler>(drag, [&](auto& h) { h.OnInitializePotentialDrag(data_); });
    }

    // Movement (also on the frame of release, so the last stretch of a drag counts).
    if ((input.GetPointer() || input.GetPointerUp()) && data_.pointerDrag) {
        GameObject* drag = data_.pointerDrag.get();
        // Distance is taken from the press point, not from the last frame, so slow movement adds
        // up: from (100, 100) to (103, 104) is 5 pixels.
        if (!data_.dragging && (data_.position - data_.pressPosition).magnitude() >= pixelDragThreshold) {
            data_.dragging = true;
            Send<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data_); });
            // A drag that belongs to something else (a list under a button) cancels the press.
            if (data_.pointerPress && data_.pointerPress.get() != drag) {
                // The control gets its release before it is forgotten, or it would stay pressed.
                // When the dragged object is also the pressed one, the press is kept and can still
                // end in a click.
                Send<IPointerUpHandler>(data_.pointerPress.get(), [&](auto& h) { h.OnPointerUp(data_); });
                data_.eligibleForClick = false;
                data_.pointerPress.reset();
            }
        }
        // A pointer held still during a drag sends nothing.
        if (data_.dragging && (input.GetPointerDown() || data_.delta != Vector2{}))
            Send<IDragHandler>(drag, [&](auto& h) { h.OnDrag(data_); });
    }

    // Comes after the movement step, so the last OnDrag precedes OnEndDrag. The hit is looked up
    // afresh because the pointer may have left the control.
    if (input.GetPointerUp()) Release(ObjectUnder(data_.position));
}

void EventSystem::Release(GameObject* hit) {
    GameObject* press = data_.pointerPress.get();
    Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
    // A click needs the nearest click handler under the release to be the pressed object itself.
    // If a child took the press and its parent handles clicks, the two differ and no click is
    // sent.
    if (press && data_.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press) {
        if (onClick) onClick(*press);
        Send<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) Send<IEndDragHandler>(data_.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(data_); });
    // Cleared after the handlers have run, so they still see the whole press in data_.
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress.reset();
    data_.pointerDrag.reset();
    data_.pointerPressRaycast.reset();
}

} // namespace engine
