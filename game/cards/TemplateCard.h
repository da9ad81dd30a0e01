#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/cards/CardTypes.h"

// A god's selection card: shown locked or unlocked, kept current as gods unlock.
class TemplateCard : public engine::Component {
  public:
    Enums::GodType godType = Enums::GodType::Default;
    engine::Ref<engine::GameObject> lockedGO;
    engine::Ref<engine::Button> selectButton;
    engine::Ref<engine::Text> titleText;

    void OnEnable() override;
    void OnDisable() override;

    // Shows the lock, the button and the title as the god's unlock state says.
    void Refresh();
    void HandleUnlockEvent(Enums::GodType changed);

  private:
    unsigned subscription_ = 0;
};
