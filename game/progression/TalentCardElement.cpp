/*
 * Shows one talent card and animates its shadow, glow and flip. Setup fills in the face, while the
 * show, hide and flip methods mostly just set targets that Update then moves towards frame by
 * frame. Timing uses unscaled time, so the animations keep running when game time is slowed or
 * paused.
 */
#include "game/progression/TalentCardElement.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "game/progression/TalentCardsUI.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFadeSeconds = 0.35f;
constexpr float kGlowOutSeconds = 0.15f;
constexpr float kFlipSeconds = 0.25f;
constexpr float kStarSpacing = 36;

// Moves at constant speed and stops exactly on the target. A speed of zero or less means jump
// there at once, which is how the forced fades stay put in Update.
float Step(float current, float target, float speed, float dt) {
    if (speed <= 0) return target;
    return current < target ? std::min(target, current + speed * dt) : std::max(target, current - speed * dt);
}

} // namespace

void TalentCardElement::Update() {
    const float dt = engine().time().unscaledDeltaTime();
    if (dropShadow) dropShadow->color.a = Step(dropShadow->color.a, shadowTarget_, shadowSpeed_, dt);
    if (glow) glow->color.a = Step(glow->color.a, glowTarget_, glowSpeed_, dt);
    if (flip_ < 0) return;
    flip_ = std::min(1.0f, flip_ + dt / kFlipSeconds);
    SetFlipProgress(flip_);
    if (flip_ < 1) return;
    // The flip is marked as ended and its callback moved out before the call, so the callback may
    // itself start another flip.
    flip_ = -1;
    if (auto done = std::move(onFlipped_)) done();
}

void TalentCardElement::Setup(const TalentCard& card) {
    talentCard = card;
    const TalentCardAsset* asset = card.talentCard();
    if (title) title->set_text(asset ? asset->displayName : card.talentCardId);
    if (icon) icon->sprite = asset ? asset->icon : nullptr;
    // A negative level, meaning a card not owned, shows the stats of level 0.
    if (statsLine) statsLine->set_text(asset ? asset->GetStatsText(std::max(card.level, 0)) : "");
    SetBGSprite(asset ? asset->rarity : TalentCardRarity::Common);
    SetStars();
    if (btn) {
        // An element can be set up again for another card; without this each tap would report once
        // per setup.
        btn->onClick.RemoveAllListeners();
        engine::Ref<TalentCardElement> self(*this);
        btn->onClick.AddListener([self] {
            // The panel is read at the tap, so it may be assigned after Setup.
            if (self && self->panel) self->panel->ShowStats(*self);
        });
    }
}

void TalentCardElement::SetStars() {
    const TalentCardAsset* asset = talentCard ? talentCard->talentCard() : nullptr;
    // Levels start at 0, so level 1 fills two stars and level -1 fills none.
    const int filled = talentCard ? std::max(talentCard->level + 1, 0) : 0;
    // Every level the card can reach has a star, so a player sees how far it can still grow.
    const int shown = std::clamp(asset ? asset->maxLevel : filled, filled, static_cast<int>(stars.size()));
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        engine::Image* star = stars[static_cast<size_t>(i)].get();
        if (!star) continue;
        star->gameObject().SetActive(i < shown);
        star->sprite = i < filled ? regularStars : emptyStar;
        auto p = star->transform().localPosition();
        // Centres the visible row: five shown stars sit at -72, -36, 0, 36 and 72, two at -18 and
        // 18.
        p.x = (static_cast<float>(i) - static_cast<float>(shown - 1) / 2) * kStarSpacing;
        star->transform().set_localPosition(p);
    }
}

void TalentCardElement::SetBGSprite(TalentCardRarity rarity) {
    if (!bg) return;
    switch (rarity) {
    case TalentCardRarity::Common:
        bg->sprite = commonCard;
        return;
    case TalentCardRarity::Rare:
        bg->sprite = superCard;
        return;
    case TalentCardRarity::Epic:
        bg->sprite = epicCard;
        return;
    }
    // Reached only by a number outside the enum, which falls back to the common background.
    engine::Log::Error("Unsupported skillType! " + std::to_string(static_cast<int>(rarity)));
    bg->sprite = commonCard;
}

void TalentCardElement::SetCardShowing() {
    HideDropShadow(true);
    ShowDropShadow(true);
    isFlipped = false;
    transform().set_localRotation(engine::Quaternion{});
    if (backSide) backSide->SetActive(false);
    if (face) face->SetActive(true);
}

// Puts the card in the starting pose for FlipCard, which does not turn the back side on itself.
// The new tag hidden here is not brought back by the flip.
void TalentCardElement::SetCardFlipped() {
    HideDropShadow(true);
    isFlipped = true;
    transform().set_localRotation(engine::Quaternion::Euler(0, 180, 0));
    if (backSide) backSide->SetActive(true);
    if (face) face->SetActive(false);
    if (newTag) newTag->SetActive(false);
}

// Only arms the flip; Update carries it out. A call during a running flip starts over and replaces
// the earlier callback.
void TalentCardElement::FlipCard(std::function<void()> onComplete) {
    isFlipped = false;
    flip_ = 0;
    onFlipped_ = std::move(onComplete);
}

void TalentCardElement::SetFlipProgress(float t) {
    isFlipped = false;
    // Ease out: the card slows as it settles face up.
    const float eased = 1 - (1 - t) * (1 - t);
    transform().set_localRotation(engine::Quaternion::Euler(0, 180 - eased * 180, 0));
    // The sides swap as the card passes 90 degrees and is edge-on. Because of the easing that
    // comes early, at t of about 0.29.
    if (eased > 0.5f) {
        if (backSide) backSide->SetActive(false);
        if (face) face->SetActive(true);
    }
}

void TalentCardElement::ShowDropShadow(bool force) {
    shadowTarget_ = 1;
    shadowSpeed_ = force ? 0 : 1 / kFadeSeconds;
    if (force && dropShadow) dropShadow->color.a = 1;
}

void TalentCardElement::HideDropShadow(bool force) {
    shadowTarget_ = 0;
    shadowSpeed_ = force ? 0 : 1 / kFadeSeconds;
    if (force && dropShadow) dropShadow->color.a = 0;
}

void TalentCardElement::ShowGlow(bool force) {
    // A forced glow is fully opaque, while a faded one stops at glowAlpha.
    glowTarget_ = force ? 1 : glowAlpha;
    glowSpeed_ = force ? 0 : glowAlpha / kFadeSeconds;
    if (force && glow) glow->color.a = 1;
}

void TalentCardElement::HideGlow(bool force) {
    glowTarget_ = 0;
    // The speed is based on glowAlpha, so fading from 0.8 takes 0.15 s and from a forced 1 about
    // 0.19 s.
    glowSpeed_ = force ? 0 : glowAlpha / kGlowOutSeconds;
    if (force && glow) glow->color.a = 0;
}
