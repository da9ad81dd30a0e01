/*
 * Looks up the selected god among `godSprites` and copies that entry's title, background, win rate
 * and pictures into whichever widgets are set.
 */
#include "game/progression/GodBarInfoMainMenu.h"

#include "engine/core/Log.h"
#include "game/data/GameData.h"

#include <algorithm>

void GodBarInfoMainMenu::Show() {
    if (godSprites.empty()) {
        engine::Log::Warning("GodBarInfoMainMenu: No godSprites assigned!");
        return;
    }
    const Enums::GodType selected = GameData::CurrentSelectedGod();
    const auto entry = std::find_if(godSprites.begin(), godSprites.end(),
                                    [&](const GodInfoSprites& g) { return g.godType == selected; });
    if (entry == godSprites.end()) return;
    if (titleText) titleText->set_text(entry->godName);
    if (titleBG) titleBG->sprite = entry->titleBG;
    if (globalWR) globalWR->set_text("Global Win Rate: <color=#EEE50C>" + entry->winChance + "%</color>");
    // The title and win rate are already updated by now, so with fewer than three image slots only
    // the pictures keep their earlier state.
    if (infoImages.size() < 3) {
        engine::Log::Warning("GodBarInfoMainMenu: Not enough infoImages assigned!");
        return;
    }
    // The order pairs infoSprite1 with the first image slot and so on; slots past the third are
    // left alone.
    const engine::SpritePtr* pictures[] = {&entry->infoSprite1, &entry->infoSprite2, &entry->infoSprite3};
    for (size_t i = 0; i < 3; ++i)
        if (infoImages[i]) infoImages[i]->sprite = *pictures[i];
}
