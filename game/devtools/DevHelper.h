#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"
#include "game/foundation/Singleton.h"
#include "game/progression/GodProgression.h"

#include <functional>
#include <string>
#include <vector>

// One developer button: its object, what it does and the key that does the same (empty: none).
struct DevButton {
    engine::Ref<engine::GameObject> buttonObject;
    std::function<void()> action;
    std::string key;
};

// The testers' short-cuts: a panel of buttons, each also bound to a key that works whether the
// panel shows or not. It also holds the meteorite templates the gods' strike reads, so the game
// scene always has one; a player's build simply gets no button template and so no buttons.
class DevHelper : public Singleton<DevHelper> {
  public:
    // One button (a button with a label below it); copies go under `devButtonParent`.
    engine::Template devButtonBlueprint;
    // The panel that holds the buttons, shown or hidden as a whole.
    engine::Ref<engine::GameObject> devButtonParent;
    engine::Ref<engine::Button> toggleDevButton;
    // By god type.
    std::vector<const engine::Template*> meteoriteBlueprint;
    // Where meteorites appear, relative to the current island.
    engine::Vector3 meteoriteOffset{-5, 5, 0};
    // The marker of the meteorite spawn point drawn for developers.
    engine::Color gizmoColor{1, 0, 0, 1};
    float gizmoSize = 0.5f;
    // The crown track "AddCrowns" fills (the main menu's).
    engine::Ref<GodProgression> crownTrack;

    bool _visible = false;
    std::vector<DevButton> _activeButtons;

    void Start() override;
    void Update() override;

    // A copy of the button template labelled `label` ("label [K]" with a key) that runs
    // `callback` when clicked, or when `key` goes down.
    void AddButton(const std::string& label, std::function<void()> callback, const std::string& key = {});
    void TogglePanel();

    // The table's actions, also reachable from tests.
    static void HideUI();
    static void ShowUI();
    static void UnitSpawn();
    static void GodSelection();
    static void WinIsland();
    static void UpgradeUnits();
    void SpawnMeteorite();
    void AddCrowns();

    // Damage each non-player combatant on the current island takes from "WinIsland".
    static constexpr float kWinIslandDamage = 50;
    static constexpr int kAddedCrowns = 5;
};
