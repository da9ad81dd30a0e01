#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/GameManager.h"
#include "game/battle/UnitBase.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

namespace {

// The first level of seed 3 as the built-in player plays it on a fresh save, exactly what
// `pantheon --headless --autoplay --levels 1 --seed 3 --report R` writes. A fresh save starts in
// the level with the tutorial's steps; seed 3 wins that level, so the pin covers all six islands. These
// numbers change only when the game's rules, content or random draws change. (They changed when
// arrows, meteorites, delayed blows, waits, the hit squash and the end-of-fight test moved onto
// the fixed step, so that the time scale and the frame rate no longer decide a fight; and again
// when hit stops and slow motion came: a fight alone ends the same with them, but the built-in
// player taps by frames, as a player does in real time, so its taps land at other game times.) When one of
// them fails, make sure the change was meant, then copy the new values here and say in the commit why they
// changed.
constexpr uint64_t kSeed = 3;
constexpr uint64_t kStateHash = 15048004267439184418ull;
constexpr const char* kResult = "victory";
constexpr int kIslandsWon = 6;
constexpr int kCoins = 750;
constexpr float kGameSeconds = 123.300f;

// Floats a tilted critical text over every combatant every few frames, far more than a fight
// shows: how much text there is must not change the fight.
class TextHeckler : public engine::Component {
  public:
    int shown = 0;
    void Update() override {
        if (!GameManager::HasInstance() || ++frame_ % 5 != 0) return;
        for (UnitBase* u : engine().FindObjectsOfType<UnitBase>()) {
            TextOverlayManager::ShowOverlayText(&u->gameObject(), "7!", engine::Color::white(), 0.5f, 4, true,
                                                true);
            ++shown;
        }
    }

  private:
    int frame_ = 0;
};

AutoPlayLevel PlayFirstLevel(uint64_t seed, int* extraTexts = nullptr) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    engine::Engine engine(nullptr, seed);
    RegisterGameScenes(engine);
    TextHeckler* heckler = nullptr;
    if (extraTexts) {
        auto& go = engine.CreateGameObject("TextHeckler");
        engine.DontDestroyOnLoad(go);
        heckler = &go.AddComponent<TextHeckler>();
    }
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    if (!player.Play(1)) {
        ADD_FAILURE() << "the built-in player got stuck: " << player.DescribeScreens();
        return {};
    }
    if (heckler) *extraTexts = heckler->shown;
    return player.levels().front();
}

void ExpectPinned(const AutoPlayLevel& level, const char* run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(level.stateHash, kStateHash);
    EXPECT_EQ(level.result, kResult);
    EXPECT_EQ(level.islandsWon, kIslandsWon);
    EXPECT_EQ(level.coins, kCoins);
    EXPECT_NEAR(level.gameSeconds, kGameSeconds, 1e-3f);
}

// A second run in the same process must not see anything the first one left behind.
TEST(Determinism, OneLevelOfAFixedSeedEndsInThePinnedStateEveryTime) {
    const AutoPlayLevel first = PlayFirstLevel(kSeed);
    ExpectPinned(first, "first run");
    const AutoPlayLevel second = PlayFirstLevel(kSeed);
    ExpectPinned(second, "second run");
    EXPECT_EQ(first.stateHash, second.stateHash);
    EXPECT_EQ(first.gameSeconds, second.gameSeconds);
}

// Floating texts draw their sizes and tilts from the looks' own random stream, so showing many
// more of them leaves the fight exactly as it was.
TEST(Determinism, ManyMoreFloatingTextsLeaveThePinnedStateAsItWas) {
    int extra = 0;
    const AutoPlayLevel level = PlayFirstLevel(kSeed, &extra);
    EXPECT_GT(extra, 1000);
    ExpectPinned(level, "with extra texts");
}

// The pinned hash must come from the fight, not from something every run shares.
TEST(Determinism, AnotherSeedEndsInAnotherState) {
    EXPECT_NE(PlayFirstLevel(kSeed + 1).stateHash, kStateHash);
}

} // namespace
