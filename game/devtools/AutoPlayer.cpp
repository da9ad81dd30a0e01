/*
 * Plays levels by tapping the game's own buttons through the EventSystem. Play steps the engine
 * one frame at a time and calls Tick, which follows the current fight for the log and, once enough
 * frames have passed since the last tap, lets TryTap look for the next button. Tapping start sets
 * the level's starting times and tapping claim adds its record, so the list of records also tells
 * Play when to stop. When no tap succeeds for kSoftlockSeconds, the run is marked as softlocked
 * for good and the visible screens are logged.
 */
#include "game/devtools/AutoPlayer.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/UnitBase.h"
#include "game/battle/UnitManager.h"
#include "game/cards/Card.h"
#include "game/cards/CardElement.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/GodCardsPopup.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/Enums.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Frames to leave after a tap: the press and release take two, the screens a few more to react.
constexpr int kFramesBetweenTaps = 6;
// Frames a player takes to look at a full offer before tapping a card (0.4 s).
constexpr int kLookFrames = 12;
// Frames an offer must stay the same size before the player takes what is there.
constexpr int kOfferSettleFrames = 30;

double WallNow() {
    using namespace std::chrono;
    // A steady clock never jumps backward, but its start is arbitrary, so only differences between
    // two readings mean something.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CanvasController* Screens() {
    return CanvasController::HasInstance() ? CanvasController::Instance() : nullptr;
}

GameManager* Flow() {
    return GameManager::HasInstance() ? GameManager::Instance() : nullptr;
}

engine::Button* ButtonIn(engine::GameObject& root, std::string_view name) {
    for (auto* b : root.GetComponentsInChildren<engine::Button>(false))
        if (b->gameObject().name() == name) return b;
    return nullptr;
}

const char* StatusName(Enums::GameStatus s) {
    switch (s) {
    case Enums::GameStatus::Idle:
        return "Idle";
    case Enums::GameStatus::Paused:
        return "Paused";
    case Enums::GameStatus::Transitioning:
        return "Transitioning";
    case Enums::GameStatus::Combat:
        return "Combat";
    }
    return "Unknown";
}

// "tanks/archers/healers+god" of one side of an island's roster, e.g. "3/2/1+god".
std::string ArmyOf(Island& island, bool player) {
    int counts[3] = {0, 0, 0};
    bool god = false;
    for (auto& ref : island.UnitsOnIsland) {
        UnitBase* u = ref.get();
        // Dead units are skipped, so the text shows who is alive at the moment of the call.
        if (!u || u->IsDead() || (u->team == UnitBase::Team::Player) != player) continue;
        if (u->AsGod())
            god = true;
        else if (const int c = static_cast<int>(u->unitClass); c >= 0 && c < 3)
            ++counts[c];
    }
    return std::to_string(counts[0]) + "/" + std::to_string(counts[1]) + "/" + std::to_string(counts[2]) +
           (god ? "+god" : "");
}

// Folds bytes into the hash in the FNV-1a manner, xor first and multiply second, so the order of
// the bytes matters as well as their values.
void Mix(uint64_t& h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

} // namespace

// Sums up the units' positions, health and states in one number, so two runs can be compared by
// it. Units are hashed in roster order and by the exact bits of their floats, so the slightest
// difference or another order is meant to show. With no units at all the starting value comes
// back.
uint64_t CombatStateHash(engine::Engine& engine) {
    uint64_t h = 14695981039346656037ull;
    auto* um = UnitManager::HasInstance() ? UnitManager::Instance() : nullptr;
    std::vector<UnitBase*> roster;
    if (um)
        for (auto& ref : um->ActiveUnits)
            if (ref) roster.push_back(ref.get());
    if (roster.empty()) roster = engine.FindObjectsOfType<UnitBase>(true);
    for (UnitBase* u : roster) {
        const auto p = u->transform().position();
        // An array of floats has no padding, so only the bytes of the values themselves enter the
        // hash.
        const float values[] = {p.x, p.y, u->_currentHealth};
        Mix(h, values, sizeof values);
        const int state = static_cast<int>(u->_state);
        Mix(h, &state, sizeof state);
    }
    return h;
}

