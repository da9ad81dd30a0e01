/*
 * Steps the saved text size through kSizes and hands it to the engine's TextScale as a factor. The
 * saved number is the only state, and it is read through SavedPercent.
 */
#include "game/ui/TextSizeChoice.h"

#include "engine/core/Engine.h"
#include "engine/ui/TextScale.h"
#include "game/data/PlayerData.h"
#include "game/ui/ScreenLinks.h"

#include <algorithm>
#include <string>

int TextSizeChoice::SavedPercent() {
    const int saved = PlayerData::Settings::TextSizePercent().value();
    return std::find(kSizes.begin(), kSizes.end(), saved) != kSizes.end() ? saved : kSizes.front();
}

void TextSizeChoice::Apply(engine::Engine& engine) {
    // 125 becomes a scale of 1.25.
    engine.GetSystem<engine::TextScale>().scale = static_cast<float>(SavedPercent()) / 100.0f;
}

void TextSizeChoice::Next() {
    // SavedPercent returns a member of kSizes, so the search cannot miss and at + 1 stays in
    // range: 125 leads to 150, and 150 wraps to 100.
    const auto* at = std::find(kSizes.begin(), kSizes.end(), SavedPercent());
    const auto* next = at + 1 == kSizes.end() ? kSizes.begin() : at + 1;
    PlayerData::Settings::TextSizePercent().set_value(*next);
    Apply(engine());
    screen_links::PlaySound("ButtonClick_pop");
    screen_links::PlayHaptic(screen_links::Haptic::Selection);
    Refresh();
}

void TextSizeChoice::Refresh() {
    if (auto* t = label.get()) t->set_text("TEXT SIZE: " + std::to_string(SavedPercent()) + "%");
}
