/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Changes to
 * the value, the range or the rounding all pass through one setter, which corrects the value,
 * redraws and then notifies. Pointer input is turned into a fraction of the track and takes the
 * same route.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Held(float v) const {
    // NaN would pass through the clamp and, never equal to itself, would count as a change on
    // every call.
    if (std::isnan(v)) v = min_;
    // A range given upside down still holds the value between its two ends.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    // Rounding after the clamp stays in range because the range setters round both ends in this
    // mode.
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float held = Held(v);
    if (held == value_) {
        // The visuals can be stale even when the value is not: at 5 in 0 to 10, raising the
        // maximum to 20 keeps the value but moves the fill from 0.5 to 0.25.
        UpdateVisuals();
        return;
    }
    value_ = held;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::set_minValue(float v) {
    if (whole_) v = std::round(v);
    min_ = v;
    Set(value_, true);
}

void Slider::set_maxValue(float v) {
    if (whole_) v = std::round(v);
    max_ = v;
    Set(value_, true);
}

void Slider::set_wholeNumbers(bool w) {
    whole_ = w;
    if (w) {
        min_ = std::round(min_);
        max_ = std::round(max_);
    }
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0;
    // This also works for a range given upside down: 7 between 10 and 0 gives -3 / -10 = 0.3.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::set_normalizedValue(float n) {
    n = std::clamp(std::isnan(n) ? 0.0f : n, 0.0f, 1.0f);
    set_value(min_ + (max_ - min_) * n);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (auto* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            // A filled image shows the amount itself, so its rectangle spans the whole track;
            // shrinking the anchors as well would apply the value twice.
            image->fillAmount = n;
            (a ? mn.y : mn.x) = 0;
            (a ? mx.y : mx.x) = 1;
        } else if (reversed()) {
            (a ? mn.y : mn.x) = 1 - n;
            (a ? mx.y : mx.x) = 1;
        } else {
            (a ? mn.y : mn.x) = 0;
            (a ? mx.y : mx.x) = n;
        }
        // Only the anchors along the slider were changed; those across it keep their present
        // values.
        fill->SetAnchors(mn, mx);
    }
    if (auto* handle = handleRect.get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        float at = reversed() ? 1 - n : n;
        (a ? mn.y : mn.x) = at;
        (a ? mx.y : mx.x) = at;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vector2 p) {
    // The track is the area the fill or the handle moves in.
    RectTransform* track = nullptr;
    // The parent is measured, not the fill itself, because the fill's own rectangle changes with
    // the value.
    if (auto* f = fillRect.get()) track = f->parentRect();
    if (!track)
        if (auto* h = handleRect.get()) track = h->parentRect();
    if (!track) track = rectTransform();
    Canvas* canvas = track ? Canvas::RootCanvasOf(track->gameObject()) : nullptr;
    if (!canvas) return;
    auto world = canvas->WindowToWorldOnPlane(p, *track);
    if (!world) return;
    Vector2 local = track->InverseTransformPoint(*world).xy();
    Rect r = track->rect();
    float along = axis() ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                         : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    along = std::clamp(along, 0.0f, 1.0f);
    // On a track 200 wide starting at -100, a local x of -40 gives 0.3, or 0.7 when reversed.
    set_normalizedValue(reversed() ? 1 - along : along);
}

void Slider::OnPointerDown(PointerEventData& data) {
    // The base call records the press, which the pressed tint depends on.
    Selectable::OnPointerDown(data);
    if (IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    // Checked on each move, so disabling the slider in mid-drag stops it from following the
    // pointer.
    if (IsInteractable()) SetFromPointer(data.position);
}

} // namespace engine
