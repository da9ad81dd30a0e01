// The staged pull of the talent cards screen: fly in, flip, show the stats, then insert the
// card into the grid or merge it with the owned copy. Each step is a timed phase the panel
// plays in its update; a step that depends on the grid works out its numbers when it starts.
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SoundManager.h"
#include "game/progression/TalentCardsUI.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using engine::Ease;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Lengths of the phases handed to Then. A phase holds its seconds, a start step, an update that
// gets the fraction t of the phase played so far, and an end step; null stands for a step that is
// not needed.
constexpr float kFlyInSeconds = 1.85f;
constexpr float kFadeSeconds = 0.35f;
constexpr float kFlipSeconds = 0.25f;
constexpr float kStatsSeconds = 2;
constexpr float kPlaceSeconds = 0.35f;
constexpr float kMergeMoveSeconds = 0.15f;
constexpr float kMergeSeconds = 0.6f;
constexpr float kResultPopSeconds = 0.25f;
constexpr float kResultPlaceSeconds = 0.25f;
constexpr float kScrollSeconds = 0.5f;

// Does not clamp t, which the back eases rely on: they leave the range 0 to 1 for a moment, and
// the result goes past its end points with them.
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// Moves a card in world space while its scale and turn change locally, all by the same t. The turn
// always ends at the default rotation, so a tilt left over from the stats phase is gone on
// arrival.
void Place(TalentCardElement* card, Vector3 from, Vector3 to, Vector3 scaleFrom, Vector3 scaleTo,
           Quaternion turnFrom, float t) {
    if (!card) return;
    card->transform().set_position(Lerp(from, to, t));
    card->transform().set_localScale(Lerp(scaleFrom, scaleTo, t));
    card->transform().set_localRotation(Quaternion::Slerp(turnFrom, Quaternion{}, t));
}

} // namespace

// Expects pull_.id to be set. `merge` matters only at the end of the flip, where it picks the
// branch that is queued next.
void TalentCardsUI::QueueFlyIn(bool merge) {
    TalentCardElement& made = NewCard(&cardAnimLayer->transform());
    pull_.card = made;
    animCards_.push_back(pull_.card);
    pull_.from = spawnCardPos->transform().position();
    pull_.to = cardAnimLayer->transform().position();
    made.transform().set_position(pull_.from);
    made.transform().set_localScale({1, 1, 1});
    // The flying card is set up at level 0 even when it will be merged; the merge result is the
    // card that shows pull_.level.
    made.Setup({pull_.id, 0});
    made.SetCardFlipped();
    made.HideGlow(true);
    // The dimming comes up while the card flies in and grows.
    Then({kFlyInSeconds, nullptr,
          [this](float t) {
              // Turns the fraction back into seconds, so the dimming has its own shorter time: it
              // is full after 0.35 of the 1.85 seconds, at t of about 0.19.
              SetFadeAlpha(std::min(1.0f, t * kFlyInSeconds / kFadeSeconds));
              const float eased = engine::Evaluate(Ease::OutCubic, t);
              if (auto* c = pull_.card.get()) {
                  c->transform().set_position(Lerp(pull_.from, pull_.to, eased));
                  c->transform().set_localScale(Lerp({1, 1, 1}, zoomedCardScale, eased));
              }
          },
          nullptr});
    Then({kFlipSeconds, nullptr,
          [this](float t) {
              if (pull_.card) pull_.card->SetFlipProgress(t);
          },
          [this, merge] {
              // The rest is queued only now, from the end step of the last queued phase, so that
              // it follows the flip and works on the grid as it is at this moment.
              SoundManager::PlaySound("CardPull");
              if (merge)
                  QueueMerge();
              else
                  QueueInsert();
          }});
}

