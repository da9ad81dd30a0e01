/*
 * Makes a panel of buttons whose callbacks can also be run by key. Start registers the actions
 * through AddButton, which records them in _activeButtons; Update then goes through that list and
 * runs the action of a key that went down. Actions on combatants and meteorites ask for the
 * current island first and do nothing without one. The panel's visibility is separate and does not
 * affect the keys.
 */
#include "game/devtools/DevHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/progression/GodProgression.h"
#include "game/ui/CanvasController.h"

namespace {

// Null when there is no GameManager or it has no current island, so callers must check the result
// before use.
Island* CurrentIsland() {
    if (!GameManager::HasInstance()) return nullptr;
    return GameManager::Instance()->currentIsland();
}

// The combatants on the island now; a copy, since a death takes one off the roster.
std::vector<UnitBase*> OnIsland(const Island& island) {
    std::vector<UnitBase*> out;
    for (auto& r : island.UnitsOnIsland)
        if (r) out.push_back(r.get());
    return out;
}

} // namespace

void DevHelper::Start() {
    if (toggleDevButton) {
        engine::Ref<DevHelper> self(*this);
        toggleDevButton->onClick.AddListener([self] {
            if (self) self->TogglePanel();
        });
    }
    // _visible starts false, so the panel is hidden until its toggle is pressed.
    if (devButtonParent) devButtonParent->SetActive(_visible);
    // A player's build has no button template: no buttons, no keys.
    if (!devButtonBlueprint.build) return;
    engine::Ref<DevHelper> self(*this);
    // Wraps a member function so that it can be stored as a plain callback. The reference is
    // tested at each call, so a button that outlives the helper does nothing. The static actions
    // below need no such wrapper.
    auto mine = [self](void (DevHelper::*action)()) {
        return [self, action] {
            if (self) (self.get()->*action)();
        };
    };
    AddButton("Hide UI", HideUI, "O");
    AddButton("Show UI", ShowUI, "P");
    AddButton("Unit Spawn", UnitSpawn, "U");
    AddButton("God Selection", GodSelection, "G");
    AddButton("WinIsland", WinIsland, "W");
    AddButton("Upgrade Units", UpgradeUnits, "M");
    AddButton("SpawnMeteorite", mine(&DevHelper::SpawnMeteorite), "K");
    AddButton("AddCrowns", mine(&DevHelper::AddCrowns), "J");
}

void DevHelper::Update() {
    auto* input = engine().FindSystem<engine::Input>();
    if (!input) return;
    // A copy: an action may add buttons.
    auto buttons = _activeButtons;
    // Buttons that share a key all fire. A button added by an action here is not in the copy, so
    // its key is first looked at in the next frame.
    for (auto& b : buttons)
        if (!b.key.empty() && b.action && input->GetKeyDown(b.key)) b.action();
}

void DevHelper::AddButton(const std::string& label, std::function<void()> callback, const std::string& key) {
    if (!devButtonBlueprint.build) {
        engine::Log::Error("DevHelper has no button template; \"" + label + "\" was not added");
        return;
    }
    engine::Transform* parent = devButtonParent ? &devButtonParent->transform() : nullptr;
    auto& copy = engine().Instantiate(devButtonBlueprint, parent);
    copy.SetActive(true);
    // The template is searched for a text and a button; lacking one of them is no error, and the
    // key still works.
    if (auto* text = copy.GetComponentInChildren<engine::Text>(true))
        text->set_text(key.empty() ? label : label + " [" + key + "]");
    if (auto* button = copy.GetComponentInChildren<engine::Button>(true))
        button->onClick.AddListener([callback] {
            if (callback) callback();
        });
    // The click listener above took its own copy of callback, so moving it into the list here
    // leaves the button working. Doing the move earlier would leave the listener with nothing to
    // call.
    _activeButtons.push_back({engine::Ref<engine::GameObject>(copy), std::move(callback), key});
}

void DevHelper::TogglePanel() {
    _visible = !_visible;
    if (devButtonParent) devButtonParent->SetActive(_visible);
}

void DevHelper::HideUI() {
    if (GameManager::HasInstance()) GameManager::Instance()->ShowIslandInfo(false);
}

void DevHelper::ShowUI() {
    if (GameManager::HasInstance()) GameManager::Instance()->ShowIslandInfo(true);
}

void DevHelper::UnitSpawn() {
    using Popups = CanvasController::Popups;
    // The order matters: close the popup if it is open, set it up for IntroUnits, and only then
    // open it with that choice in place.
    CanvasController::ClosePopup(Popups::UnitSpawnPopup);
    if (auto* popup = CanvasController::GetPopup<UnitSpawnPopup>())
        popup->Init(CardSelectionPlace::IntroUnits);
    CanvasController::Open(Popups::UnitSpawnPopup);
    // Once it is open, the islands ahead show no chance at all.
    Island* island = CurrentIsland();
    if (!island) return;
    // At most the first two connected islands are changed. The stored chance and its text are set
    // together so that they agree.
    for (size_t i = 0; i < island->ConnectedIslands.size() && i < 2; ++i) {
        Island* next = island->ConnectedIslands[i].get();
        if (!next) continue;
        if (auto* bar = GodInfoBar::Of(*next)) {
            bar->currentWinChance = 0;
            bar->UpdateWinChanceText(0);
        }
    }
}

void DevHelper::GodSelection() {
    CanvasController::Open(CanvasController::Popups::GodCardsPopup);
}

void DevHelper::WinIsland() {
    Island* island = CurrentIsland();
    if (!island) return;
    for (UnitBase* unit : OnIsland(*island)) {
        engine::Ref<UnitBase> alive(*unit);
        // One hit of 50 for each press, with no source unit given. The player's own side is left
        // out.
        if (alive && unit->team != UnitBase::Team::Player) unit->TakeDamage(nullptr, kWinIslandDamage);
    }
}

void DevHelper::UpgradeUnits() {
    Island* island = CurrentIsland();
    if (!island) return;
    // The cast passes over combatants that are not a Unit, and the god type is the same for each
    // upgrade.
    for (UnitBase* unit : OnIsland(*island))
        if (auto* soldier = dynamic_cast<Unit*>(unit); soldier && soldier->team == UnitBase::Team::Player)
            soldier->Upgrade(Enums::GodType::GodOfWar);
}

void DevHelper::SpawnMeteorite() {
    Island* island = CurrentIsland();
    if (!island) return;
    std::vector<const engine::Template*> usable;
    // The list is indexed by god type and may have empty places. Collecting the filled ones first
    // gives each an equal place in the draw.
    for (auto* t : meteoriteBlueprint)
        if (t) usable.push_back(t);
    if (usable.empty()) {
        engine::Log::Warning("DevHelper has no meteorite templates");
        return;
    }
    // The upper bound has to be exclusive for this index to fit: with three templates, Range(0, 3)
    // must give 0, 1 or 2.
    const auto* blueprint =
        usable[static_cast<size_t>(engine().random().Range(0, static_cast<int>(usable.size())))];
    auto& go = engine().Instantiate(*blueprint, nullptr);
    // The object has no parent, so its place is set in world terms: with the default offset, 5 to
    // the left of the island and 5 above it.
    go.transform().set_position(island->transform().position() + meteoriteOffset);
}

void DevHelper::AddCrowns() {
    // crownTrack is optional; without one the button and its key do nothing.
    if (crownTrack) crownTrack->AddCrownsAnimated(kAddedCrowns);
}
