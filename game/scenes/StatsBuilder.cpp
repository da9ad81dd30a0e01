/*
 * Builds the statistics popup and hands the parts that change to StatsPopup: the lines of totals,
 * the list's content rect, a factory for level rows and the text for an empty list. No figures are
 * filled in here; the total lines start blank and the list starts without rows. Positions run down
 * from the frame's top edge, so the list's place follows from the number and height of the total
 * lines.
 */
#include "game/scenes/StatsBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/scenes/BuilderHelpers.h"
#include "game/ui/StatsPopup.h"

namespace screen_builders {

using builders::Fill;
using builders::Label;
using builders::Node;
using builders::Picture;
using builders::PictureNode;
using builders::RectOf;
using engine::Color;
using engine::Vector2;

namespace {

constexpr Vector2 kFrame{980, 1560};
constexpr int kTotalLines = 11;
constexpr float kTotalsTop = -200, kTotalLine = 46;
constexpr Vector2 kList{900, 620};
constexpr float kRow = 54;

// Alignment works inside the box, so labels given the same x and box width share one left edge.
engine::Text& LeftLabel(engine::Engine& e, const std::string& name, engine::Transform* parent,
                        const std::string& text, float size, Vector2 anchor, Vector2 pos, Vector2 box) {
    auto& label = Label(e, name, parent, text, size, anchor, pos, box);
    label.alignment = engine::Text::Alignment::Left;
    label.shrinkToFit = 0.7f;
    return label;
}

} // namespace

void BuildStats(engine::Engine& e, ScreenCanvas& s) {
    auto& go = AddElementObject(s, ElementKind::Popup, "Stats");
    auto& popup = go.AddComponent<StatsPopup>();
    popup.animCloseName = "PopupSlideClosed";
    Picture(Fill(e, "Dim", &go.transform()), "popup_dim", Color{1, 1, 1, 0.85f});
    auto& body = Node(e, "Frame", &go.transform(), {0.5f, 0.5f}, {0, 20}, kFrame);
    Picture(body, "popup_frame_settings").raycastTarget = false;
    PictureNode(e, "Ribbon", &body.transform(), "popup_ribbon", {0.5f, 1}, {0, 0}, {kFrame.x + 80, 220});
    Label(e, "Heading", &body.transform(), "STATISTICS", 84, {0.5f, 1}, {0, 10}, {kFrame.x - 80, 140});

    auto& close = Node(e, "CloseButton", &body.transform(), {1, 1}, {-40, -40}, {120, 120});
    auto& closeImage = Picture(close, "btn_round_red");
    PictureNode(e, "Icon", &close.transform(), "icon_close", {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = &closeImage;
    engine::Ref<StatsPopup> ref(popup);
    closeButton.onClick.AddListener([ref] {
        if (ref) ref->CloseStats();
    });

    for (int i = 0; i < kTotalLines; ++i) {
        auto& line = LeftLabel(e, "Total" + std::to_string(i), &body.transform(), "", 36, {0.5f, 1},
                               {0, kTotalsTop - kTotalLine * static_cast<float>(i)}, {kList.x, kTotalLine});
        // Dark ink on the frame's paper.
        line.color = Color(0.24f, 0.17f, 0.1f, 1);
        popup.totalLines.emplace_back(&line);
    }
    // Eleven lines of 46 from -200 plus a gap of 20 give -726. The list window below is placed by
    // its centre, at -726 - 40 - 310 = -1076, so changing the line count or height moves caption
    // and list together.
    const float listTop = kTotalsTop - kTotalLine * kTotalLines - 20;
    Label(e, "LatestCaption", &body.transform(), "LATEST LEVELS", 40, {0.5f, 1}, {0, listTop}, {kList.x, 50})
        .color = Color(0.55f, 0.32f, 0.05f, 1);

    // The list scrolls up and down inside its window.
    auto& view = Node(e, "LevelView", &body.transform(), {0.5f, 1}, {0, listTop - 40 - kList.y / 2}, kList);
    view.AddComponent<engine::RectMask2D>();
    Picture(view, "", Color(0.1f, 0.13f, 0.24f, 0.92f));
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    auto& content = Node(e, "Levels", &view.transform(), {0.5f, 1}, {0, 0}, {kList.x, 0});
    // With the pivot on the top edge, a taller content grows downward and its first row stays at
    // the top.
    RectOf(content).set_pivot({0.5f, 1});
    scroll.content = &RectOf(content);
    scroll.viewport = &RectOf(view);
    popup.levelList = &RectOf(content);
    popup.rowHeight = kRow;
    // Rows stack by the number of children already there: the first is centred at -27, the second
    // at -81. Content must therefore hold rows only. The engine is captured by reference and has
    // to outlive this factory.
    popup.makeRow = [&e](engine::Transform& parent) -> engine::Text& {
        const float y = -kRow * (static_cast<float>(parent.childCount()) + 0.5f);
        auto& row = LeftLabel(e, "Level", &parent, "", 32, {0.5f, 1}, {0, y}, {kList.x - 30, kRow});
        row.raycastTarget = false;
        return row;
    };
    // Sits on the window, not on the content, so it neither scrolls nor counts as a row in
    // makeRow.
    popup.emptyText =
        &Label(e, "Empty", &view.transform(), "No level played yet", 40, {0.5f, 0.5f}, {0, 0}, {kList.x, 60});
}

} // namespace screen_builders
