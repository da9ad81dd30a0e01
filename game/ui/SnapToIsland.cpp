/*
 * Works out from the content's x which card is nearest the middle, raises the event when that
 * changes, and pulls the strip onto the card once it is slow and no pointer is down. The raw index
 * counts card steps from the centre and can be negative; nearestIndex is the place in the strip.
 * SnapTo sets the same fields in one go and marks the strip as snapped.
 */
#include "game/ui/SnapToIsland.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

float SnapToIsland::ItemWidth() const {
    if (!sampleItem || !layoutGroup) return 0;
    return sampleItem->rect().width + layoutGroup->spacing;
}

void SnapToIsland::SetContentX(float x) {
    auto p = contentPanel->localPosition();
    p.x = x;
    contentPanel->set_localPosition(p);
}

void SnapToIsland::LateUpdate() {
    if (!Ready()) return;
    const int c = contentPanel->childCount();
    const float w = ItemWidth();
    if (w <= 0 || c == 0) return;
    const float x = contentPanel->localPosition().x;
    const float v = scrollRect->velocity().magnitude();

    // Halves go to the even neighbour.
    nearestIndexRaw = static_cast<int>(std::nearbyint(x / w));
    // Moving the content right brings up an earlier card, hence the minus: of 5 cards, x = 0 gives
    // card 2 and x = w gives card 1. The clamp covers a strip pulled past its end.
    nearestIndex = std::clamp(c / 2 - nearestIndexRaw, 0, c - 1);
    if (nearestIndexRaw != lastNearestIndexRaw) {
        lastNearestIndexRaw = nearestIndexRaw;
        onNearestIndexChanged.Invoke(nearestIndex);
    }

    const bool held = engine().GetSystem<engine::Input>().GetPointer();
    if (v < snapThreshold && !isSnapped && !held) {
        scrollRect->StopMovement();
        const float target = w * static_cast<float>(nearestIndexRaw);
        // snapSpeed is a step per frame, not per second: at force 200 and frames of 0.02 s it
        // grows 4, 8, 12 units.
        snapSpeed += snapForce * engine().time().deltaTime();
        // A step that would pass the target lands on it instead, so the strip does not swing
        // around it.
        float next = std::abs(target - x) <= snapSpeed ? target : x + (target > x ? snapSpeed : -snapSpeed);
        if (std::abs(next - target) < snapTolerance) {
            next = target;
            isSnapped = true;
            snapSpeed = 0;
        }
        SetContentX(next);
    }
    if (v >= snapThreshold) {
        isSnapped = false;
        snapSpeed = 0;
    }
}

void SnapToIsland::SnapTo(int index) {
    if (!contentPanel) return;
    const int c = contentPanel->childCount();
    index = std::clamp(index, 0, std::max(0, c - 1));
    const int raw = c / 2 - index;
    // With the last raw index set too, LateUpdate does not raise the event again for this card.
    lastNearestIndexRaw = raw;
    nearestIndexRaw = raw;
    nearestIndex = index;
    SetContentX(ItemWidth() * static_cast<float>(raw));
    isSnapped = true;
    snapSpeed = 0;
    onNearestIndexChanged.Invoke(index);
}

void SnapToIsland::TestEvent(int nIdx) {
    engine::Log::Error("Nearest: " + std::to_string(nIdx));
}
