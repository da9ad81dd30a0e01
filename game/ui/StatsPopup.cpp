/*
 * Fills the popup from one reading of the run history: the totals go into fixed labels, while the
 * level rows are removed and made anew on each refresh. With no history installed the same steps
 * run on an empty list of levels.
 */
#include "game/ui/StatsPopup.h"

#include "engine/core/Engine.h"
#include "game/data/RunHistory.h"
#include "game/data/RunStats.h"
#include "game/ui/ScreenLinks.h"

void StatsPopup::OnEnable() {
    UI_Popup::OnEnable();
    Refresh();
}

void StatsPopup::CloseStats() {
    screen_links::PlaySound("ButtonClick_pop");
    Close();
}

void StatsPopup::Refresh() {
    std::vector<LevelRecord> levels;
    if (RunHistory* history = RunHistory::Installed()) levels = history->Levels();
    const auto lines = TotalsLines(RunTotals::Of(levels));
    // Labels beyond the last total are blanked, so no old text stays in them.
    for (size_t i = 0; i < totalLines.size(); ++i)
        if (engine::Text* t = totalLines[i].get()) t->set_text(i < lines.size() ? lines[i] : "");
    engine::RectTransform* list = levelList.get();
    if (!list) return;
    // Goes backwards because taking a child out shifts the ones after it.
    for (int i = list->childCount() - 1; i >= 0; --i)
        if (auto* child = list->GetChild(i)) {
            // Taken out of the list first, so the old row no longer counts as a child when new
            // ones are added.
            child->SetParent(nullptr);
            engine().Destroy(child->gameObject());
        }
    const auto rows = LevelLines(levels, true);
    if (emptyText) emptyText->gameObject().SetActive(rows.empty());
    if (makeRow)
        for (const auto& line : rows)
            makeRow(*list).set_text(line);
    // Three rows of 56 make the list 168 high; its width stays.
    list->set_sizeDelta({list->sizeDelta().x, rowHeight * static_cast<float>(rows.size())});
}

std::vector<engine::Text*> StatsPopup::Rows() const {
    std::vector<engine::Text*> out;
    if (engine::RectTransform* list = levelList.get())
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* t = list->GetChild(i)->gameObject().GetComponent<engine::Text>()) out.push_back(t);
    return out;
}
