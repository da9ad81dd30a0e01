/*
 * Turns a spawn amount written as a range into one number, drawn from the engine's random source
 * or from one the caller passes.
 */
#include "game/cards/CardBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/cards/SpawnAmount.h"

void CardBase::Init() {
    if (auto* e = engine::Engine::Current()) Init(e->random());
}

void CardBase::Init(engine::Random& random) {
    auto dash = SpawnAmount.find('-');
    if (dash == std::string::npos) return;
    auto lower = ParseWholeNumber(std::string_view(SpawnAmount).substr(0, dash));
    auto upper = ParseWholeNumber(std::string_view(SpawnAmount).substr(dash + 1));
    if (!lower || !upper) {
        engine::Log::Warning("Invalid SpawnAmount range: " + SpawnAmount);
        return;
    }
    // The number replaces the range, so a second call finds no dash and keeps the first draw.
    SpawnAmount = std::to_string(random.Range(*lower, *upper));
    engine::Log::Info("Random number:" + std::to_string(*lower) + " - " + std::to_string(*upper));
}