AutoPlayer::AutoPlayer(engine::Engine& engine) : engine_(engine) {
    // The wait for a softlock is counted from here until the first tap.
    lastTapTime_ = Now();
    levelStartWall_ = WallNow();
}

float AutoPlayer::Now() const {
    return engine_.time().unscaledTime();
}

// The target covers all records this player has made, not just those of this call: after Play(2),
// Play(3) plays one more level. Once softlocked, further calls return false without stepping the
// engine.
bool AutoPlayer::Play(int levels) {
    while (static_cast<int>(levels_.size()) < levels && !softlocked_) {
        engine_.Step();
        Tick();
    }
    // Let the last claim's reload happen so the save holds the level's end.
    if (!softlocked_) engine_.RunFrames(3);
    return !softlocked_;
}

void AutoPlayer::Tick() {
    if (softlocked_) return;
    // This comes before the wait between taps, so the start and end of a fight are noticed on the
    // frame they show and not some frames later.
    TraceFight();
    // After a tap the next try comes on the sixth tick. A try that finds nothing leaves the
    // counter where it is, so from then on every tick tries again.
    if (++framesSinceTap_ < kFramesBetweenTaps) return;
    if (TryTap()) {
        // The frame number lets a maintainer take a screenshot of that moment (--frames).
        engine::Log::Info("Autoplay: " + lastTap_ + " at frame " +
                          std::to_string(engine_.time().frameCount()));
        ++tapCount_;
        lastTapTime_ = Now();
        framesSinceTap_ = 0;
        return;
    }
    if (Now() - lastTapTime_ >= kSoftlockSeconds) {
        softlocked_ = true;
        engine::Log::Error("Autoplay: nothing to tap for " +
                           std::to_string(static_cast<int>(kSoftlockSeconds)) + " s; " + DescribeScreens());
    }
}

// The order of the calls is their priority, and || stops at the first one that taps, so a call
// makes one tap at most. A claim is looked for even while the tutorial holds the player; the menu
// steps at the end also wait until ProgressBusy is false.
bool AutoPlayer::TryTap() {
    if (!Screens()) return false;
    // Nothing moves while the player looks for what to tap: one hit list serves every look.
    engine::EventSystem::HeldHitList hold(engine::EventSystem::Of(engine_));
    // Between levels the track counts first; then the armory, the talent cards and the next level.
    return TapClaim() ||
           (!TutorialHolds() &&
            (TapGodCard() || TapCard() || TapHandCard() || TapGoButton() ||
             (!ProgressBusy() && (TapTutorial() || TapArmory() || TapTalentCards() || TapStart()))));
}

bool AutoPlayer::TapClaim() {
    auto* c = Screens();
    for (bool victory : {true, false}) {
        const auto name = CanvasController::NameOf(victory ? CanvasController::Popups::Victory
                                                           : CanvasController::Popups::GameOver);
        auto* popup = CanvasController::Find(c->popups, name);
        if (!popup || !popup->activeInHierarchy()) continue;
        auto* claim = ButtonIn(*popup, "ClaimButton");
        auto& events = engine::EventSystem::Of(engine_);
        if (!claim || !events.CanTap(*claim)) return false;
        // A player taps the button once it has popped in, not while it is still a dot.
        if (claim->transform().localScale().x < 0.99f) return false;
        // The popup can still be showing after its button was tapped; this flag, cleared by
        // TapStart, keeps the level from being recorded twice.
        if (claimed_) return false;
        // The record is taken before the tap, so it holds the coins and crowns as they stand
        // before the button does its work.
        RecordLevel(victory);
        claimed_ = true;
        lastTap_ = victory ? "claim victory" : "claim defeat";
        return events.TapButton(*claim);
    }
    return false;
}

