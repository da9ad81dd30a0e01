#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Engine;
class GameObject;
class Graphic;
class Input;

// One graphic under a window point.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // Where the point meets the graphic, in world units of its canvas.
    Vector3 worldPosition;
};

// Sends the pointer to the interface, early in each frame right after input is read: lays the
// canvases out, finds the top-most tap target under the pointer and delivers down, up, click
// and drag events to the handlers above it. The top-most target takes the tap even when it has
// no handler itself, so a blocker image swallows taps.
class EventSystem : public EngineSystem {
  public:
    // Gets (or creates) the event system of an engine.
    static EventSystem& Of(Engine& engine);

    int order() const override { return -900; }
    void OnFrameStart(Engine& engine) override;
    void OnLateUpdate(Engine& engine) override;
    // A press that began in an unloaded scene ends with it.
    void OnSceneUnloaded(Engine&, Scene&) override { data_ = {}; }

    // Pixels the pointer must travel from its press before a drag begins.
    float pixelDragThreshold = 10;
    // Called with the control a tap reached, just before its click handlers run (a session
    // recorder notes it there, while the control still stands where the tap found it).
    std::function<void(GameObject&)> onClick;

    // Every tap target under a window point, top-most first.
    std::vector<RaycastResult> RaycastAll(Vector2 windowPoint) const;
    // The top-most tap target's object under a window point (null for none).
    GameObject* ObjectUnder(Vector2 windowPoint) const;
    // The same for a point given in a canvas's own units.
    GameObject* ObjectUnderCanvasPoint(const Canvas& canvas, Vector2 canvasPoint) const;
    // Whether the pointer is over any interface target now.
    bool IsPointerOverGameObject() const;

    // The window pixel at the centre of a control's rectangle.
    static Vector2 WindowPointOf(const GameObject& go);
    // Whether a tap at the centre of the object would be a click on it: it is active, the
    // tap lands on it or a child of it, and it is the first click handler from there up.
    bool CanTap(const GameObject& target) const;
    // The same for a button, which must also be interactable.
    bool CanTap(const Button& button) const;
    // Taps the object as a finger would: queues a pointer press and release at its centre,
    // which take effect over the next two frames. False (and nothing queued) when the tap
    // would not reach it.
    bool Tap(const GameObject& target);
    bool TapButton(const Button& button);

    // The handler object an event of kind I goes to from a hit object (it or a parent).
    template <class I> static GameObject* FindHandler(GameObject* hit) {
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            for (auto& c : t->gameObject().components())
                if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
        return nullptr;
    }
    // The pointer state of the frame.
    const PointerEventData& pointer() const { return data_; }

    // While one lives, hit tests reuse the interface as it was collected at the first of them,
    // for a caller that asks about many points while nothing moves (the built-in player between
    // two frames asks about every control it might tap). Nothing may change the interface
    // while it is held.
    class HeldHitList {
      public:
        explicit HeldHitList(EventSystem& events) : events_(events) { ++events_.holds_; }
        ~HeldHitList() {
            if (--events_.holds_ == 0) events_.heldValid_ = false;
        }
        HeldHitList(const HeldHitList&) = delete;
        HeldHitList& operator=(const HeldHitList&) = delete;

      private:
        EventSystem& events_;
    };

  private:
    Engine& engine() const;
    void Dispatch(Input& input);
    void Release(GameObject* hit);

    // The graphics under which taps are judged: collected afresh for each test unless held.
    const std::vector<UiDrawItem>& HitList() const;

    Engine* engine_ = nullptr;
    PointerEventData data_;
    int holds_ = 0;
    mutable bool heldValid_ = false;
    mutable std::vector<UiDrawItem> hitList_;
};

} // namespace engine