// Shows the stats text for pull_.level while the card bobs, then runs `end`, which may be empty.
// The card is held as a reference that is tested before each use, as it may be gone by the time a
// step runs.
void TalentCardsUI::QueueStats(engine::Ref<TalentCardElement> card, std::function<void()> end) {
    Then({kStatsSeconds,
          [this, card] {
              showingStats_ = true;
              if (skipButton) skipButton->gameObject().SetActive(true);
              const TalentCardAsset* asset =
                  card && card->talentCard ? card->talentCard->talentCard() : nullptr;
              if (stats) {
                  stats->set_text(asset ? asset->GetStatsText(pull_.level) : "");
                  stats->gameObject().SetActive(true);
              }
              // The resting place is taken once at the start. Adding the bob to the current
              // position instead would pile it up from update to update.
              if (card) pull_.bob = card->transform().localPosition();
          },
          [this, card](float t) {
              if (!card) return;
              const Vector3 p = pull_.bob;
              // The shift by half pi makes the bob start at 0, so the card does not jump; it then
              // swings between 0 and 40 units. At t = 1 it is about 35, not 0, so the phases that
              // follow read the position and turn afresh when they start.
              const float bob = 20 * (std::sin(15 * t - std::numbers::pi_v<float> / 2) + 1);
              card->transform().set_localPosition({p.x, p.y + bob, p.z});
              card->transform().set_localRotation(Quaternion::Euler(0, 0, -std::sin(5 * t)));
          },
          [this, end = std::move(end)] {
              // The stats are put away before `end` runs, because `end` may queue new phases or
              // call Setup.
              if (skipButton) skipButton->gameObject().SetActive(false);
              if (stats) stats->gameObject().SetActive(false);
              showingStats_ = false;
              if (end) end();
          }});
}

// Brings the slot into view before a card flies to it. The distance is measured from the first
// slot, so the layout's own offset drops out.
void TalentCardsUI::QueueScroll(size_t cardIdx) {
    Then({kScrollSeconds,
          [this, cardIdx] {
              auto* content = scrollRect ? scrollRect->content.get() : nullptr;
              if (!content || cardIdx >= elementAreas.size()) return;
              // Scrolling still under way would otherwise work against the positions set by this
              // phase.
              scrollRect->StopMovement();
              const float offset = elementAreas[cardIdx]->transform().localPosition().y -
                                   elementAreas[0]->transform().localPosition().y;
              // Kept inside the content, so the last rows do not pull the grid past its end.
              const auto& view = static_cast<const engine::RectTransform&>(scrollRect->transform());
              // Lower rows have a smaller y, hence the minus sign below. A slot 600 under the
              // first gives 600; with content 1500 high in a view of 1000 the limit is 500, so it
              // scrolls to 500. Content shorter than the view gives a limit of 0.
              const float maxScroll = std::max(0.0f, content->rect().height - view.rect().height);
              pull_.scrollFrom = content->anchoredPosition().y;
              pull_.scrollTo = std::clamp(-offset, 0.0f, maxScroll);
              // Already there: the step ends at its next update.
              if (std::fabs(pull_.scrollFrom - pull_.scrollTo) <= 0.1f) phaseElapsed_ = kScrollSeconds;
          },
          [this](float t) {
              if (scrollRect && scrollRect->content)
                  scrollRect->content->set_anchoredPosition(
                      {0, pull_.scrollFrom +
                              (pull_.scrollTo - pull_.scrollFrom) * engine::Evaluate(Ease::InOutSine, t)});
          },
          nullptr});
}

// A phase of no length, so the clean-up waits its turn behind the phases queued before it.
// pulling_ is cleared first, so the texts and the button are refreshed with the pull over.
void TalentCardsUI::QueueFinish() {
    Then({0, nullptr, nullptr, [this] {
              pulling_ = false;
              SetCardCountText();
              UpdatePullCardButton();
          }});
}

