/*
 * Keeps the talent card grid in step with the saved cards and plays a bought pull over it. Opening
 * the panel runs Setup, which rebuilds the grid and drops any pull in progress. PullNewCard pays,
 * saves the new level and then queues timed steps in phases_, which Update works through from the
 * front, one at a time. The flags pulling_ and showingStats_ tell the button and the tap handlers
 * what the queue is doing, and StopPull resets them with it.
 */
#include "game/progression/TalentCardsUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "game/data/PlayerData.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SoundManager.h"
#include "game/progression/TalentCards.h"

#include <algorithm>

namespace {

PlayerData::TalentCards::UnlockedUnlockedTalentCardData& Owned() {
    return PlayerData::TalentCards::unlockedTalentCards();
}

} // namespace

void TalentCardsUI::OnEnable() {
    UI_Panel::OnEnable();
    if (talentCardsOverlay) talentCardsOverlay->SetActive(true);
    if (skipButton) {
        skipButton->gameObject().SetActive(false);
        // OnEnable runs at every opening, so the listener is added only while there is none;
        // otherwise the listeners would pile up.
        if (skipButton->onClick.listenerCount() == 0) {
            engine::Ref<TalentCardsUI> self(*this);
            skipButton->onClick.AddListener([self] {
                if (self) self->SkipStats();
            });
        }
    }
    Setup();
    if (stats) stats->gameObject().SetActive(false);
}

void TalentCardsUI::OnDisable() {
    UI_Panel::OnDisable();
    if (talentCardsOverlay) talentCardsOverlay->SetActive(false);
    // The pull stops with the panel; the card was recorded when it was bought.
    StopPull();
}

// Drops the remaining steps without running their end calls. Cards made for the pull stay behind
// until Setup clears them.
void TalentCardsUI::StopPull() {
    phases_.clear();
    phaseStarted_ = false;
    pulling_ = false;
    showingStats_ = false;
}

// The frame that starts a step only calls start and update(0); time counts from the next frame.
// With 0.2 s frames, a 0.5 s step gets update at 0, 0.4, 0.8 and 1, then its end.
void TalentCardsUI::Update() {
    if (phases_.empty()) return;
    // Copies of the step's calls run, so a call that clears the steps (Setup) is safe.
    if (!phaseStarted_) {
        phaseStarted_ = true;
        phaseElapsed_ = 0;
        if (auto start = phases_.front().start) start();
        if (phases_.empty()) return;
        if (auto update = phases_.front().update) update(0);
        return;
    }
    phaseElapsed_ += engine().time().unscaledDeltaTime();
    const float seconds = phases_.front().seconds;
    // A step of zero length gives 1 at once, which also avoids dividing by zero.
    const float t = seconds > 0 ? std::min(1.0f, phaseElapsed_ / seconds) : 1;
    if (auto update = phases_.front().update) update(t);
    if (phases_.empty() || t < 1) return;
    // The step leaves the queue before its end runs, so end can add steps or clear the queue
    // without touching the one that has just finished.
    Phase done = std::move(phases_.front());
    phases_.pop_front();
    phaseStarted_ = false;
    if (done.end) done.end();
}

TalentCardElement& TalentCardsUI::NewCard(engine::Transform* parent) {
    auto& go = engine().Instantiate(elementTemplate, parent);
    auto* card = go.GetComponent<TalentCardElement>();
    if (!card) card = &go.AddComponent<TalentCardElement>();
    card->panel = *this;
    if (card->btn) {
        engine::Ref<TalentCardElement> ref(*card);
        card->btn->onClick.RemoveAllListeners();
        card->btn->onClick.AddListener([ref] {
            if (ref && ref->panel) ref->panel->ShowStats(*ref);
        });
    }
    return *card;
}

void TalentCardsUI::ClearAnimationCards() {
    // A pulled card that has taken its place in the grid is in elements too and must survive; only
    // cards outside the grid are destroyed.
    for (auto& ref : animCards_)
        if (ref &&
            std::none_of(elements.begin(), elements.end(), [&](auto& e) { return e.get() == ref.get(); }))
            engine().DestroyImmediate(ref->gameObject());
    animCards_.clear();
}

void TalentCardsUI::CreateElements(int count) {
    // Refs to destroyed objects go first, so the sizes below count live slots and cards. Slots are
    // only added, while surplus cards are destroyed from the back: 13 cards for a count of 12 lose
    // the last one.
    std::erase_if(elementAreas, [](auto& r) { return !r; });
    std::erase_if(elements, [](auto& r) { return !r; });
    engine::Transform* content =
        scrollRect && scrollRect->content ? &scrollRect->content->transform() : nullptr;
    while (static_cast<int>(elementAreas.size()) < count) {
        auto& slot = engine().Instantiate(elementAreaTemplate, content);
        elementAreas.emplace_back(static_cast<engine::RectTransform&>(slot.transform()));
    }
    while (static_cast<int>(elements.size()) < count)
        elements.emplace_back(NewCard(content));
    // A pull cut short can leave one card too many.
    while (static_cast<int>(elements.size()) > count) {
        engine().DestroyImmediate(elements.back()->gameObject());
        elements.pop_back();
    }
    if (content) engine::LayoutGroup::RebuildNow(content->gameObject());
}

