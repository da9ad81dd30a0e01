/*
 * Lays out the figures that both result popups show and hands the popup pointers to the texts.
 * BuildLevelSummary puts the level's name line and the summary block on the popup's frame, and
 * Cell makes each figure and returns its value label. The value labels start empty, so the popup
 * must fill them through those pointers.
 */
#include "game/scenes/ResultSummaryBuilder.h"

#include "game/scenes/BuilderHelpers.h"
#include "game/ui/ResultPopups.h"

#include <array>

namespace screen_builders {
namespace {

using builders::Label;
using builders::Node;
using builders::PictureNode;
using engine::Color;
using engine::Vector2;

// Dark ink: white would vanish on the cream paper of the frames.
const Color kInk = Color::FromHex(0x3b2412);

// One figure of the summary: its icon, the value large and what it counts small beneath.
engine::Text& Cell(engine::Engine& e, engine::Transform* parent, const char* name, const char* icon,
                   const char* caption, Vector2 pos) {
    auto& cell = Node(e, name, parent, {0.5f, 0.5f}, pos, {370, 130});
    PictureNode(e, "Icon", &cell.transform(), icon, {0, 0.5f}, {55, 0}, {96, 96});
    // The text boxes start 70 left of the cell's centre (55 - 250 / 2), just clear of the icon at
    // the left edge.
    auto& value = Label(e, "Value", &cell.transform(), "", 64, {0.5f, 0.5f}, {55, 18}, {250, 76});
    value.color = Color(1.0f, 0.78f, 0.2f, 1.0f);
    value.outline = true;
    value.alignment = engine::Text::Alignment::Left;
    auto& what = Label(e, "Caption", &cell.transform(), caption, 30, {0.5f, 0.5f}, {55, -38}, {250, 40});
    what.color = kInk;
    what.alignment = engine::Text::Alignment::Left;
    what.shrinkToFit = 0.8f;
    return value;
}

} // namespace

engine::GameObject& BuildLevelSummary(engine::Engine& e, engine::Transform* body, ResultPopupBase& popup) {
    auto& level = Label(e, "LevelText", body, "", 50, {0.5f, 0.85f}, {0, 0}, {760, 70});
    level.color = kInk;
    level.shrinkToFit = 0.7f;
    popup.LevelText = &level;

    // Cell centres stand 390 by 144 apart and a cell is 370 by 130, which leaves gaps of 20 and
    // 14. The name line hangs on the body, so it is not part of the returned block.
    auto& summary = Node(e, "Summary", body, {0.5f, 0.38f}, {0, 0}, {780, 290});
    auto* t = &summary.transform();
    popup.islandsText = &Cell(e, t, "Islands", "icon_flag_win", "ISLANDS WON", {-195, 72});
    popup.coinsText = &Cell(e, t, "Coins", "icon_coin", "COINS", {195, 72});
    popup.crownsText = &Cell(e, t, "Crowns", "icon_crown", "CROWNS", {-195, -72});
    popup.cardsText = &Cell(e, t, "Cards", "reward_unit_card", "CARDS PICKED", {195, -72});
    return summary;
}

} // namespace screen_builders
