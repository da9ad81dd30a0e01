#pragma once
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UI_Popup.h"

#include <functional>
#include <vector>

// The player's statistics: the totals of every level played and the latest levels, newest
// first, read from the run history each time the popup opens.
class StatsPopup : public UI_Popup {
  public:
    // One line per total.
    std::vector<engine::Ref<engine::Text>> totalLines;
    // The list the level rows go into, and what makes one row.
    engine::Ref<engine::RectTransform> levelList;
    std::function<engine::Text&(engine::Transform& parent)> makeRow;
    // Shown instead of the list while nothing was played.
    engine::Ref<engine::Text> emptyText;
    // Height of one level row in reference pixels.
    float rowHeight = 56;

    void OnEnable() override;
    // Bound to the close button.
    void CloseStats();
    // Rereads the history and redraws the totals and the rows.
    void Refresh();
    // The level rows shown now, top first.
    std::vector<engine::Text*> Rows() const;
};
