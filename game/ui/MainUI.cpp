/*
 * Drives the main menu and its level cards from one saved value, the zero-based selected level.
 * Each time the menu is enabled it grows the strip, snaps to the selected card, marks every card
 * as completed, open or locked, and puts the chosen god on the start island. Snapping and the god
 * both need a second step one frame later, done by routines that hold a checked reference to the
 * menu. The start button follows the card the strip rests on, and pressing it hands over to the
 * in-game panel and the battle.
 */
#include "game/ui/MainUI.h"

#include "engine/core/Engine.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/foundation/EngineHelper.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/ScreenLinks.h"
#include "game/ui/SnapToIsland.h"

#include <span>

namespace {

int SelectedLevel() {
    return PlayerData::Levels::SelectedLevelIdx().value();
}

// Asks for the instance only when one is registered or an object of that type can be found, so
// callers get null for a missing singleton and must check for it.
template <class T> T* Quietly() {
    if (T::HasInstance()) return T::Instance();
    engine::Engine* e = engine::Engine::Current();
    return e && e->FindObjectOfType<T>() ? T::Instance() : nullptr;
}

// The first god of the player's side on an island.
God* PlayerGodOn(Island& island) {
    // Cleared references and other teams are skipped, but a dead god is still returned because
    // life is not checked.
    for (auto& ref : island.UnitsOnIsland)
        if (UnitBase* u = ref.get(); u && u->team == UnitBase::Team::Player)
            if (auto* g = u->GetComponent<God>()) return g;
    return nullptr;
}

} // namespace

// Compares the card's index with the selected one. With index 3 selected, cards 0 to 2 read
// "Completed!", card 3 is open with no progress text, and cards from 4 on are locked.
void MainLevelElement::Setup(int i) {
    myIndex = i;
    const int s = SelectedLevel();
    if (progress) progress->set_text(i < s ? "Completed!" : "");
    if (unlocked) unlocked->SetActive(i <= s);
    if (locked) locked->SetActive(i > s);
    // Takes down a bubble left from when the card was still locked; locked cards keep theirs until
    // its timer ends.
    if (lockedHint && i <= s) lockedHint->SetActive(false);
}

void MainLevelElement::Tapped() {
    if (myIndex <= SelectedLevel() || !lockedHint) return;
    // Card i opens when level i (counting from 1) is won.
    if (lockedHintText) lockedHintText->set_text("Win level " + std::to_string(myIndex) + " first");
    lockedHint->SetActive(true);
    // A second tap drops the earlier timer, which would otherwise hide the bubble before its full
    // 1.8 seconds are over.
    if (hideHint_.IsRunning()) StopRoutine(hideHint_);
    // The delayed call gets its own reference to the bubble and tests it, since the bubble may be
    // destroyed before the delay is over.
    engine::Ref<engine::GameObject> hint = lockedHint;
    hideHint_ = EngineHelper::RunAfterDelay(*this, kHintSeconds, [hint] {
        if (hint) hint->SetActive(false);
    });
}

// The strip has to grow before the snap, because the selected card may not exist until then, and
// before UpdateLevels, so that new cards get their index and look. At most one tutorial step is
// shown, with the armory's going first.
void MainUI::OnEnable() {
    UI_Panel::OnEnable();
    using Tutorials = PlayerData::Tutorials;
    if (Tutorials::ShouldArmoryOpen().value() && Tutorials::IsFirstWin().value())
        screen_links::ShowTutorialStep("OpenArmory");
    // The talent cards step comes once the armory's is done and the coins buy a first card.
    else if (Tutorials::ShouldCardsOpen().value() &&
             PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) >= BottomBarUI::kFirstPullCoins)
        screen_links::ShowTutorialStep("OpenTalentCards");
    if (auto* bar = engine().FindObjectOfType<CombatStatusBar>(true)) bar->Hide();
    if (pullCardObj) pullCardObj->SetActive(false);
    ExtendStrip();
    auto* snap = GetComponent<SnapToIsland>();
    // This snap places the strip at once; SnapNextFrame repeats it because cards added just now
    // may not have been laid out yet.
    if (snap) snap->SnapTo(SelectedLevel());
    UpdateLevels();
    StartRoutine(SnapNextFrame(engine::Ref<MainUI>(this)));
    PlaceMenuGod();
}

