// The staged pull of the talent cards screen: fly in, flip, show the stats, then insert the
// card into the grid or merge it with the owned copy.
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Ease.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SoundManager.h"
#include "game/progression/TalentCards.h"
#include "game/progression/TalentCardsUI.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using engine::Ease;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kFlyInSeconds = 1.85f;
constexpr float kFadeSeconds = 0.35f;
constexpr float kStatsSeconds = 2;
constexpr float kPlaceSeconds = 0.35f;
constexpr float kMergeMoveSeconds = 0.15f;
constexpr float kMergeSeconds = 0.6f;
constexpr float kResultPopSeconds = 0.25f;
constexpr float kResultPlaceSeconds = 0.25f;
constexpr float kScrollSeconds = 0.5f;

// Calls `step` with the fraction of `seconds` of real time gone, from 0 to exactly 1, once
// a frame, while `owner` lives.
engine::Routine Animate(engine::Ref<TalentCardsUI> owner, float seconds, std::function<void(float)> step) {
    float elapsed = 0;
    step(0);
    while (elapsed < seconds) {
        co_await engine::NextFrame{};
        if (!owner) co_return;
        elapsed += owner->engine().time().unscaledDeltaTime();
        step(std::min(1.0f, elapsed / seconds));
    }
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

void Place(TalentCardElement& card, Vector3 from, Vector3 to, Vector3 scaleFrom, Vector3 scaleTo,
           Quaternion turnFrom, float t) {
    card.transform().set_position(Lerp(from, to, t));
    card.transform().set_localScale(Lerp(scaleFrom, scaleTo, t));
    card.transform().set_localRotation(Quaternion::Slerp(turnFrom, Quaternion{}, t));
}

} // namespace

engine::Routine TalentCardsUI::PullRoutine(engine::Ref<TalentCardsUI> self, std::string id, int level,
                                           bool merge) {
    TalentCardElement& made = self->NewCard(&self->cardAnimLayer->transform());
    engine::Ref<TalentCardElement> card(made);
    self->animCards_.push_back(card);
    const Vector3 from = self->spawnCardPos->transform().position();
    const Vector3 to = self->cardAnimLayer->transform().position();
    made.transform().set_position(from);
    made.transform().set_localScale({1, 1, 1});
    made.Setup({id, 0});
    made.SetCardFlipped();
    made.HideGlow(true);

    // The dimming comes up while the card flies in and grows.
    const Vector3 zoomed = self->zoomedCardScale;
    co_await Animate(self, kFlyInSeconds, [self, card, from, to, zoomed](float t) {
        self->SetFadeAlpha(std::min(1.0f, t * kFlyInSeconds / kFadeSeconds));
        if (!card) return;
        const float eased = engine::Evaluate(Ease::OutCubic, t);
        card->transform().set_position(Lerp(from, to, eased));
        card->transform().set_localScale(Lerp({1, 1, 1}, zoomed, eased));
    });
    if (!self || !card) co_return;
    co_await card->FlipCard();
    if (!self || !card) co_return;
    SoundManager::PlaySound("CardPull");
    if (merge)
        co_await MergeCards(self, card, level);
    else
        co_await InsertCard(self, card);
    if (!self) co_return;
    self->pulling_ = false;
    self->SetCardCountText();
    self->UpdatePullCardButton();
}

engine::Routine TalentCardsUI::ShowStatsFor(engine::Ref<TalentCardsUI> self,
                                            engine::Ref<TalentCardElement> card, int level) {
    self->showingStats_ = true;
    self->skipRequested_ = false;
    if (self->skipButton) self->skipButton->gameObject().SetActive(true);
    const TalentCardAsset* asset = card->talentCard ? card->talentCard->talentCard() : nullptr;
    if (self->stats) {
        self->stats->set_text(asset ? asset->GetStatsText(level) : "");
        self->stats->gameObject().SetActive(true);
    }
    const Vector3 p = card->transform().localPosition();
    float elapsed = 0;
    while (elapsed < kStatsSeconds && !self->skipRequested_) {
        co_await engine::NextFrame{};
        if (!self || !card) co_return;
        elapsed += self->engine().time().unscaledDeltaTime();
        const float t = std::min(1.0f, elapsed / kStatsSeconds);
        const float bob = 20 * (std::sin(15 * t - std::numbers::pi_v<float> / 2) + 1);
        card->transform().set_localPosition({p.x, p.y + bob, p.z});
        card->transform().set_localRotation(Quaternion::Euler(0, 0, -std::sin(5 * t)));
    }
    if (self->skipButton) self->skipButton->gameObject().SetActive(false);
    if (self->stats) self->stats->gameObject().SetActive(false);
    self->showingStats_ = false;
    self->skipRequested_ = false;
}

