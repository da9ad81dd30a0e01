#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/battle/TalentBonuses.h"
#include "game/data/Enums.h"
#include "game/ui/UI_Panel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TemplateCard;

// One god of the armory: its model, banner, name, numbers and weapon.
struct HeroData {
    Enums::GodType godType = Enums::GodType::Default;
    // Builds the god's model for the showcase; an empty builder shows no model.
    engine::Template heroBlueprint;
    engine::SpritePtr bannerSprite;
    std::string heroName;
    int hp = 0;
    int atk = 0;
    int def = 0;
    engine::SpritePtr weaponIcon;
};

// The armory panel: a list of god cards (locked ones cannot be tapped) and a showcase of the
// chosen god. The choice is saved as the selected god at once, the one that opens the panel
// included.
class ArmoryMenuUI : public UI_Panel {
  public:
    // The layout of the god cards.
    engine::Ref<engine::LayoutGroup> vlg;
    engine::Template tempalte_Smal;
    engine::Template tempalte_Big;
    // The god cards made from the templates, in `allHeroes` order.
    std::vector<engine::Ref<engine::GameObject>> smal;
    std::vector<engine::Ref<engine::GameObject>> big;
    std::vector<HeroData> allHeroes;
    engine::Ref<engine::Transform> heroSpawnPoint;
    engine::Ref<engine::GameObject> currentHeroObj;
    engine::Ref<engine::Image> bannerImage;
    engine::Ref<engine::Text> heroNameText;
    engine::Ref<engine::Text> hpText;
    engine::Ref<engine::Text> atkText;
    engine::Ref<engine::Text> defText;
    engine::Ref<engine::Image> weaponIcon;
    engine::Ref<engine::ScrollRect> myScrollRect;
    // Where ScrollToIndex puts the list (1 the top, 0 the bottom).
    float scrollToPos = 1;
    // What the owned talent cards add to the player's god, so the numbers shown are the ones it
    // fights with; none when unset.
    std::function<TalentBonuses()> talentBonuses;

    void OnEnable() override;

    // Bound to the god cards.
    void SelectHero(int heroIndex);
    void ClickPullCard();
    // Selects the saved god again, as opening the panel does.
    void Refresh();
    // The same a moment later.
    void OnPurchasedPerk();
    // Destroys the god cards.
    void ClearAll();
    void ScrollToIndex();
    void ScrollToTop();
    // No card of the armory waits to be found out.
    std::optional<engine::Rect> GetFirstUnidentifiedButton() const { return std::nullopt; }
    void UpdateGemColors() {}
    // The bottom bar shows no armory marker.
    static bool ShowNotification() { return false; }

    // The card the player taps for an entry, when it exists.
    TemplateCard* CardFor(int heroIndex) const;

  private:
    void SelectSaved();
    // Marks the chosen god's card.
    void ShowChosen(int heroIndex);
    static engine::Routine RebuildLayoutNextFrame(engine::Ref<ArmoryMenuUI> self);
    bool _suppressTutorialOnce = false;
};