// Static and given its reference by value, so the routine can outlive the menu and find out after
// the wait whether it still exists.
engine::Routine MainUI::SnapNextFrame(engine::Ref<MainUI> self) {
    co_await engine::NextFrame{};
    if (!self) co_return;
    // The layout has settled by now.
    if (auto* snap = self->GetComponent<SnapToIsland>()) snap->SnapTo(SelectedLevel());
}

void MainUI::ExtendStrip() {
    const int s = SelectedLevel();
    // Index 0 asks for 11 cards. Index 1 asks for 12, which the next line makes 13, and index 4
    // asks for 15. The strip is never shortened: if it is already long enough, nothing happens.
    int target = std::max(s + 11, 11);
    if (target % 2 == 0) ++target;
    if (static_cast<int>(levels.size()) >= target) return;
    if (levels.size() < 10 || !levels[9] || !levelCardBlueprint.build) {
        engine::Log::Error("The level strip cannot grow: it needs ten cards and the tenth card's blueprint");
        return;
    }
    // The new cards go under the same parent as the tenth, so that card must stay in the strip's
    // content.
    engine::Transform* parent = levels[9]->transform().parent();
    while (static_cast<int>(levels.size()) < target) {
        const int n = static_cast<int>(levels.size()) + 1;
        engine::GameObject& go = engine().Instantiate(levelCardBlueprint, parent);
        auto* card = go.GetComponent<MainLevelElement>();
        if (!card) {
            engine::Log::Error("The level card blueprint makes no level card");
            return;
        }
        levels.emplace_back(card);
        // The draw leaves out the last sprite, so at least two are needed for it to have a choice.
        // With fewer, the card keeps the background its blueprint gave it.
        if (card->unlocked && bgSprite.size() >= 2)
            if (auto* bg = card->unlocked->transform().Find("bg"))
                if (auto* img = bg->gameObject().GetComponent<engine::Image>())
                    img->sprite = EngineHelper::GetRandom(std::span(bgSprite.data(), bgSprite.size() - 1));
        const std::string name = n < 11 ? "Zone " + std::to_string(n)
                                        : std::string(EngineHelper::GetRandom(std::span(kZoneNames)));
        if (card->title) card->title->set_text(std::to_string(n) + ". " + name);
        if (auto* t = go.transform().Find("Enemies")) t->gameObject().SetActive(false);
        if (auto* t = go.transform().Find("EnemiesAll")) t->gameObject().SetActive(true);
    }
}

void MainUI::UpdateLevels() {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]) levels[i]->Setup(static_cast<int>(i));
}

// Replaces the menu's god in two stages. A god from an earlier call is removed first; on the first
// call currentGod is empty and that part is skipped. Then the selected god is spawned on the start
// island, and AssignGod fills in currentGod a frame later.
void MainUI::PlaceMenuGod() {
    auto* gm = Quietly<GameManager>();
    auto* um = Quietly<UnitManager>();
    if (currentGod && gm && gm->currentIsland()) {
        Island& island = *gm->currentIsland();
        God* shown = island.islandGod ? island.islandGod.get() : PlayerGodOn(island);
        if (shown) {
            // The island's roster and the unit manager's active list let go of the god before its
            // object is destroyed, so neither is left holding it.
            island.RemoveFromRoster(currentGod.get());
            if (um) um->RemoveActive(currentGod.get());
            engine().Destroy(shown->gameObject());
        }
    }
    auto* data = Quietly<GameData>();
    const engine::Template* blueprint =
        data ? data->GetGodBlueprint(GameData::CurrentSelectedGod()) : nullptr;
    if (!blueprint || !gm || !gm->StartIsland || !um) return;
    um->SpawnGod(blueprint, gm->UnitsParent.get(), gm->StartIsland.get(), UnitBase::Team::Player,
                 engine::Color::white(), false);
    // The god is read back from the island's units, so SpawnGod must have listed it there by now;
    // otherwise islandGod becomes null.
    gm->StartIsland->islandGod = PlayerGodOn(*gm->StartIsland);
    // Only the latest placement may assign currentGod, so a pending one is stopped.
    if (_assignGodCo.IsRunning()) StopRoutine(_assignGodCo);
    _assignGodCo = StartRoutine(AssignGod(engine::Ref<MainUI>(this)));
}