// Expects the pulled card to be recorded already, because its slot is looked up among the unlocked
// cards.
void TalentCardsUI::QueueInsert() {
    if (pull_.card) pull_.card->ShowGlow();
    Haptics::Play(HapticPreset::MediumImpact);
    QueueStats(pull_.card, [this] {
        auto* card = pull_.card.get();
        // With the card gone there is nothing left to place, so the panel is handed to Setup and
        // no further phase is queued from here.
        if (!card) return Setup();
        card->HideGlow();
        if (card->newTag) card->newTag->SetActive(true);
        const auto owned = GetUnlockedTalentCards();
        const auto found = std::find_if(owned.begin(), owned.end(),
                                        [&](const TalentCard& t) { return t.talentCardId == pull_.id; });
        // The place among the unlocked cards is the place in the grid. The cap keeps the insert
        // below valid: a card that is not found gives the count of owned cards, which could lie
        // past the end of `elements`.
        pull_.slot = std::min(static_cast<size_t>(found - owned.begin()), elements.size());
        // From here until the placing phase ends, `elements` can be one longer than
        // `elementAreas`; the loop below finds the surplus card by that.
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(pull_.slot), pull_.card);
        QueueScroll(pull_.slot);
        // The new card drops into its slot while every card after it moves one slot on; the
        // face-down card pushed past the last slot shrinks away.
        Then({kPlaceSeconds,
              [this] {
                  if (!pull_.card || pull_.slot >= elementAreas.size()) return;
                  pull_.card->ShowDropShadow();
                  // Read when the phase starts and not when it is queued, since the scroll before
                  // it moves the slots and the bob has moved the card.
                  pull_.from = pull_.card->transform().position();
                  pull_.to = elementAreas[pull_.slot]->transform().position();
                  pull_.turn = pull_.card->transform().localRotation();
                  for (size_t i = pull_.slot + 1; i < elements.size(); ++i) {
                      auto& other = elements[i];
                      if (!other) continue;
                      if (i < elementAreas.size()) {
                          // The new parent is set with the world position kept, so nothing jumps;
                          // the local position is then the distance still to go, and the update
                          // takes it to 0. With 3 slots and a card inserted at 1, the old card 1
                          // moves to slot 2 and the old card 2 is pushed out.
                          other->transform().SetParent(&elementAreas[i]->transform(), true);
                          pull_.shifts.emplace_back(other, other->transform().localPosition());
                      } else {
                          pull_.pushedOut = other;
                      }
                  }
              },
              [this](float t) {
                  SetFadeAlpha(1 - t);
                  const float eased = engine::Evaluate(Ease::OutQuad, t);
                  Place(pull_.card.get(), pull_.from, pull_.to, zoomedCardScale, showCardScale, pull_.turn,
                        eased);
                  for (auto& [other, start] : pull_.shifts)
                      if (other) other->transform().set_localPosition(Lerp(start, {0, 0, 0}, eased));
                  if (pull_.pushedOut)
                      pull_.pushedOut->transform().set_localScale(Lerp(flippedCardScale, {0, 0, 0}, t));
              },
              [this] {
                  if (pull_.card && pull_.slot < elementAreas.size()) {
                      // The card now belongs to its slot and scrolls with the grid; until here it
                      // hung in the animation layer.
                      pull_.card->transform().SetParent(&elementAreas[pull_.slot]->transform(), false);
                      pull_.card->transform().set_localPosition({0, 0, 0});
                  }
                  if (auto* out = pull_.pushedOut.get()) {
                      // Taken out of `elements` before it is destroyed, which brings the list back
                      // to its former length.
                      std::erase_if(elements, [&](auto& e) { return e.get() == out; });
                      engine().Destroy(out->gameObject());
                  }
              }});
        QueueFinish();
    });
}

