/*
 * Forwards the screens' requests to the sound, haptics, battle and tutorial code, so they need not
 * know those classes. Battle singletons are looked up anew on each call and may be missing, as in
 * a scene without a battle; queries then return a fallback and commands do nothing. Tutorial steps
 * are given by name and resolved here before use.
 */
#include "game/ui/ScreenLinks.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/VignetteFX.h"
#include "game/ui/TutorialUI.h"

namespace screen_links {
namespace {

// A scene singleton without the error line a plain lookup leaves when there is none.
template <class T> T* Quietly() {
    if (T::HasInstance()) return T::Instance();
    engine::Engine* e = engine::Engine::Current();
    // The scene is searched first, so Instance() is reached only when there is an object for it to
    // find.
    return e && e->FindObjectOfType<T>() ? T::Instance() : nullptr;
}

} // namespace

void PlaySound(std::string_view name) {
    SoundManager::PlaySound(name);
}

void PlayMusic(std::string_view name) {
    SoundManager::PlayMusic(name);
}

void PlayHaptic(Haptic preset) {
    // Every preset other than Selection plays as a light impact, so a new Haptic value needs its
    // own case here.
    Haptics::Play(preset == Haptic::Selection ? HapticPreset::Selection : HapticPreset::LightImpact);
}

void SetMasterVolume(float volume) {
    // With no current engine the volume is dropped, not kept for later.
    if (engine::Engine* e = engine::Engine::Current())
        e->GetSystem<engine::AudioSystem>().mixer().set_masterVolume(volume);
}

void DestroyReloadSurvivors(engine::Engine& engine) {
    for (auto* v : engine.FindObjectsOfType<VignetteFX>(true))
        engine.Destroy(v->gameObject());
}

void StartLevel() {
    // The menu plays the in-game music right after this call.
    if (auto* gm = Quietly<GameManager>()) gm->Init();
}

int IslandSpawnCount() {
    auto* gm = Quietly<GameManager>();
    return gm ? gm->islandSpawnCount : 6;
}

int IslandsWon() {
    auto* gm = Quietly<GameManager>();
    return gm ? gm->defeatedIslands : 0;
}

Island* CurrentIsland() {
    auto* gm = Quietly<GameManager>();
    return gm ? gm->currentIsland() : nullptr;
}

// Goes through the island's units once, skipping cleared references and units of neither side. The
// god is noted before the life check, so a dead god is still named but not counted: a fallen
// player god with two living soldiers gives player 2 and playerGod set.
IslandCensus Census(Island& island) {
    IslandCensus c;
    for (auto& ref : island.UnitsOnIsland) {
        UnitBase* u = ref.get();
        if (!u) continue;
        auto* god = u->GetComponent<God>();
        if (u->team == UnitBase::Team::Player) {
            // Tests whether the optional is filled, not its value, so the first god found stays
            // even if its type has the value zero.
            if (god && !c.playerGod) c.playerGod = god->myType;
            if (!u->IsDead()) ++c.player;
        } else if (u->team == UnitBase::Team::Enemy) {
            if (god && !c.enemyGod) c.enemyGod = god->myType;
            if (!u->IsDead()) ++c.enemy;
        }
    }
    return c;
}

// Asks the unit manager, not an island, so the answer can differ from the playerGod in a census.
std::optional<Enums::GodType> PlayerGodType() {
    auto* um = Quietly<UnitManager>();
    if (!um) return std::nullopt;
    if (God* g = um->GetPlayerGod()) return g->myType;
    return std::nullopt;
}

} // namespace screen_links

namespace screen_links {

namespace {

std::optional<TutorialUI::TutorialStep> StepNamed(std::string_view name) {
    auto step = TutorialUI::FromName(name);
    if (!step) engine::Log::Warning("No tutorial step named " + std::string(name));
    return step;
}

} // namespace

void ShowTutorialStep(std::string_view name) {
    if (auto step = StepNamed(name)) TutorialUI::ShowTutorialStep(*step);
}

bool HideTutorialStep(std::string_view name) {
    auto step = StepNamed(name);
    // An unknown name gives false without reaching the tutorial code.
    return step && TutorialUI::HideTutorialStep(*step);
}

} // namespace screen_links
