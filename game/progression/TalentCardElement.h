#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progression/TalentCardRefs.h"

#include <functional>
#include <optional>
#include <vector>

class TalentCardsUI;

// One talent card on the screen: face up with its picture, name, stats and level stars, or
// face down as a placeholder for a card not owned yet.
class TalentCardElement : public engine::Component {
  public:
    engine::SpritePtr regularStars, epicStars, emptyStar;
    engine::SpritePtr commonCard, superCard, epicCard;
    engine::Ref<engine::Image> dropShadow, glow, bg, icon;
    engine::Ref<engine::Text> title;
    // The card's stats at its level, on the face.
    engine::Ref<engine::Text> statsLine;
    // One star per level the card has; the first (level + 1) filled.
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::GameObject> face, newTag, backSide;
    engine::Ref<engine::Button> btn;
    // The panel a tap on the card reports to.
    engine::Ref<TalentCardsUI> panel;

    std::optional<TalentCard> talentCard;
    bool isFlipped = false;
    float glowAlpha = 0.8f;

    void Update() override;

    void Setup(const TalentCard& card);
    void SetStars();
    void SetBGSprite(TalentCardRarity rarity);
    void SetCardShowing();
    void SetCardFlipped();
    // Turns the card face up over 0.25 s, then runs `onComplete`.
    void FlipCard(std::function<void()> onComplete = {});
    // The flip at a fraction from 0 (face down) to 1 (face up); the face shows past half way.
    void SetFlipProgress(float t);
    void ShowDropShadow(bool force = false);
    void HideDropShadow(bool force = false);
    void ShowGlow(bool force = false);
    void HideGlow(bool force = false);

  private:
    // Fades run towards these opacities at their own speeds (opacity per second).
    float shadowTarget_ = 1, shadowSpeed_ = 0;
    float glowTarget_ = 0, glowSpeed_ = 0;
    // A flip started by FlipCard: its fraction, or -1, and what runs at its end.
    float flip_ = -1;
    std::function<void()> onFlipped_;
};
