#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// Space kept free inside a layout's rectangle.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Where a row, column or grid sits inside its rectangle when it does not fill it.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Overrides how a child takes part in its parent's layout.
class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    // Negative means "not set": the child's own size (or its layout's) is used.
    float preferredWidth = -1;
    float preferredHeight = -1;
    // Share of the space left over that this child takes.
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

// A running check value over the things that decide an arrangement.
struct LayoutSignature {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= (v >> (i * 8)) & 0xff;
            value *= 1099511628211ull;
        }
    }
    void Add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
};

// Arranges the active children of its object. Children are placed from the top-left, in
// sibling order. Layouts are checked once a frame after the late updates (and before taps
// are handled) and rearrange only when something that decides the arrangement changed: the
// set or order of children, their sizes, the layout's own size or settings. So a child moved
// by a tween stays where the tween puts it until then. `RebuildNow` applies one at once.
class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // The size the content wants, padding included.
    virtual Vector2 PreferredSize() const = 0;
    // Places the children inside the current rectangle.
    virtual void Arrange() = 0;

    // The children taking part, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // A child's wanted size: its layout element's numbers, else its own layout's, else its size.
    static Vector2 PreferredSizeOf(const RectTransform& child);
    static Vector2 FlexibleOf(const RectTransform& child);

    void OnEnable() override;
    void OnDisable() override;
    // Arranges when the signature changed since the last arrangement (or it was marked dirty).
    void ArrangeIfChanged();
    // Makes the next check arrange.
    void SetDirty() { dirty_ = true; }

    // Runs every active layout (and size fitter) of the engine.
    static void RebuildAll(Engine& engine);
    // Runs the layouts in this branch at once.
    static void RebuildNow(GameObject& root);

  protected:
    RectTransform* rect() const;
    // Alignment as fractions: x from the left, y from the top.
    Vector2 AlignmentFraction() const;
    // Adds the settings of the concrete layout to the check.
    virtual void AddSettings(LayoutSignature& sig) const = 0;

  private:
    uint64_t Signature() const;
    uint64_t signature_ = 0;
    bool dirty_ = true;
};

// A row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    // Whether the layout sets the children's sizes to their wanted sizes.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Whether controlled children also share the space left over.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Vector2 PreferredSize() const override;
    void Arrange() override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void AddSettings(LayoutSignature& sig) const override;

  private:
    bool vertical_;
};

// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children one below the other, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Children in cells of one size, filling rows (or columns) in turn.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft = 0, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vector2 PreferredSize() const override;
    void Arrange() override;
    // Columns and rows for a number of children at the current width or height.
    std::pair<int, int> GridShape(int childCount) const;

  protected:
    void AddSettings(LayoutSignature& sig) const override;
};

// Sizes its object to what its layout wants (for a scroll view's content).
class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 1 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    // Applies the fit now.
    void Fit();
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
