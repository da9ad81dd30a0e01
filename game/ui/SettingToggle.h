#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PersistentData.h"

#include <functional>
#include <string>

// A switch on the settings popup: flips one saved on/off setting when tapped and shows its
// state in its caption ("SOUND: ON"), its colour and its icon.
class SettingToggle : public engine::Component {
  public:
    // The saved switch it flips, looked up when needed (the save can change under it).
    std::function<BoolData&()> setting;
    std::string caption;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> icon;
    engine::SpritePtr onBackground, offBackground, onIcon, offIcon;

    void OnEnable() override { Refresh(); }
    // Bound to the button: flips the setting, then shows it.
    void Toggle();
    // Shows the setting as it is saved.
    void Refresh();
};