// Works in two states. Outside a fight it waits for combat that is neither paused nor decided and
// notes the time, the islands won and both armies. Inside one it waits for the win count to rise
// or the level to be lost, then logs the fight and goes back to waiting.
void AutoPlayer::TraceFight() {
    GameManager* gm = Flow();
    Island* island = gm ? gm->currentIsland() : nullptr;
    if (!inFight_) {
        if (!gm || !island || gm->CurrentStatus != Enums::GameStatus::Combat || gm->isPause ||
            gm->hasLostGame || gm->hasWonGame)
            return;
        inFight_ = true;
        fightStart_ = engine_.time().time();
        fightIslandsWon_ = gm->defeatedIslands;
        fightArmies_ = ArmyOf(*island, true) + " against " + ArmyOf(*island, false);
        // A negative value means that the player's army is still forming.
        formedAfter_ = -1;
        return;
    }
    // Set once, on the first later frame with no player unit in the Forming state. A fight that
    // starts at 10.0 s and has its last unit formed by 11.5 s gives 1.5.
    if (formedAfter_ < 0 && island &&
        std::none_of(island->UnitsOnIsland.begin(), island->UnitsOnIsland.end(), [](auto& ref) {
            return ref && ref->team == UnitBase::Team::Player && ref->_state == Enums::UnitState::Forming;
        }))
        formedAfter_ = engine_.time().time() - fightStart_;
    // A win shows as a count above the one noted at the start. If the GameManager is gone, the
    // fight counts as lost, so the trace does not stay open into the next level.
    const bool won = gm && gm->defeatedIslands > fightIslandsWon_;
    const bool lost = !gm || gm->hasLostGame;
    if (!won && !lost) return;
    inFight_ = false;
    char seconds[64];
    // A fight that ended before the army had formed still holds -1, which is printed as 0.00.
    std::snprintf(seconds, sizeof seconds, "%.2f s (formed in %.2f s)", engine_.time().time() - fightStart_,
                  std::max(formedAfter_, 0.0f));
    // The islands won before the fight give its number: after two wins this is island 3. The level
    // index also starts at zero.
    engine::Log::Info("Autoplay: fight on island " + std::to_string(fightIslandsWon_ + 1) + " of level " +
                      std::to_string(levelIndex_ + 1) + ", " + fightArmies_ + ": " + (won ? "won" : "lost") +
                      " after " + seconds);
}

void AutoPlayer::RecordLevel(bool victory) {
    AutoPlayLevel r;
    GameManager* gm = Flow();
    r.level = levelIndex_ + 1;
    r.result = victory ? "victory" : "defeat";
    r.islandsWon = gm ? gm->defeatedIslands : 0;
    r.coins = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
    r.crownAmount = GameData::CrownAmount();
    r.pendingCrowns = GameData::PendingCrownsToGrant();
    r.selectedGod = static_cast<int>(GameData::CurrentSelectedGod());
    r.unlockedGods = UnlockedGods();
    r.gameSeconds = Now() - levelStartTime_;
    r.wallSeconds = WallNow() - levelStartWall_;
    r.stateHash = CombatStateHash(engine_);
    for (const auto& card : PlayerData::TalentCards::unlockedTalentCards().value())
        r.talentCards.emplace_back(card.talentCardId, card.level);
    levels_.push_back(r);
}

bool AutoPlayer::TapCard() {
    auto* popup = CanvasController::GetPopup<UnitSpawnPopup>();
    // With the offer closed both counters start over, so the next offer gets its full waiting
    // time.
    if (!popup || !popup->gameObject().activeInHierarchy()) {
        offerCardsSeen_ = 0;
        offerStillFrames_ = 0;
        return false;
    }
    std::vector<Card*> cards;
    for (auto& ref : popup->cards)
        if (ref) cards.push_back(ref.get());
    if (cards.empty()) return false;
    // A card added or removed restarts the count, so the waits below measure how long the offer
    // has kept its size.
    if (cards.size() != offerCardsSeen_) {
        offerCardsSeen_ = cards.size();
        offerStillFrames_ = 0;
    }
    // This counts calls, not engine frames: the ticks skipped after a tap do not add to it.
    ++offerStillFrames_;
    const int recommended = popup->recommendedIndex();
    const bool full =
        popup->cardSpawnParent && static_cast<int>(cards.size()) >= popup->cardSpawnParent->childCount();
    // With three places, a full offer of three cards can be tapped on the 12th unchanged call, but
    // two cards only on the 30th. Without a cardSpawnParent an offer never counts as full and
    // waits the longer time.
    if (!full && offerStillFrames_ < kOfferSettleFrames) return false;
    // A full offer is read before a card is taken: the last card has just begun to appear.
    if (full && offerStillFrames_ < kLookFrames) return false;
    // Finds the first filled slot. The loop is sure to stop on one, since the list gathered above
    // was not empty.
    size_t slot = 0;
    while (slot < popup->cards.size() && !popup->cards[slot])
        ++slot;
    // The recommended card replaces the first one only if its index is in range and its slot is
    // filled; a negative index leaves the first card chosen.
    if (recommended >= 0 && static_cast<size_t>(recommended) < popup->cards.size() &&
        popup->cards[recommended])
        slot = static_cast<size_t>(recommended);
    if (!TapToPlay(*popup->cards[slot])) return false;
    lastTap_ = "card " + std::to_string(slot);
    return true;
}

