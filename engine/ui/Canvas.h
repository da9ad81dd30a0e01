#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"

#include <optional>
#include <vector>

namespace engine {

class Camera;
class RectTransform;
class UiRegistry;

// The surface an interface tree lives on. A screen-space canvas is laid out at the reference
// resolution (1080 x 1920 units) and scaled into the window; with `letterbox` it keeps its
// portrait shape and sits centred with bars, otherwise it stretches to the window's shape,
// matching width, height or a blend of them. Its rectangle spans (0,0) to its size in canvas
// units, which are also the world units of its tree. A world-space canvas is placed by its
// transform and seen through a camera (island buttons, info bars, health bars).
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Among canvases of the same kind, higher orders draw on top and take taps first.
    int sortingOrder = 0;
    Vector2 referenceResolution{1080, 1920};
    // 0 scales to match the width, 1 the height (used without letterbox).
    float matchWidthOrHeight = 0;
    bool letterbox = true;
    // The camera a world-space canvas is seen through; the main camera when unset.
    Ref<Camera> worldCamera;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
    // Whether no canvas lies above this one.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    // The camera used to map a world-space canvas (null for screen space or when none exists).
    Camera* viewCamera() const;

    // Window pixels per canvas unit (1 for world space).
    float scaleFactor() const;
    // Canvas size in canvas units.
    Vector2 canvasSize() const;
    // Where the canvas sits in the window, in pixels from the lower-left corner.
    Rect pixelRect() const;
    // Window pixels to canvas units (from the canvas's lower-left corner) and back.
    Vector2 WindowToCanvas(Vector2 windowPoint) const;
    Vector2 CanvasToWindow(Vector2 canvasPoint) const;
    // A world point of this canvas's tree to window pixels.
    Vector2 WorldToWindow(Vector3 world) const;
    // Where the line of sight through a window pixel meets the plane of an element of this
    // canvas, in world units; none when the canvas cannot see that pixel.
    std::optional<Vector3> WindowToWorldOnPlane(Vector2 windowPoint, const RectTransform& element) const;

    // Fits a root screen-space canvas's rectangle to the window.
    void FitToScreen();

    // The outermost canvas on the object or above it.
    static Canvas* RootCanvasOf(const GameObject& go);
    // Every active root canvas, back to front: world space first, then screen space, each by
    // ascending sorting order, ties in creation order.
    static std::vector<Canvas*> RootCanvasesInDrawOrder(const Engine& engine);
    // The same, into a list the caller keeps (it is cleared first).
    static void RootCanvasesInDrawOrder(const Engine& engine, std::vector<Canvas*>& roots);
    // Creation order, for ties in drawing order.
    unsigned serial() const { return serial_; }
    // Lays out every canvas now: sizes the screen-space ones, then runs the layout groups.
    static void ForceUpdateCanvases(Engine& engine);

  private:
    struct Fit {
        float scale;
        Vector2 size;
        Rect pixels;
    };
    Fit ComputeFit() const;
    // isRootCanvas, answered again only when the tree above may have changed (the transform's
    // move mark grows when a parent changes) or a canvas came, went or was switched.
    bool isRootKept(const UiRegistry& registry) const;
    struct RootAnswer {
        unsigned long long moveMark = ~0ull, changes = ~0ull;
        bool root = true;
    };
    mutable RootAnswer root_;
    unsigned serial_ = 0;
};

} // namespace engine
