#pragma once
#include "engine/core/Engine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Card;
class CardElement;

// One finished level as the built-in player saw it.
struct AutoPlayLevel {
    int level = 0;      // 1-based: the selected level index plus one
    std::string result; // "victory" or "defeat"
    int islandsWon = 0;
    int coins = 0;
    int crownAmount = 0;
    int pendingCrowns = 0;
    int selectedGod = 0;
    std::vector<int> unlockedGods; // GodType numbers, sorted
    float gameSeconds = 0;
    double wallSeconds = 0;
    uint64_t stateHash = 0;
    // Owned talent cards (id, level) in saved order.
    std::vector<std::pair<std::string, int>> talentCards;
};

// The built-in player: looks at the open screens each frame and taps what a player would,
// only through the event system's taps. It starts the selected level, takes a card from each
// offer (the recommended one, else the first), plays the cards kept in the hand before choosing
// the next island, picks the reachable island with the higher win chance (left on a tie or
// without info bars), takes the offensive god card and claims results.
class AutoPlayer {
  public:
    explicit AutoPlayer(engine::Engine& engine);

    // Looks and taps once; call after every frame.
    void Tick();
    // Runs frames until `levels` levels are claimed or the player is stuck; true when all done.
    bool Play(int levels);

    // Levels claimed so far.
    const std::vector<AutoPlayLevel>& levels() const { return levels_; }
    // Whether nothing was there to tap for the softlock limit of game time.
    bool softlocked() const { return softlocked_; }
    // What the last tap went to: "start", "card N" (offer slot), "hand card N", "god card
    // offensive|defensive", "go left|right" or "claim victory|defeat".
    const std::string& lastTap() const { return lastTap_; }
    // Taps made so far.
    int tapCount() const { return tapCount_; }
    // The open panel, popup and overlays and the level's status, for the softlock line.
    std::string DescribeScreens() const;

    // Game seconds without anything to tap before the player gives up.
    static constexpr float kSoftlockSeconds = 120;

  private:
    bool TryTap();
    bool TapClaim();
    bool TapCard();
    bool TapGodCard();
    bool TapGoButton();
    bool TapHandCard();
    bool TapStart();
    // Between levels: true while the menu's progression track counts crowns or shows an unlock.
    bool ProgressBusy();
    // The unlocked gods' GodType numbers as saved, sorted.
    static std::vector<int> UnlockedGods();
    // Between levels: picks a newly unlocked god in the armory (AutoPlayerArmory.cpp).
    bool TapArmory();
    // Between levels: opens the talent cards, draws while the coins allow (skipping each pull's
    // stats display) and goes back to the level panel.
    bool TapTalentCards();
    // The tutorial (AutoPlayerTutorial.cpp): true while a step is about to come up, and a tap
    // on the control a shown menu step highlights (or its skip button when that cannot be had).
    bool TutorialHolds();
    bool TapTutorial();
    int tutorialWaitFrames_ = 0;
    // Frames the step shown now has found nothing of it to tap.
    int tutorialStuckFrames_ = 0;
    void RecordLevel(bool victory);
    // Notes when a fight starts and ends, and logs one info line per fight for the balance lab.
    void TraceFight();
    float Now() const;

    engine::Engine& engine_;
    std::vector<AutoPlayLevel> levels_;
    float lastTapTime_ = 0;
    std::string lastTap_;
    int tapCount_ = 0;
    int framesSinceTap_ = 0;
    bool softlocked_ = false;
    float levelStartTime_ = 0;
    double levelStartWall_ = 0;
    bool claimed_ = false;
    // Frames the menu's track has been still, to give its unlock card time to come.
    int trackStillFrames_ = 0;
    bool trackCounted_ = false;
    int maskBeforeCount_ = 0;
    int levelIndex_ = 0;
    // The talent cards were visited since the last level started.
    bool talentCardsVisited_ = false;
    // Cards tapped to take effect: they take a moment and must not be tapped twice.
    std::vector<engine::Ref<Card>> playedCards_;
    // The god card tapped last, which takes a moment to be taken.
    engine::Ref<CardElement> tappedGodCard_;
    bool IsPlayed(const Card* card);
    bool TapToPlay(Card& card);
    // Offer cards seen and the frame count they were last seen at, to wait for a full offer.
    size_t offerCardsSeen_ = 0;
    int offerStillFrames_ = 0;
    // The same for the god card offer.
    size_t godCardsSeen_ = 0;
    int godCardsStillFrames_ = 0;
    // The fight being traced: when it began, the islands won before it and both armies then.
    bool inFight_ = false;
    float fightStart_ = 0;
    float formedAfter_ = -1; // seconds from arrival until the army stood in its rows; -1 until then
    int fightIslandsWon_ = 0;
    std::string fightArmies_;
    // The armory step: gods seen unlocked when it last went (bit n for GodType n), and the god it
    // is going for.
    int armoryPicked_ = 0;
    int armoryTarget_ = 0;
};

// A hash over every combatant's position, health and state in roster order (FNV-1a).
uint64_t CombatStateHash(engine::Engine& engine);