bool AutoPlayer::TapGodCard() {
    auto* popup = CanvasController::GetPopup<GodCardsPopup>();
    if (!popup || !popup->gameObject().activeInHierarchy()) return false;
    CardElement* pick = nullptr;
    // The first offensive card wins and ends the search; without one, the first card that has data
    // is taken.
    for (auto& ref : popup->spawnedCards) {
        if (!ref || !ref->myGodCardData) continue;
        if (ref->myGodCardData->myGodCardAgressionType == Enums::GodCardAgressionType::Offensive) {
            pick = ref.get();
            break;
        }
        if (!pick) pick = ref.get();
    }
    if (!pick) return false;
    // A player sees both cards before choosing: wait until every slot holds its card.
    const int slots = popup->cardSpawnParent ? popup->cardSpawnParent->childCount() : 0;
    const size_t shown = popup->spawnedCards.size();
    if (shown != godCardsSeen_) {
        godCardsSeen_ = shown;
        godCardsStillFrames_ = 0;
    }
    ++godCardsStillFrames_;
    // Two cards are enough even when there are more slots, and a single slot needs just one. With
    // no cardSpawnParent the minimum is zero, and only the looking time holds the tap back.
    if (static_cast<int>(shown) < std::min(2, slots) || godCardsStillFrames_ < kLookFrames) return false;
    // The popup may stay open after a choice; the card already tapped is not tapped a second time.
    if (pick == tappedGodCard_.get()) return false;
    auto* button = pick->GetComponent<engine::Button>();
    auto& events = engine::EventSystem::Of(engine_);
    if (!button || !events.CanTap(*button) || !events.TapButton(*button)) return false;
    tappedGodCard_ = pick;
    const bool offensive =
        pick->myGodCardData->myGodCardAgressionType == Enums::GodCardAgressionType::Offensive;
    lastTap_ = offensive ? "god card offensive" : "god card defensive";
    return true;
}

bool AutoPlayer::TapHandCard() {
    GameManager* gm = Flow();
    auto* hand = CardHandOverlay::Find();
    if (!gm || !hand || !gm->IsChoosingIsland()) return false;
    for (size_t i = 0; i < hand->myCards.size(); ++i) {
        Card* card = hand->myCards[i].get();
        // A card that cannot be tapped now, or was already played, does not block the ones after
        // it.
        if (!card || !TapToPlay(*card)) continue;
        lastTap_ = "hand card " + std::to_string(i);
        return true;
    }
    return false;
}

bool AutoPlayer::IsPlayed(const Card* card) {
    // Refs that have become empty are dropped first, so the list does not grow over a long run.
    std::erase_if(playedCards_, [](const engine::Ref<Card>& c) { return !c; });
    return std::any_of(playedCards_.begin(), playedCards_.end(), [card](auto& c) { return c.get() == card; });
}

bool AutoPlayer::TapToPlay(Card& card) {
    if (IsPlayed(&card)) return false;
    auto* button = card.GetComponent<engine::Button>();
    auto& events = engine::EventSystem::Of(engine_);
    // A card kept for later goes to the hand at once; only one that takes effect is waited for.
    const bool takesEffect = card.InstantUse;
    if (!button || !events.CanTap(*button) || !events.TapButton(*button)) return false;
    // Remembered only after the tap went through, so a refused tap is tried again. TapGoButton
    // holds the army back while such a card is still in the hand.
    if (takesEffect) playedCards_.emplace_back(&card);
    return true;
}