void TalentCardsUI::Setup() {
    StopPull();
    ClearAnimationCards();
    totalSkillsCount = TalentCards::GetTotalTalentCardCount();
    const auto owned = GetUnlockedTalentCards();
    CreateElements(totalSkillsCount);
    // The owned list is sorted and index i picks both slot and card, so with 3 owned of 10, slots
    // 0 to 2 show faces and 3 to 9 lie face down.
    for (int i = 0; i < totalSkillsCount; ++i) {
        TalentCardElement& card = *elements[static_cast<size_t>(i)];
        card.transform().SetParent(&elementAreas[static_cast<size_t>(i)]->transform(), false);
        card.transform().set_localPosition({0, 0, 0});
        if (card.newTag) card.newTag->SetActive(false);
        if (static_cast<size_t>(i) < owned.size()) {
            card.SetCardShowing();
            card.HideGlow(true);
            card.Setup(owned[static_cast<size_t>(i)]);
            card.transform().set_localScale(showCardScale);
        } else {
            card.SetCardFlipped();
            card.HideGlow(true);
            // A reused card may still hold data from before, which the merge check in PullNewCard
            // would take for an owned copy.
            card.talentCard.reset();
            card.transform().set_localScale(flippedCardScale);
        }
    }
    SetFadeAlpha(0);
    if (talentCardsMerge) talentCardsMerge->SetActive(false);
    if (scrollRect) {
        scrollRect->StopMovement();
        if (scrollRect->content) scrollRect->content->set_anchoredPosition({0, 0});
    }
    UpdatePullCardButton();
    SetCardCountText();
}

void TalentCardsUI::UpdatePullCardButton() {
    const Cost price = TalentCards::GetPullCost();
    const bool affordable = price.CanAfford();
    const bool more = TalentCards::CanPullMoreCards();
    const int amount =
        price.currencyCost && !price.currencyCost->empty() ? price.currencyCost->front().amount : 0;
    if (pullCardButton) {
        pullCardButton->interactable = affordable && !pulling_;
        pullCardButton->gameObject().SetActive(more);
    }
    if (pullCardButtontext)
        pullCardButtontext->set_text("<sprite=9><color=#" + std::string(affordable ? "FFFFFF" : "FF0000") +
                                     ">" + std::to_string(amount) + "</color>\n DRAW");
    if (pullHintText)
        pullHintText->set_text(totalSkillsCount == 0 ? "No talent cards to draw"
                               : !more               ? "Every card is at its top level"
                               : affordable          ? ""
                                                     : "Not enough coins: win levels to earn more");
}

// Counts the faces in the grid instead of the saved cards, so a pulled card, though saved at once,
// adds to the number only when the grid shows it.
void TalentCardsUI::SetCardCountText() {
    int shown = 0;
    for (auto& card : elements)
        if (card && !card->isFlipped && card->talentCard) ++shown;
    if (cardsUnlockedText)
        cardsUnlockedText->set_text("Cards unlocked: " + std::to_string(shown) + "/" +
                                    std::to_string(totalSkillsCount));
}

// The argument is a fraction of fadeMaxAlpha: 0.5 with the default 0.8 gives 0.4. At 0.001 or less
// the object is switched off.
void TalentCardsUI::SetFadeAlpha(float alpha) {
    if (!fade) return;
    fade->color.a = fadeMaxAlpha * alpha;
    fade->gameObject().SetActive(alpha > 0.001f);
}

std::vector<TalentCard> TalentCardsUI::GetUnlockedTalentCards() {
    std::vector<TalentCard> cards;
    for (const auto& saved : Owned().value()) {
        TalentCard card{saved.talentCardId, saved.level};
        // A saved id the catalogue no longer has stays saved; it has no face to show.
        if (card.talentCard()) cards.push_back(std::move(card));
    }
    std::sort(cards.begin(), cards.end(), [](const TalentCard& a, const TalentCard& b) {
        const auto ra = a.talentCard()->rarity, rb = b.talentCard()->rarity;
        // Ids break ties, so the order is the same on each visit. Rarity is read without a check
        // because the loop above kept only cards with a catalogue entry.
        if (ra != rb) return ra > rb;
        return a.talentCardId < b.talentCardId;
    });
    return cards;
}

bool TalentCardsUI::CanUpgrade() {
    return TalentCards::GetPullCost().CanAfford() && TalentCards::CanPullMoreCards();
}

void TalentCardsUI::ShowStats(TalentCardElement&) {
    SkipStats();
}

// Moves the clock to the end instead of removing the step, so the next Update still calls
// update(1) and end, and the steps after it follow as usual.
bool TalentCardsUI::SkipStats() {
    if (!showingStats_ || phases_.empty()) return false;
    // The display's step ends at its next update.
    phaseElapsed_ = phases_.front().seconds;
    return true;
}

void TalentCardsUI::PullNewCard() {
    if (pulling_ || !TalentCards::CanPullMoreCards()) return;
    SoundManager::PlaySound("ButtonClick_pop");
    if (!TalentCards::GetPullCost().Purchase()) {
        UpdatePullCardButton();
        return;
    }
    const std::string id = TalentCards::PullNextCard();
    if (id.empty()) return;
    // A negative level counts as not owned yet: -1 would be saved as 0, while an owned card at 2
    // becomes 3.
    const int before = Owned().GetTalentCardLevel(id);
    // Recorded at once: the coins are spent, so the card must be kept even if the player
    // leaves the screen while it is still flying in.
    Owned().SetTalentCardId(id, before + 1);
    engine::Log::Info("TalentCards: pulled " + id + " to level " + std::to_string(before + 1));
    Haptics::Play(HapticPreset::LightImpact);
    // Set before the button update, which reads it to block a second tap.
    pulling_ = true;
    UpdatePullCardButton();
    // A merge needs both a saved level and a copy on show in the grid; a saved level alone is not
    // enough.
    const bool merge = before >= 0 && std::any_of(elements.begin(), elements.end(), [&](auto& e) {
                           return e && e->talentCard && e->talentCard->talentCardId == id;
                       });
    pull_ = PullState{};
    pull_.id = id;
    pull_.level = before + 1;
    QueueFlyIn(merge);
}