engine::Routine TalentCardsUI::ScrollTo(engine::Ref<TalentCardsUI> self, int cardIdx) {
    auto* content = self->scrollRect ? self->scrollRect->content.get() : nullptr;
    if (!content || cardIdx < 0 || static_cast<size_t>(cardIdx) >= self->elementAreas.size()) co_return;
    self->scrollRect->StopMovement();
    const float offset = self->elementAreas[static_cast<size_t>(cardIdx)]->transform().localPosition().y -
                         self->elementAreas[0]->transform().localPosition().y;
    // Kept inside the content, so the last rows do not pull the grid past its end.
    const auto& view = static_cast<const engine::RectTransform&>(self->scrollRect->transform());
    const float maxScroll = std::max(0.0f, content->rect().height - view.rect().height);
    const float target = std::clamp(-offset, 0.0f, maxScroll);
    const float start = content->anchoredPosition().y;
    if (std::fabs(start - target) <= 0.1f) {
        content->set_anchoredPosition({0, target});
        co_return;
    }
    co_await Animate(self, kScrollSeconds, [self, start, target](float t) {
        if (self && self->scrollRect && self->scrollRect->content)
            self->scrollRect->content->set_anchoredPosition(
                {0, start + (target - start) * engine::Evaluate(Ease::InOutSine, t)});
    });
}

engine::Routine TalentCardsUI::InsertCard(engine::Ref<TalentCardsUI> self,
                                          engine::Ref<TalentCardElement> card) {
    card->ShowGlow();
    Haptics::Play(HapticPreset::MediumImpact);
    const int level = card->talentCard ? card->talentCard->level : 0;
    co_await ShowStatsFor(self, card, level);
    if (!self || !card) co_return;
    card->HideGlow();
    if (card->newTag) card->newTag->SetActive(true);
    const auto owned = GetUnlockedTalentCards();
    const auto found = std::find_if(owned.begin(), owned.end(), [&](const TalentCard& t) {
        return card->talentCard && t.talentCardId == card->talentCard->talentCardId;
    });
    const size_t idx = std::min(static_cast<size_t>(found - owned.begin()), self->elements.size());
    self->elements.insert(self->elements.begin() + static_cast<std::ptrdiff_t>(idx), card);
    co_await ScrollTo(self, static_cast<int>(idx));
    if (!self || !card || idx >= self->elementAreas.size()) co_return;

    // The new card drops into its slot while every card after it moves one slot on; the
    // face-down card pushed past the last slot shrinks away.
    card->ShowDropShadow();
    const Vector3 from = card->transform().position();
    const Vector3 to = self->elementAreas[idx]->transform().position();
    const Quaternion turn = card->transform().localRotation();
    struct Shift {
        engine::Ref<TalentCardElement> card;
        Vector3 start;
    };
    std::vector<Shift> shifts;
    engine::Ref<TalentCardElement> pushedOut;
    for (size_t i = idx + 1; i < self->elements.size(); ++i) {
        auto& other = self->elements[i];
        if (!other) continue;
        if (i < self->elementAreas.size()) {
            other->transform().SetParent(&self->elementAreas[i]->transform(), true);
            shifts.push_back({other, other->transform().localPosition()});
        } else {
            pushedOut = other;
        }
    }
    const Vector3 zoomed = self->zoomedCardScale, shown = self->showCardScale,
                  flipped = self->flippedCardScale;
    co_await Animate(self, kPlaceSeconds, [&](float t) {
        self->SetFadeAlpha(1 - t);
        if (card) Place(*card, from, to, zoomed, shown, turn, engine::Evaluate(Ease::OutQuad, t));
        for (auto& s : shifts)
            if (s.card)
                s.card->transform().set_localPosition(
                    Lerp(s.start, {0, 0, 0}, engine::Evaluate(Ease::OutQuad, t)));
        if (pushedOut) pushedOut->transform().set_localScale(Lerp(flipped, {0, 0, 0}, t));
    });
    if (!self || !card) co_return;
    card->transform().SetParent(&self->elementAreas[idx]->transform(), false);
    card->transform().set_localPosition({0, 0, 0});
    if (pushedOut) {
        std::erase_if(self->elements, [&](auto& e) { return e.get() == pushedOut.get(); });
        self->engine().Destroy(pushedOut->gameObject());
    }
}