bool AutoPlayer::TapGoButton() {
    // A hand card just played takes effect first, so its soldiers travel with the army.
    if (auto* hand = CardHandOverlay::Find())
        for (auto& card : hand->myCards)
            if (card && IsPlayed(card.get())) return false;
    auto* c = Screens();
    auto* row = c ? c->transform().Find(std::string("Panels/") + kIslandButtonsName) : nullptr;
    if (!row || !row->gameObject().activeInHierarchy()) return false;
    auto& events = engine::EventSystem::Of(engine_);
    // The island whose info bar shows the higher chance; the left one on a tie or without bars.
    std::vector<const char*> order{kGoLeftButtonName, kGoRightButtonName};
    if (GameManager* gm = Flow(); gm && gm->currentIsland()) {
        auto& next = gm->currentIsland()->ConnectedIslands;
        auto chance = [&](size_t i) {
            GodInfoBar* bar = i < next.size() && next[i] ? GodInfoBar::Of(*next[i]) : nullptr;
            // A missing island or bar counts as -1, so a side with a bar showing 0 or more beats a
            // side without one.
            return bar ? bar->FinalWinChance() : -1;
        };
        // Chances of 40 on the left and 55 on the right put the right button first; 40 and 40 keep
        // the left one first.
        if (chance(1) > chance(0)) std::swap(order[0], order[1]);
    }
    // The order is a preference only: if the better side's button cannot be tapped, the other one
    // is.
    for (const char* name : order) {
        auto* t = row->Find(name);
        auto* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
        if (b && events.CanTap(*b) && events.TapButton(*b)) {
            lastTap_ = name == kGoLeftButtonName ? "go left" : "go right";
            return true;
        }
    }
    return false;
}

bool AutoPlayer::TapStart() {
    auto* menu = CanvasController::GetPanel<MainUI>();
    if (!menu || !menu->gameObject().activeInHierarchy() || !menu->startLevelBtn) return false;
    auto& events = engine::EventSystem::Of(engine_);
    if (!events.CanTap(*menu->startLevelBtn)) return false;
    if (!events.TapButton(*menu->startLevelBtn)) return false;
    lastTap_ = "start";
    // From here on the next level's record is prepared: RecordLevel uses this index and measures
    // from the times below, and clearing claimed_ allows the next claim.
    levelIndex_ = PlayerData::Levels::SelectedLevelIdx().value();
    talentCardsVisited_ = false;
    levelStartTime_ = Now();
    levelStartWall_ = WallNow();
    claimed_ = false;
    return true;
}

// Builds the text for the softlock error. Of several active panels or popups only the last in the
// list is named, while active overlays are all listed, separated by commas.
std::string AutoPlayer::DescribeScreens() const {
    std::string panel = "none", popup = "none", overlays;
    if (auto* c = Screens()) {
        for (auto& go : c->panels)
            if (go && go->activeInHierarchy()) panel = go->name();
        for (auto& go : c->popups)
            if (go && go->activeInHierarchy()) popup = go->name();
        for (auto& go : c->overlays)
            if (go && go->activeInHierarchy()) overlays += (overlays.empty() ? "" : ",") + go->name();
    }
    std::string status = "no level";
    if (GameManager* gm = Flow())
        status = std::string(StatusName(gm->CurrentStatus)) + (gm->isPause ? " paused" : "") +
                 ", islands won " + std::to_string(gm->defeatedIslands);
    // Stays "none" without a RewardSequenceManager; otherwise it reads like "busy, 2 waiting",
    // which shows whether a reward step is still running.
    std::string queue = "none";
    if (RewardSequenceManager::HasInstance()) {
        auto* q = RewardSequenceManager::Instance();
        queue = std::string(q->isProcessing ? "busy" : "idle") + ", " +
                std::to_string(q->rewardQueue.size()) + " waiting";
    }
    return "panel: " + panel + ", popup: " + popup + ", overlays: " + (overlays.empty() ? "none" : overlays) +
           ", level status: " + status + ", step queue: " + queue;
}