// Looks on the current island rather than the start island, and writes null to currentGod when no
// player god stands there.
engine::Routine MainUI::AssignGod(engine::Ref<MainUI> self) {
    co_await engine::NextFrame{};
    if (!self) co_return;
    auto* gm = Quietly<GameManager>();
    God* god = gm && gm->currentIsland() ? PlayerGodOn(*gm->currentIsland()) : nullptr;
    self->currentGod = god;
    if (god) god->PlayMenuLand();
}

// The panels are swapped before the battle manager's Init runs, and the in-game music starts after
// it. The god's menu flag is cleared only once Init has returned.
void MainUI::ClickedStartLevel() {
    screen_links::PlaySound("ButtonClick_pop");
    CanvasController::CloseOverlay(CanvasController::Overlays::BottomBar);
    CanvasController::ClosePanel(CanvasController::Panels::Main);
    CanvasController::Open(CanvasController::Panels::Ingame);
    screen_links::StartLevel();
    screen_links::PlayMusic("InGameBG");
    if (currentGod) currentGod->IsMainMenuGod = false;
    screen_links::PlayHaptic(screen_links::Haptic::Selection);
}

// Opening the cards panel is handed to ClosePanel as a callback, so its timing is up to the
// closing of the menu.
void MainUI::ClickedTalentCards() {
    CanvasController::ClosePanel(CanvasController::Panels::Main,
                                 [] { CanvasController::Open(CanvasController::Panels::TalentCards); });
    screen_links::PlayHaptic(screen_links::Haptic::Selection);
}

void MainUI::OpenSettings() {
    CanvasController::Open(CanvasController::Popups::Settings);
    screen_links::PlayHaptic(screen_links::Haptic::Selection);
    screen_links::PlaySound("ButtonClick_pop");
}

void MainUI::AddGoldDebug() {
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 100);
}

// Compares the card's own myIndex, so UpdateLevels must have run for the button to be right. With
// index 3 selected, resting on card 2 disables the button and card 3 enables it. An index outside
// the strip, or an empty slot, disables it without a haptic.
void MainUI::OnSnapChanged(int snapIdx) {
    if (!startLevelBtn) return;
    if (snapIdx >= 0 && snapIdx < static_cast<int>(levels.size()) && levels[static_cast<size_t>(snapIdx)]) {
        startLevelBtn->interactable = levels[static_cast<size_t>(snapIdx)]->myIndex == SelectedLevel();
        screen_links::PlayHaptic(screen_links::Haptic::Selection);
    } else {
        startLevelBtn->interactable = false;
    }
}

void MainUI::UnlockGod(engine::SpritePtr godSprite, std::string godName) {
    // If another god is unlocked while the card is up, the old timer must not hide the new card
    // early.
    if (hidePullCardCo.IsRunning()) StopRoutine(hidePullCardCo);
    screen_links::PlaySound("UnlockGod");
    if (pullCardObj) pullCardObj->SetActive(true);
    if (godUnlockImg) godUnlockImg->sprite = std::move(godSprite);
    if (godUnlockName) godUnlockName->set_text(std::move(godName));
    float wait = 0;
    if (pullCardAnimator) {
        pullCardAnimator->Play("CardPull_Intro", 0.0f);
        auto clips = pullCardAnimator->animationClips();
        if (!clips.empty()) wait = clips.front().length;
    }
    // The card stays for the length of the animator's first clip. Without an animator, a clip or a
    // positive length, it stays for 0.75 seconds.
    if (wait <= 0) wait = 0.75f;
    hidePullCardCo = StartRoutine(HidePullCard(engine::Ref<MainUI>(this), wait));
}

engine::Routine MainUI::HidePullCard(engine::Ref<MainUI> self, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (!self) co_return;
    if (self->pullCardObj) self->pullCardObj->SetActive(false);
    self->hidePullCardCo = {};
}
