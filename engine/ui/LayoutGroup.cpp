/*
 * Sizes content fitters and arranges the children of rows, columns and grids. A pass takes its
 * groups and fitters from the registry or from one branch, runs the fitters, then lets each group
 * compare a hash of its inputs with the stored one and arrange when they differ. Wanted sizes
 * travel up the tree, since a group's `PreferredSize` asks `PreferredSizeOf` for each child, which
 * may ask a nested group. Positions travel down through `PlaceFromTopLeft`. Components are in the
 * registry between `OnEnable` and `OnDisable`.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Counts the ancestors, so a root has depth 0. Nothing is cached: the sorts below walk the parents
// again for each comparison.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

// Callers pass `vertical_` for the size along the layout and `!vertical_` for the size across it.
float Axis(Vector2 v, bool vertical) {
    return vertical ? v.y : v.x;
}

void Place(RectTransform& child, float left, float top, Vector2 size) {
    child.PlaceFromTopLeft(left, top, size);
}

// Takes both lists by value, so sorting does not disturb the order in which the registry keeps
// them.
void Rebuild(std::vector<LayoutGroup*> groups, std::vector<ContentSizeFitter*> fitters, bool force) {
    auto byDepth = [](const Component* a, const Component* b) {
        return Depth(a->transform()) < Depth(b->transform());
    };
    // Sizes first, innermost first, so an outer fitter sees the inner sizes; then placement,
    // outermost first, so each layout arranges inside its final rectangle.
    std::stable_sort(fitters.begin(), fitters.end(), byDepth);
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it)
        (*it)->Fit();
    std::stable_sort(groups.begin(), groups.end(), byDepth);
    for (LayoutGroup* g : groups) {
        // The signature covers child sizes but not positions, so a forced pass must mark the group
        // dirty to put back a child that was only moved.
        if (force) g->SetDirty();
        g->ArrangeIfChanged();
    }
}
} // namespace

RectTransform* LayoutGroup::rect() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// Relies on `TextAnchor` listing three columns per row, from the top: `MiddleRight` is 5, giving x
// = 5 % 3 * 0.5 = 1 and y = 5 / 3 * 0.5 = 0.5. Reordering the enum breaks this.
Vector2 LayoutGroup::AlignmentFraction() const {
    int i = static_cast<int>(childAlignment);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

namespace {
// The layout-related components of a child, found in one look over its components.
struct Parts {
    const LayoutElement* element = nullptr;
    const LayoutGroup* group = nullptr;
};

// The first enabled component of each kind wins and later ones are ignored. A disabled element or
// group counts as absent, so the child falls back to its own size.
Parts PartsOf(const GameObject& go) {
    Parts p;
    const Transform* own = &go.transform();
    for (auto& c : go.components()) {
        if (c.get() == own || !c->enabled()) continue;
        if (!p.element)
            if (auto* le = dynamic_cast<const LayoutElement*>(c.get())) {
                p.element = le;
                continue;
            }
        if (!p.group) p.group = dynamic_cast<const LayoutGroup*>(c.get());
    }
    return p;
}

// The element is applied last and per axis, so it beats the nested layout only where it is set.
// With a group wanting 120x40 and an element of width 80 and height -1, the result is 80x40. Zero
// counts as set.
Vector2 Preferred(const Parts& p, Vector2 size) {
    if (p.group) size = p.group->PreferredSize();
    if (p.element) {
        if (p.element->preferredWidth >= 0) size.x = p.element->preferredWidth;
        if (p.element->preferredHeight >= 0) size.y = p.element->preferredHeight;
    }
    return size;
}

// Unset weights are -1 and become 0 here, so they cannot reduce the sum of weights the spare space
// is divided by.
Vector2 Flexible(const Parts& p) {
    if (!p.element) return {0, 0};
    return {std::max(0.0f, p.element->flexibleWidth), std::max(0.0f, p.element->flexibleHeight)};
}
} // namespace

// Looks at each child's own active flag, not at its ancestors', so a layout inside an inactive
// branch can still be measured. `Signature` repeats these filters and must stay in step with them.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) continue;
        Parts p = PartsOf(rt->gameObject());
        if (p.element && p.element->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Vector2 LayoutGroup::PreferredSizeOf(const RectTransform& child) {
    return Preferred(PartsOf(child.gameObject()), child.rect().size());
}

Vector2 LayoutGroup::FlexibleOf(const RectTransform& child) {
    return Flexible(PartsOf(child.gameObject()));
}

void LayoutGroup::RebuildAll(Engine& engine) {
    auto* registry = engine.FindSystem<UiRegistry>();
    if (!registry) return;
    Rebuild(registry->layoutGroups(), registry->fitters(), false);
}

// Gathers from the branch instead of the registry, so it has to drop disabled components itself.
// Layouts above `root` are not run, even if this pass changes the size of `root`.
void LayoutGroup::RebuildNow(GameObject& root) {
    std::vector<LayoutGroup*> groups;
    for (auto* g : root.GetComponentsInChildren<LayoutGroup>())
        if (g->enabled()) groups.push_back(g);
    std::vector<ContentSizeFitter*> fitters;
    for (auto* f : root.GetComponentsInChildren<ContentSizeFitter>())
        if (f->enabled()) fitters.push_back(f);
    Rebuild(std::move(groups), std::move(fitters), true);
}

void LayoutGroup::OnEnable() {
    // Children may have been moved while the layout was off, which the signature would not show.
    dirty_ = true;
    engine().GetSystem<UiRegistry>().Add(this);
}

// Hashes what decides the arrangement. A new setting that `Arrange` reads must be added here or in
// `AddSettings`, or changing it will not trigger a new arrangement.
uint64_t LayoutGroup::Signature() const {
    LayoutSignature sig;
    RectTransform* self = rect();
    Rect own = self ? self->rect() : Rect{};
    sig.Add(own.size());
    sig.Add(padding.left);
    sig.Add(padding.right);
    sig.Add(padding.top);
    sig.Add(padding.bottom);
    sig.Add(static_cast<uint64_t>(childAlignment));
    AddSettings(sig);
    for (Transform* t : transform().children()) {
        if (!t->gameObject().activeSelf()) continue;
        auto* c = dynamic_cast<const RectTransform*>(t);
        if (!c) continue;
        Parts p = PartsOf(c->gameObject());
        if (p.element && p.element->ignoreLayout) continue;
        // This object is the child's parent, so passing `own` spares each child from working out
        // the same parent rectangle again.
        Vector2 size = c->RectIn(own).size();
        // The address makes the hash notice a swap of two children of equal size.
        sig.Add(static_cast<const void*>(c));
        sig.Add(size);
        // Without an element or group the wanted size is just `size`, already added, and the
        // weights are zero.
        if (p.element || p.group) {
            sig.Add(Preferred(p, size));
            sig.Add(Flexible(p));
        }
    }
    return sig.value;
}

void LayoutGroup::ArrangeIfChanged() {
    uint64_t now = Signature();
    // A child moved without a change of size leaves the hash equal, so it keeps its place until
    // something else changes.
    if (!dirty_ && now == signature_) return;
    Arrange();
    dirty_ = false;
    // Arranging may resize children it controls; remember the settled state.
    signature_ = Signature();
}

void HorizontalOrVerticalLayoutGroup::AddSettings(LayoutSignature& sig) const {
    sig.Add(spacing);
    // Packs the five switches into bits 0 to 4, so each combination gives its own number:
    // `childControlHeight` with `reverseArrangement` gives 2 + 16 = 18.
    sig.Add(static_cast<uint64_t>(childControlWidth | childControlHeight << 1 | childForceExpandWidth << 2 |
                                  childForceExpandHeight << 3 | reverseArrangement << 4));
}

void GridLayoutGroup::AddSettings(LayoutSignature& sig) const {
    sig.Add(cellSize);
    sig.Add(spacing);
    sig.Add(static_cast<uint64_t>(startCorner));
    sig.Add(static_cast<uint64_t>(startAxis));
    sig.Add(static_cast<uint64_t>(constraint));
    sig.Add(static_cast<uint64_t>(constraintCount));
}

void LayoutGroup::OnDisable() {
    // Looks the registry up without requiring it, since there is nothing to leave when it is
    // absent.
    if (auto* r = engine().FindSystem<UiRegistry>()) r->Remove(this);
}

void ContentSizeFitter::OnEnable() {
    engine().GetSystem<UiRegistry>().Add(this);
}

void ContentSizeFitter::OnDisable() {
    if (auto* r = engine().FindSystem<UiRegistry>()) r->Remove(this);
}

// ---- rows and columns -----------------------------------------------------------------

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    // Sums along the layout and takes the largest across it. A row of 50x20 and 70x30 with spacing
    // 10 and padding 5 on each side wants 50 + 70 + 10 + 10 = 140 by 30 + 10 = 40.
    auto kids = LayoutChildren();
    float along = 0, across = 0;
    for (auto* c : kids) {
        Vector2 p = PreferredSizeOf(*c);
        along += Axis(p, vertical_);
        across = std::max(across, Axis(p, !vertical_));
    }
    // The check for no children matters because `kids.size() - 1` is unsigned and would wrap to a
    // huge number.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    Vector2 size = vertical_ ? Vector2{across, along} : Vector2{along, across};
    return size + Vector2{padding.horizontal(), padding.vertical()};
}

// Works in two passes: first it settles every child's size and the total length, then it places
// them one after another. The total must be known before the spare space and the start can be.
void HorizontalOrVerticalLayoutGroup::Arrange() {
    RectTransform* self = rect();
    if (!self) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Vector2 inner = self->rect().size() - Vector2{padding.horizontal(), padding.vertical()};
    // Turns the width and height switches into along and across, so the rest serves rows and
    // columns alike.
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    float innerAlong = Axis(inner, vertical_), innerAcross = Axis(inner, !vertical_);

    std::vector<Vector2> sizes;
    float total = spacing * static_cast<float>(kids.size() - 1);
    float flexTotal = 0;
    for (auto* c : kids) {
        // Wanted sizes can walk nested layouts, so they are asked for only when at least one axis
        // is controlled. The axis that is not controlled then gets the current size back.
        Vector2 s = controlAlong || controlAcross ? PreferredSizeOf(*c) : c->rect().size();
        Vector2 own = c->rect().size();
        if (!controlAlong) (vertical_ ? s.y : s.x) = Axis(own, vertical_);
        if (!controlAcross) (vertical_ ? s.x : s.y) = Axis(own, !vertical_);
        if (controlAcross && expandAcross) (vertical_ ? s.x : s.y) = innerAcross;
        sizes.push_back(s);
        total += Axis(s, vertical_);
        float f = Axis(FlexibleOf(*c), vertical_);
        // Forced expansion gives each child a weight of at least 1, so children without a flexible
        // size share too.
        flexTotal += expandAlong ? std::max(1.0f, f) : f;
    }
    // Controlled children share what is left over by their flexible weights.
    float spare = innerAlong - total;
    // Spare space only enlarges children; when they overflow, nothing shrinks. With 300 inside,
    // children of 50 and 100, spacing 10 and weights 1 and 3, the spare 140 splits into 35 and
    // 105, giving 85 and 205. The weights must be worked out as in the loop above, or the shares
    // would not add up.
    if (controlAlong && spare > 0 && flexTotal > 0) {
        for (size_t i = 0; i < kids.size(); ++i) {
            float f = Axis(FlexibleOf(*kids[i]), vertical_);
            if (expandAlong) f = std::max(1.0f, f);
            (vertical_ ? sizes[i].y : sizes[i].x) += spare * f / flexTotal;
        }
        total = innerAlong;
    }
    Vector2 align = AlignmentFraction();
    // An overflowing row or column starts at the padding edge whatever the alignment.
    float start = std::max(0.0f, innerAlong - total) * (vertical_ ? align.y : align.x);
    float pos = start;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        // Unlike the start above, this may be negative: a centred child 20 too large sticks out 10
        // on both sides.
        float acrossFree = innerAcross - Axis(s, !vertical_);
        float across = acrossFree * (vertical_ ? align.x : align.y);
        float left = vertical_ ? padding.left + across : padding.left + pos;
        float top = vertical_ ? padding.top + pos : padding.top + across;
        Place(*kids[i], left, top, s);
        pos += Axis(s, vertical_) + spacing;
    }
}

// ---- grid -----------------------------------------------------------------------------

std::pair<int, int> GridLayoutGroup::GridShape(int n) const {
    n = std::max(n, 0);
    int cols = 1, rows = 1;
    // A count of zero or less is treated as 1, which keeps the divisions below valid.
    int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
        // Rounds up, so a partly filled row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows.
        rows = std::max(1, (n + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        cols = std::max(1, (n + rows - 1) / rows);
    } else {
        RectTransform* self = rect();
        float width = self ? self->rect().width - padding.horizontal() : 0;
        float step = cellSize.x + spacing.x;
        // The last column needs no spacing after it, so one spacing is added to the width: 320
        // wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps
        // rounding from losing a column that fits exactly. A step of zero or less gives one
        // column.
        cols = step > 0 ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
        // Columns beyond the number of children are dropped, so alignment sees only the width in
        // use.
        cols = std::clamp(cols, 1, std::max(1, n));
        rows = std::max(1, (n + cols - 1) / cols);
    }
    return {cols, rows};
}

// Under the `Flexible` constraint the column count comes from the current width, so the wanted
// size changes with it.
Vector2 GridLayoutGroup::PreferredSize() const {
    auto [cols, rows] = GridShape(static_cast<int>(LayoutChildren().size()));
    const float fc = static_cast<float>(cols), fr = static_cast<float>(rows);
    return {padding.horizontal() + fc * cellSize.x + (fc - 1) * spacing.x,
            padding.vertical() + fr * cellSize.y + (fr - 1) * spacing.y};
}

// Gives every child exactly `cellSize`; the children's own wanted sizes play no part.
void GridLayoutGroup::Arrange() {
    RectTransform* self = rect();
    if (!self) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    auto [cols, rows] = GridShape(static_cast<int>(kids.size()));
    const float fc = static_cast<float>(cols), fr = static_cast<float>(rows);
    Vector2 used{fc * cellSize.x + (fc - 1) * spacing.x, fr * cellSize.y + (fr - 1) * spacing.y};
    Vector2 inner = self->rect().size() - Vector2{padding.horizontal(), padding.vertical()};
    Vector2 align = AlignmentFraction();
    float startX = padding.left + std::max(0.0f, inner.x - used.x) * align.x;
    float startY = padding.top + std::max(0.0f, inner.y - used.y) * align.y;
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (size_t i = 0; i < kids.size(); ++i) {
        int idx = static_cast<int>(i);
        // In a grid of 3 columns and 2 rows, child 4 goes to column 1, row 1 when filling rows,
        // and to column 2, row 0 when filling columns.
        int col = startAxis == Axis::Horizontal ? idx % cols : idx / rows;
        int row = startAxis == Axis::Horizontal ? idx / cols : idx % rows;
        // Mirrors the cell index, leaving the block itself where the alignment put it: with 3
        // columns, column 0 becomes 2.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        Place(*kids[i], startX + static_cast<float>(col) * (cellSize.x + spacing.x),
              startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize);
    }
}

// ---- fitter ---------------------------------------------------------------------------

void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) return;
    // Measures this object itself, so a layout group or element beside the fitter decides; with
    // neither, the current size comes back. Both axes are measured before either is changed.
    Vector2 want = LayoutGroup::PreferredSizeOf(*rt);
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
}

} // namespace engine
