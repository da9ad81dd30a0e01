#pragma once
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"

#include <string>
#include <vector>

// One god of the main menu's god strip.
struct GodInfoSprites {
    Enums::GodType godType = Enums::GodType::Default;
    std::string godName;
    engine::SpritePtr titleBG;
    engine::SpritePtr infoSprite1;
    engine::SpritePtr infoSprite2;
    engine::SpritePtr infoSprite3;
    // Shown as the global win rate, without the "%".
    std::string winChance;
};

// The main menu's strip about the selected god: its title on its background, three pictures and
// its global win rate. Shown again each time it is enabled (the menu opens) or told to.
class GodBarInfoMainMenu : public engine::Component {
  public:
    engine::Ref<engine::Image> titleBG;
    engine::Ref<engine::Text> titleText;
    // At least three.
    std::vector<engine::Ref<engine::Image>> infoImages;
    engine::Ref<engine::Text> globalWR;
    std::vector<GodInfoSprites> godSprites;

    void OnEnable() override { Show(); }
    // Shows the entry of the selected god; without one nothing changes.
    void Show();
};
