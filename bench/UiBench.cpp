#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

namespace {

// A screen the size of a busy menu: a grid of `state.range(0)` cards, each a button with an
// icon and a label.
struct Menu {
    engine::Engine e;
    explicit Menu(int cards) {
        e.GetSystem<engine::Screen>().SetSize(540, 960);
        auto& root = e.CreateGameObjectWith<engine::RectTransform>("Canvas");
        root.AddComponent<engine::Canvas>();
        auto& gridGo = e.CreateGameObjectWith<engine::RectTransform>("Grid", &root.transform());
        auto& grid = gridGo.AddComponent<engine::GridLayoutGroup>();
        grid.cellSize = {200, 260};
        grid.spacing = {10, 10};
        grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 5;
        static_cast<engine::RectTransform&>(gridGo.transform()).set_sizeDelta({1080, 1920});
        for (int i = 0; i < cards; ++i) {
            auto& card = e.CreateGameObjectWith<engine::RectTransform>("Card", &gridGo.transform());
            card.AddComponent<engine::Image>();
            card.AddComponent<engine::Button>();
            auto& icon = e.CreateGameObjectWith<engine::RectTransform>("Icon", &card.transform());
            icon.AddComponent<engine::Image>();
            auto& label = e.CreateGameObjectWith<engine::RectTransform>("Label", &card.transform());
            label.AddComponent<engine::Text>().set_text("<sprite=9><color=#FFFFFF>120</color>\n DRAW");
        }
        e.Step();
    }
};

// Finding the top-most target under a point.
void BM_UiRaycast(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    auto& events = engine::EventSystem::Of(m.e);
    for (auto _ : state)
        benchmark::DoNotOptimize(events.ObjectUnder({270, 480}));
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// One headless frame of the menu: layout before taps, layout after the late updates.
void BM_UiFrame(benchmark::State& state) {
    Menu m(static_cast<int>(state.range(0)));
    for (auto _ : state)
        m.e.Step();
}
BENCHMARK(BM_UiFrame)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