void TalentCardsUI::QueueMerge() {
    // Empty entries and elements without a card are passed over. When the grid does not show the
    // owned copy, the pull is played as an insert.
    auto oldIt = std::find_if(elements.begin(), elements.end(), [&](auto& e) {
        return e && e->talentCard && e->talentCard->talentCardId == pull_.id;
    });
    if (oldIt == elements.end()) return QueueInsert();
    pull_.old = *oldIt;
    pull_.slot = static_cast<size_t>(oldIt - elements.begin());
    if (talentCardsMerge) talentCardsMerge->SetActive(true);
    // Queued before the cards move, so the owned card is in view and its world position is settled
    // when the next phase reads it.
    QueueScroll(pull_.slot);
    // The owned card rises out of the grid to the left pivot, the pulled one to the right.
    Then({kMergeMoveSeconds,
          [this] {
              if (!pull_.old || !pull_.card) return Setup();
              // Leaves the grid with its world position kept, so it can rise to the pivot without
              // a jump.
              pull_.old->transform().SetParent(&cardAnimLayer->transform(), true);
              animCards_.push_back(pull_.old);
              TalentCardElement& made = NewCard(&cardResultPivot->transform());
              pull_.result = made;
              animCards_.push_back(pull_.result);
              made.transform().set_localPosition({0, 0, 0});
              // The result is prepared now but stays invisible at scale 0 until the pop phase.
              made.transform().set_localScale({0, 0, 0});
              made.SetCardShowing();
              made.HideDropShadow(true);
              made.HideGlow(true);
              made.Setup({pull_.id, pull_.level});
              pull_.oldFrom = pull_.old->transform().position();
              pull_.from = pull_.card->transform().position();
              pull_.aPos = cardAPivot->transform().position();
              pull_.bPos = cardBPivot->transform().position();
              pull_.oldTurn = pull_.old->transform().localRotation();
              pull_.turn = pull_.card->transform().localRotation();
          },
          [this](float t) {
              // The owned card grows from grid size to the zoomed size, while the pulled one is
              // already zoomed and only moves. Both turn upright on the way.
              Place(pull_.old.get(), pull_.oldFrom, pull_.aPos, showCardScale, zoomedCardScale, pull_.oldTurn,
                    t);
              Place(pull_.card.get(), pull_.from, pull_.bPos, zoomedCardScale, zoomedCardScale, pull_.turn,
                    t);
          },
          [this] {
              if (pull_.old) pull_.old->transform().SetParent(&cardAPivot->transform(), true);
              if (pull_.card) pull_.card->transform().SetParent(&cardBPivot->transform(), true);
          }});
    // The merge: both cards slide together and shrink into the result, which pops out.
    Then({kMergeSeconds, nullptr,
          [this](float t) {
              const Vector3 centre = cardResultPivot->transform().position();
              // InBack dips below 0 at first, so the two cards draw apart a little before they
              // rush together. The scale follows plain t and shrinks evenly to 60 percent.
              const float eased = engine::Evaluate(Ease::InBack, t);
              const Vector3 s = Lerp(zoomedCardScale, zoomedCardScale * 0.6f, t);
              for (auto [card, from] :
                   {std::pair{pull_.old.get(), pull_.aPos}, std::pair{pull_.card.get(), pull_.bPos}})
                  if (card) {
                      card->transform().set_position(Lerp(from, centre, eased));
                      card->transform().set_localScale(s);
                  }
          },
          [this] {
              // Only hidden here; both cards are destroyed once the stats of the result have been
              // shown.
              if (pull_.old) pull_.old->gameObject().SetActive(false);
              if (pull_.card) pull_.card->gameObject().SetActive(false);
              if (pull_.result) pull_.result->transform().SetParent(&cardAnimLayer->transform(), true);
          }});
    Then({kResultPopSeconds, nullptr,
          [this](float t) {
              // OutBack rises above 1 and settles there, so the result briefly grows past the
              // zoomed size.
              if (pull_.result)
                  pull_.result->transform().set_localScale(zoomedCardScale *
                                                           engine::Evaluate(Ease::OutBack, t));
          },
          [this] {
              if (pull_.result) pull_.result->ShowGlow();
              Haptics::Play(HapticPreset::MediumImpact);
              QueueStats(pull_.result, [this] {
                  auto* result = pull_.result.get();
                  if (!result) return Setup();
                  result->HideGlow();
                  if (pull_.old) engine().Destroy(pull_.old->gameObject());
                  if (pull_.card) engine().Destroy(pull_.card->gameObject());
                  if (talentCardsMerge) talentCardsMerge->SetActive(false);
                  result->ShowDropShadow();
                  // Tested once here, which lets the steps below use elementAreas[pull_.slot]
                  // directly. No other card has to move, since the result takes the place of the
                  // owned copy.
                  if (pull_.slot >= elementAreas.size()) return Setup();
                  Then({kResultPlaceSeconds,
                        [this] {
                            pull_.from = pull_.result->transform().position();
                            pull_.to = elementAreas[pull_.slot]->transform().position();
                            pull_.turn = pull_.result->transform().localRotation();
                        },
                        [this](float t) {
                            SetFadeAlpha(1 - t);
                            Place(pull_.result.get(), pull_.from, pull_.to, zoomedCardScale, showCardScale,
                                  pull_.turn, engine::Evaluate(Ease::OutQuad, t));
                        },
                        [this] {
                            if (!pull_.result) return;
                            pull_.result->transform().SetParent(&elementAreas[pull_.slot]->transform(),
                                                                false);
                            pull_.result->transform().set_localPosition({0, 0, 0});
                            // Until this point `elements` still refers to the old copy at this
                            // slot, so the swap is what makes the merged card part of the grid.
                            if (pull_.slot < elements.size()) elements[pull_.slot] = pull_.result;
                        }});
                  // Queued after the placing phase, so the pull counts as running until the result
                  // has landed.
                  QueueFinish();
              });
          }});
}
