#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/cards/CardLooks.h"
#include "game/data/ContentFolder.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/MainUI.h"
#include "ui/LabelFit.h"

#include <gtest/gtest.h>

namespace {

// Bottom and top edge of a label's box inside its card (the boxes hang from the card's bottom).
std::pair<float, float> Span(const engine::Text& label) {
    auto* rt = label.rectTransform();
    const float y = rt->anchoredPosition().y, h = rt->rect().height;
    return {y - h * rt->pivot().y, y + h * (1 - rt->pivot().y)};
}

TEST(LevelCardLabels, NameAndProgressReadApartOnEveryCard) {
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    engine::Engine engine(nullptr, 3);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kMainSceneIndex);
    engine.RunFrames(2);
    labelfit::LabelMeasure measure(DefaultContentDir());
    if (!measure) GTEST_SKIP() << "the DejaVu Sans font is not installed";
    const float minSize = CardLooks::Load(DefaultContentDir()).minLabelSize;
    auto* menu = engine.FindObjectOfType<MainUI>(true);
    ASSERT_TRUE(menu);
    ASSERT_GE(menu->levels.size(), 10u);

    // The names the strip shows, the first ten as built and the later ones at their longest.
    std::vector<std::string> names;
    for (size_t i = 0; i < 10; ++i)
        names.push_back(menu->levels[i]->title->text());
    for (auto zone : MainUI::kZoneNames)
        names.push_back("999. " + std::string(zone));
    MainLevelElement& card = *menu->levels.front();
    card.progress->set_text("Completed!");
    for (const auto& name : names) {
        card.title->set_text(name);
        if (auto misfit = measure.Misfit(*card.title, minSize)) ADD_FAILURE() << *misfit;
    }
    if (auto misfit = measure.Misfit(*card.progress, minSize)) ADD_FAILURE() << *misfit;
    // Each text stays in its box, so boxes apart mean texts apart.
    const auto progress = Span(*card.progress), title = Span(*card.title);
    EXPECT_TRUE(progress.second <= title.first || title.second <= progress.first)
        << "progress " << progress.first << ".." << progress.second << ", name " << title.first << ".."
        << title.second;
}

} // namespace
