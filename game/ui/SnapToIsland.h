#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiEvent.h"

// Snaps a horizontal strip of equal cards so one card sits in the middle of the view. The
// content is centred on the view; a card count that is odd puts the middle card at x = 0.
class SnapToIsland : public engine::Component {
  public:
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel;
    // A card, for the width.
    engine::Ref<engine::RectTransform> sampleItem;
    // The content's row, for its spacing.
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    float snapForce = 200;
    float snapThreshold = 200;
    float snapTolerance = 0.1f;
    float snapSpeed = 0;
    bool isSnapped = false;
    int lastNearestIndexRaw = 0;
    int nearestIndexRaw = 0;
    int nearestIndex = 0;
    // Raised with the card index nearest the middle whenever it changes.
    engine::UiEvent<int> onNearestIndexChanged;

    // Width of a card plus the gap after it.
    float ItemWidth() const;
    void LateUpdate() override;
    // Puts the card at `index` (clamped to the strip) in the middle at once.
    void SnapTo(int index);
    // A handler for trying the event out: logs the index.
    void TestEvent(int nIdx);

  private:
    bool Ready() const { return scrollRect && contentPanel && sampleItem && layoutGroup; }
    void SetContentX(float x);
};
