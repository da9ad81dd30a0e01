#pragma once
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/progression/TalentCardElement.h"
#include "game/progression/TalentCardRefs.h"
#include "game/ui/UI_Panel.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// The talent cards screen: every catalogue card in a scrolling grid (owned ones face up,
// highest rarity first, then the rest face down), the owned count, and the DRAW button that
// buys a pull. A pull plays on the overlay above the grid: the card flies in face down, grows,
// flips, bobs for 2 s with its stats (a tap or SKIP ends that), then takes its place in the
// grid or merges with the owned copy into a card one level up.
class TalentCardsUI : public UI_Panel {
  public:
    // The overlay and its parts.
    engine::Ref<engine::GameObject> talentCardsOverlay;
    engine::Ref<engine::Image> fade;
    // Where the zoomed card rests, and the layer the cards animate on.
    engine::Ref<engine::RectTransform> cardAnimLayer;
    // Where a pulled card appears.
    engine::Ref<engine::RectTransform> spawnCardPos;
    engine::Ref<engine::Text> stats;
    engine::Ref<engine::Button> skipButton;
    // The merge stage: the old card, the new card and the result sit on these pivots.
    engine::Ref<engine::GameObject> talentCardsMerge;
    engine::Ref<engine::RectTransform> cardAPivot, cardBPivot, cardResultPivot;

    engine::Ref<engine::ScrollRect> scrollRect;
    // One grid slot, made under the scroll view's content.
    engine::Template elementAreaTemplate;
    std::vector<engine::Ref<engine::RectTransform>> elementAreas;
    // One card.
    engine::Template elementTemplate;
    std::vector<engine::Ref<TalentCardElement>> elements;
    engine::Ref<engine::Button> pullCardButton;
    engine::Ref<engine::Text> pullCardButtontext;
    engine::Ref<engine::Text> cardsUnlockedText;
    // Says why DRAW cannot be tapped (too few coins, nothing left to pull).
    engine::Ref<engine::Text> pullHintText;

    int totalSkillsCount = 0;
    float fadeMaxAlpha = 0.8f;
    engine::Vector3 flippedCardScale{1, 1, 1};
    engine::Vector3 showCardScale{1.05f, 1.05f, 1.05f};
    engine::Vector3 zoomedCardScale{1.5f, 1.5f, 1.5f};

    void OnEnable() override;
    void OnDisable() override;
    // Plays the pull's steps, on real time so a frozen game does not hold them.
    void Update() override;

    // Rebuilds the grid from the saved cards.
    void Setup();
    // Bound to DRAW: pays, pulls, records the card and plays the pull.
    void PullNewCard();
    // What a tap on a card does: ends a stats display in progress.
    void ShowStats(TalentCardElement& elem);
    // Ends the stats display in progress; false when there is none.
    bool SkipStats();
    void UpdatePullCardButton();
    void SetCardCountText();
    void SetFadeAlpha(float alpha);
    // Grows the slots and cards to `count` each.
    void CreateElements(int count);
    // The saved cards in grid order: rarity from Epic down, then id.
    static std::vector<TalentCard> GetUnlockedTalentCards();
    // Whether a pull can be bought now (the bottom bar's marker).
    static bool CanUpgrade();

    // A pull is playing.
    bool isPulling() const { return pulling_; }
    // The 2 s stats display of a pull is running.
    bool isShowingStats() const { return showingStats_; }

  private:
    // One timed step of a pull: `update` gets the fraction of `seconds` gone, from 0 to 1.
    struct Phase {
        float seconds = 0;
        std::function<void()> start;
        std::function<void(float)> update;
        std::function<void()> end;
    };
    // What the steps of the pull in progress share.
    struct PullState {
        engine::Ref<TalentCardElement> card, old, result, pushedOut;
        std::string id;
        int level = 0;
        size_t slot = 0;
        engine::Vector3 from, to, aPos, bPos, oldFrom, bob;
        engine::Quaternion turn, oldTurn;
        std::vector<std::pair<engine::Ref<TalentCardElement>, engine::Vector3>> shifts;
        float scrollFrom = 0, scrollTo = 0;
    };

    TalentCardElement& NewCard(engine::Transform* parent);
    void ClearAnimationCards();
    void Then(Phase phase) { phases_.push_back(std::move(phase)); }
    void StopPull();
    void QueueFlyIn(bool merge);
    void QueueInsert();
    void QueueMerge();
    void QueueStats(engine::Ref<TalentCardElement> card, std::function<void()> end);
    void QueueScroll(size_t cardIdx);
    void QueueFinish();

    bool pulling_ = false;
    bool showingStats_ = false;
    std::deque<Phase> phases_;
    bool phaseStarted_ = false;
    float phaseElapsed_ = 0;
    PullState pull_;
    // Cards made for a pull; a pull cut short by closing the screen leaves them to be cleared.
    std::vector<engine::Ref<TalentCardElement>> animCards_;
};
