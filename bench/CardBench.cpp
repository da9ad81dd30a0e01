#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/UnitTemplates.h"
#include "game/cards/CardCatalogue.h"
#include "game/cards/CardOffer.h"

#include <benchmark/benchmark.h>

namespace {

// An army with every class, so that every card of the catalogue is eligible.
PlayerArmy EveryClass() {
    PlayerArmy army;
    army.HasUnit = [](Enums::UnitClassType) { return true; };
    army.CountUnits = [](Enums::UnitClassType) { return 4; };
    return army;
}

// One offer after a won island, drawn from the shipped catalogue for two different gods.
void BM_ComposeNormalOffer(benchmark::State& state) {
    engine::Engine e;
    auto library = CardCatalogue::Load(DefaultContentDir(), nullptr);
    const OfferSources sources{*library, Enums::GodType::GodOfWar, Enums::GodType::GodOfBlood, EveryClass()};
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeOffer(CardSelectionPlace::Normal, sources));
}
BENCHMARK(BM_ComposeNormalOffer)->Unit(benchmark::kMicrosecond);

// Reading and checking content/cards.json.
void BM_LoadCardCatalogue(benchmark::State& state) {
    const std::string dir = DefaultContentDir();
    for (auto _ : state)
        benchmark::DoNotOptimize(CardCatalogue::Load(dir, nullptr));
}
BENCHMARK(BM_LoadCardCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace
