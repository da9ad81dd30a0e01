#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/RewardElement.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

int Coins() {
    return PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
}

bool VictoryOpen() {
    auto* c = CanvasController::Instance();
    auto* go =
        c ? CanvasController::Find(c->popups, CanvasController::NameOf(CanvasController::Popups::Victory))
          : nullptr;
    return go && go->activeInHierarchy();
}

struct Shown {
    RewardType kind;
    int amount;
    std::string text;
};

// One level of a seed played by the built-in player on a fresh save, watched frame by frame.
struct WatchedLevel {
    AutoPlayLevel level;
    std::vector<Shown> lastRow; // what the last island's info bar listed while the army fought there
    int coinsAtWin = -1, pendingAtWin = -1;
    int coinsBeforeVictory = -1, pendingBeforeVictory = -1; // the last frame before the victory
    float wonAt = 0, victoryAt = 0;
};

WatchedLevel Watch(uint64_t seed) {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::Engine engine(nullptr, seed);
    RegisterGameScenes(engine);
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    WatchedLevel w;
    for (int frame = 0; frame < 30 * 60 * 30 && player.levels().empty() && !player.softlocked(); ++frame) {
        engine.Step();
        player.Tick();
        GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        if (!gm) continue;
        Island* island = gm->currentIsland();
        if (w.lastRow.empty() && island && gm->defeatedIslands == gm->islandSpawnCount - 1 &&
            gm->CurrentStatus == Enums::GameStatus::Combat) {
            if (auto* bar = GodInfoBar::Of(*island))
                for (auto& ref : bar->myRewards)
                    if (RewardElement* r = ref.get())
                        w.lastRow.push_back({r->reward, static_cast<int>(r->myValue),
                                             r->rewardText ? r->rewardText->text() : std::string()});
        }
        if (gm->hasWonGame && w.coinsAtWin < 0) {
            w.coinsAtWin = Coins();
            w.pendingAtWin = GameData::PendingCrownsToGrant();
            w.wonAt = engine.time().time();
        }
        // The victory queues its own crowns as it opens.
        if (!VictoryOpen()) {
            w.coinsBeforeVictory = Coins();
            w.pendingBeforeVictory = GameData::PendingCrownsToGrant();
        } else if (w.victoryAt == 0) {
            w.victoryAt = engine.time().time();
        }
    }
    EXPECT_FALSE(player.softlocked()) << player.DescribeScreens();
    if (!player.levels().empty()) w.level = player.levels().front();
    return w;
}

// The built-in player wins a level; the row the last island's info bar showed while the army
// fought there is in the save before the victory opens, and the victory adds its crowns on top.
TEST(LastIsland, PaysTheRowItShowedBeforeTheVictoryOpens) {
    int seedsWithCoins = 0;
    for (uint64_t seed = 2; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        WatchedLevel w = Watch(seed);
        if (w.level.result != "victory") continue;
        ASSERT_FALSE(w.lastRow.empty()) << "the last island showed a reward row";
        ASSERT_GT(w.victoryAt, 0) << "the victory opened";
        int coins = 0, crowns = 0;
        for (const Shown& s : w.lastRow) {
            if (s.kind == RewardType::CoinsSmall || s.kind == RewardType::CoinsBig) coins += s.amount;
            if (s.kind == RewardType::Crown) crowns += s.amount;
            if (!IsCardReward(s.kind)) {
                EXPECT_EQ(s.text, "+" + std::to_string(s.amount));
            }
        }
        seedsWithCoins += coins > 0;
        EXPECT_EQ(w.coinsBeforeVictory, w.coinsAtWin + coins);
        EXPECT_EQ(w.pendingBeforeVictory, w.pendingAtWin + crowns);
        // A second after the win the first reward shows, each next one two seconds later.
        EXPECT_GT(w.victoryAt - w.wonAt, 1 + 2 * static_cast<float>(w.lastRow.size()));
        // The claim pays no coins of its own and keeps the victory's 10 crowns.
        EXPECT_EQ(w.level.coins, w.coinsBeforeVictory);
        EXPECT_EQ(w.level.pendingCrowns, w.pendingBeforeVictory + 10);
    }
    EXPECT_GE(seedsWithCoins, 1) << "a won level whose last island showed coins";
}

} // namespace