engine::Routine TalentCardsUI::MergeCards(engine::Ref<TalentCardsUI> self,
                                          engine::Ref<TalentCardElement> card, int level) {
    const std::string id = card->talentCard ? card->talentCard->talentCardId : std::string();
    auto oldIt = std::find_if(self->elements.begin(), self->elements.end(), [&](auto& e) {
        return e && e->talentCard && e->talentCard->talentCardId == id;
    });
    if (oldIt == self->elements.end()) co_return;
    engine::Ref<TalentCardElement> old = *oldIt;
    const size_t oldIdx = static_cast<size_t>(oldIt - self->elements.begin());
    if (self->talentCardsMerge) self->talentCardsMerge->SetActive(true);
    co_await ScrollTo(self, static_cast<int>(oldIdx));
    if (!self || !card || !old) co_return;

    // The owned card rises out of the grid to the left pivot, the pulled one to the right.
    old->transform().SetParent(&self->cardAnimLayer->transform(), true);
    self->animCards_.push_back(old);
    TalentCardElement& made = self->NewCard(&self->cardResultPivot->transform());
    engine::Ref<TalentCardElement> result(made);
    self->animCards_.push_back(result);
    made.transform().set_localPosition({0, 0, 0});
    made.transform().set_localScale({0, 0, 0});
    made.SetCardShowing();
    made.HideDropShadow(true);
    made.HideGlow(true);
    made.Setup({id, level});
    const Vector3 oldFrom = old->transform().position(), newFrom = card->transform().position();
    const Vector3 aPos = self->cardAPivot->transform().position(),
                  bPos = self->cardBPivot->transform().position();
    const Vector3 shown = self->showCardScale, zoomed = self->zoomedCardScale;
    const Quaternion oldTurn = old->transform().localRotation(), newTurn = card->transform().localRotation();
    co_await Animate(self, kMergeMoveSeconds, [&](float t) {
        if (old) Place(*old, oldFrom, aPos, shown, zoomed, oldTurn, t);
        if (card) Place(*card, newFrom, bPos, zoomed, zoomed, newTurn, t);
    });
    if (!self || !card || !old || !result) co_return;
    old->transform().SetParent(&self->cardAPivot->transform(), true);
    card->transform().SetParent(&self->cardBPivot->transform(), true);

    // The merge: both cards slide together and shrink into the result, which pops out.
    const Vector3 centre = self->cardResultPivot->transform().position();
    co_await Animate(self, kMergeSeconds, [&](float t) {
        const float eased = engine::Evaluate(Ease::InBack, t);
        if (old) old->transform().set_position(Lerp(aPos, centre, eased));
        if (card) card->transform().set_position(Lerp(bPos, centre, eased));
        const Vector3 s = Lerp(zoomed, zoomed * 0.6f, t);
        if (old) old->transform().set_localScale(s);
        if (card) card->transform().set_localScale(s);
    });
    if (!self || !result) co_return;
    if (old) old->gameObject().SetActive(false);
    if (card) card->gameObject().SetActive(false);
    result->transform().SetParent(&self->cardAnimLayer->transform(), true);
    co_await Animate(self, kResultPopSeconds, [&](float t) {
        if (result) result->transform().set_localScale(zoomed * engine::Evaluate(Ease::OutBack, t));
    });
    if (!self || !result) co_return;
    result->ShowGlow();
    Haptics::Play(HapticPreset::MediumImpact);
    co_await ShowStatsFor(self, result, level);
    if (!self || !result) co_return;

    result->HideGlow();
    if (old) self->engine().Destroy(old->gameObject());
    if (card) self->engine().Destroy(card->gameObject());
    if (self->talentCardsMerge) self->talentCardsMerge->SetActive(false);
    result->ShowDropShadow();
    if (oldIdx >= self->elementAreas.size()) co_return;
    const Vector3 from = result->transform().position();
    const Vector3 to = self->elementAreas[oldIdx]->transform().position();
    const Quaternion turn = result->transform().localRotation();
    co_await Animate(self, kResultPlaceSeconds, [&](float t) {
        self->SetFadeAlpha(1 - t);
        if (result) Place(*result, from, to, zoomed, shown, turn, engine::Evaluate(Ease::OutQuad, t));
    });
    if (!self || !result) co_return;
    result->transform().SetParent(&self->elementAreas[oldIdx]->transform(), false);
    result->transform().set_localPosition({0, 0, 0});
    if (oldIdx < self->elements.size()) self->elements[oldIdx] = result;
}
