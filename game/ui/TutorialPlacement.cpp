/*
 * Places a tutorial step's hole and title over a control and builds the dim and the hand around
 * the hole. The placing classes write the cut-out's position and size; TutorialOverlayArt reads
 * them back in LateUpdate, so the placing has to come first in the frame. A cut-out of zero size
 * stands for no target.
 */
#include "game/ui/TutorialPlacement.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace {

// The title stays on screen whatever the target.
constexpr float kTitleMargin = 120;

void PlaceTitle(engine::RectTransform* title, engine::RectTransform& cutout, float offsetY) {
    if (!title) return;
    float y = cutout.anchoredPosition().y + offsetY;
    if (auto* parent = cutout.parentRect()) {
        const float half = parent->rect().height * 0.5f;
        // In a parent 1000 high the title stays between -380 and 380. The parent must be at least
        // 240 high, or the lower bound would pass the upper one.
        y = std::clamp(y, -half + kTitleMargin, half - kTitleMargin);
    }
    title->set_anchoredPosition({0, y});
}

} // namespace

void TutorialBasic::OnEnable() {
    if (cutout) PlaceTitle(title.get(), *cutout, offsetY);
}

engine::RectTransform* TutorialOpenCards::Target() {
    // Asked on each call, so a control that was made anew is picked up; a null answer clears the
    // old target.
    if (findTarget) target = findTarget();
    engine::RectTransform* t = target.get();
    return t && t->gameObject().activeInHierarchy() ? t : nullptr;
}

void TutorialOpenCards::OnEnable() {
    engine::RectTransform* t = Target();
    if (useTargetSprite && t && cutout)
        if (auto* from = t->gameObject().GetComponent<engine::Image>())
            if (auto* to = cutout->gameObject().GetComponent<engine::Image>()) to->sprite = from->sprite;
    Place();
}

void TutorialOpenCards::Place(float widen) {
    engine::RectTransform* cut = cutout.get();
    engine::RectTransform* t = Target();
    if (!cut) return;
    auto* space = cut->parent();
    if (!t || !space) {
        // Nothing to press yet: no hole, the whole screen dimmed.
        cut->set_sizeDelta({0, 0});
        return;
    }
    const auto corners = t->GetWorldCorners();
    // Two opposite corners are enough: x from 100 to 300 gives a centre of 200 and a width of 200,
    // or 250 with a widen of 50.
    const engine::Vector3 lo = space->InverseTransformPoint(corners[0]);
    const engine::Vector3 hi = space->InverseTransformPoint(corners[2]);
    cut->set_anchoredPosition({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f});
    cut->set_sizeDelta({std::fabs(hi.x - lo.x) + widen, std::fabs(hi.y - lo.y)});
    PlaceTitle(title.get(), *cut, offsetY);
}

void TutorialClickHero::OnEnable() {
    // Scrolls before placing, so the corners are read after the list was told to move.
    if (scrollToTarget) scrollToTarget();
    Place();
}

void TutorialClickHero::Update() {
    if (!Target()) {
        // While the entry is missing or inactive the scroll is asked for again each frame, and
        // Place closes the hole until the entry turns up.
        if (scrollToTarget) scrollToTarget();
        Place();
        return;
    }
    Place();
}

void TutorialOverlayArt::LateUpdate() {
    engine::RectTransform* cut = cutout.get();
    auto* space = cut ? cut->parentRect() : nullptr;
    if (!space) return;
    const engine::Rect area = space->rect();
    const float halfW = area.width * 0.5f, halfH = area.height * 0.5f;
    const engine::Vector2 c = cut->anchoredPosition();
    const engine::Vector2 size = cut->sizeDelta();
    // Edges are held inside the area: with halfW 500, a hole 100 wide centred at 480 runs from 430
    // to 500, and the right strip gets no width.
    const float left = std::clamp(c.x - size.x * 0.5f, -halfW, halfW);
    const float right = std::clamp(c.x + size.x * 0.5f, -halfW, halfW);
    const float bottom = std::clamp(c.y - size.y * 0.5f, -halfH, halfH);
    const float top = std::clamp(c.y + size.y * 0.5f, -halfH, halfH);
    auto lay = [](engine::RectTransform* r, float x0, float y0, float x1, float y1) {
        if (!r) return;
        r->set_anchoredPosition({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        r->set_sizeDelta({std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)});
    };
    // Top and bottom take the full width and the sides only the hole's height, so the strips do
    // not overlap and darken twice. A zero hole leaves top and bottom covering everything.
    lay(dimTop.get(), -halfW, top, halfW, halfH);
    lay(dimBottom.get(), -halfW, -halfH, halfW, bottom);
    lay(dimLeft.get(), -halfW, bottom, left, top);
    lay(dimRight.get(), right, bottom, halfW, top);
    // The hand points at the hole's lower right corner from below and moves towards it and back.
    if (auto* h = hand.get()) {
        // Moves between 0 and 1 on unscaled time, so the hand keeps moving while a step has set
        // the time scale to 0.
        const float bob = 0.5f + 0.5f * std::sin(engine().time().unscaledTime() * 5.0f);
        const float reach = 30 * bob;
        // With no room below (a button at the screen's foot) it taps on the control itself; the
        // title stays clear above either way.
        const bool roomBelow = bottom - 160 > -halfH;
        // The hand moves right and down as reach grows, and its x stops 80 short of the right
        // edge.
        if (roomBelow)
            h->set_anchoredPosition({std::min(right - 20 + reach, halfW - 80), bottom - 60 - reach});
        else
            h->set_anchoredPosition({c.x + 60 + reach, c.y - 60 - reach});
    }
}
