/*
 * Checks the info bar shown over an enemy island: its win chance, title, made-up opponent and
 * reward row. The plain tests cover rounding, colour bands and the loading of syllables; the
 * fixture's tests build an enemy island beside the player's, put a god and soldiers on it, and
 * hide and show the bar to make it work its contents out afresh. Expected values come from running
 * WinChanceCalculator over the same world, so a test has to take them after its soldiers have been
 * spawned. Later tests install OddsOptions before showing the bar, which then starts with the
 * estimate and moves on to a figure fought out on worker threads.
 */
#include "game/cards/GodInfoBar.h"

#include "CardSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/SimulatedOdds.h"
#include "game/battle/WinChanceCalculator.h"
#include "game/cards/CardWorld.h"
#include "game/data/OddsSetting.h"
#include "game/data/PlayerData.h"
#include "game/scenes/SceneLevelScreens.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

using namespace cards_test;

namespace {

// Adds an enemy island with a real info bar to the card scene. The island starts without a god, so
// a test that needs one calls GiveEnemyGod before Show.
class GodInfoBarTest : public CardSceneTest {
  protected:
    void SetUp() override {
        CardSceneTest::SetUp();
        // The names are registered with the engine's resources and also kept here, so that tests
        // can compare what the bar drew with the lists it drew from.
        names_ = InfoBarNames::Register(engine_.resources(), DefaultContentDir());
        enemy_ = &BuildIsland(engine_, content_.island, {40, 0, 0});
        world_.island->ConnectedIslands = {enemy_};
        bar_ = &BuildGodInfoBar(engine_, *enemy_, *names_);
        // Islands hide their bar when they start; the tests show it afterwards, as the flow does.
        engine_.Step();
    }

    // Spawns the god and then links it to the island by hand through GetEnemyGod, since the island
    // was built without one. The ASSERT leaves only this helper when it fails; the calling test
    // goes on.
    void GiveEnemyGod(GodType type) {
        world_.unitManager->SpawnGod(UnitTemplates::God(engine_, type), nullptr, enemy_,
                                     UnitBase::Team::Enemy);
        enemy_->islandGod = enemy_->GetEnemyGod();
        ASSERT_TRUE(enemy_->islandGod);
        engine_.Step();
    }
    void SpawnEnemy(UnitClassType c, int n) {
        world_.unitManager->SpawnUnits(n, UnitTemplates::Soldier(engine_, c), nullptr, enemy_,
                                       UnitBase::Team::Enemy);
    }
    // Hiding first matters: the bar does its work on becoming active, so SetActive(true) on a bar
    // that is already showing would change nothing. Repeated calls therefore count as separate
    // showings.
    void Show() {
        bar_->gameObject().SetActive(false);
        bar_->gameObject().SetActive(true);
    }
    // The head-count estimate from the player's side, as a whole percentage. It is worked out from
    // the units standing at the moment of the call and never includes simulated fights, so values
    // taken before and after a Spawn can differ.
    int Expected() const {
        return GodInfoBar::ToPercent(WinChanceCalculator::Calculate(enemy_, UnitBase::Team::Player));
    }

    // Shared with the resources and read-only; a test that wants other syllables changes the bar's
    // own lists instead.
    std::shared_ptr<const InfoBarNames> names_;
    Island* enemy_ = nullptr;
    GodInfoBar* bar_ = nullptr;
};

// Ties go to the even neighbour: 39.5 becomes 40 and 40.5 also becomes 40, while 70.5 drops to 70
// and 71.5 rises to 72. The colour follows the rounded figure, not the fraction: up to 39 is red,
// 40 to 70 yellow, 71 and above green. So 0.395 is already yellow, and 0.705 is still yellow.
TEST(GodInfoBarRules, ChanceIsRoundedHalfToEvenAndColouredByBand) {
    struct Case {
        float fraction;
        int percent;
        engine::Color color;
    };
    for (auto c : {Case{0.395f, 40, GodInfoBar::Yellow}, Case{0.405f, 40, GodInfoBar::Yellow},
                   Case{0.705f, 70, GodInfoBar::Yellow}, Case{0.715f, 72, GodInfoBar::Green},
                   Case{0.355f, 36, GodInfoBar::Red}, Case{0.39f, 39, GodInfoBar::Red},
                   Case{0.71f, 71, GodInfoBar::Green}, Case{0.0f, 0, GodInfoBar::Red},
                   Case{1.0f, 100, GodInfoBar::Green}}) {
        const int percent = GodInfoBar::ToPercent(c.fraction);
        EXPECT_EQ(percent, c.percent) << c.fraction;
        EXPECT_EQ(GodInfoBar::ColorFor(percent), c.color) << c.fraction;
    }
}

// Load drops a bad syllable with a warning, so the counts together with an empty log show that the
// shipped file has twenty usable entries in each list and that nothing was left out on the way.
TEST(GodInfoBarRules, ShippedSyllablesAreTwentyShortLowerCaseEach) {
    engine::LogCapture log;
    auto names = InfoBarNames::Load(DefaultContentDir() + "/infobar.json");
    EXPECT_EQ(names.namePrefixes.size(), 20u);
    EXPECT_EQ(names.nameSuffixes.size(), 20u);
    EXPECT_FALSE(names.flagSprites.empty());
    EXPECT_FALSE(names.robotFlagSprites.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
}

TEST(GodInfoBarRules, BadSyllablesAreLoggedAndLeftOut) {
    const auto path = std::filesystem::temp_directory_path() / "infobar_bad_test.json";
    {
        std::ofstream out(path);
        // Only "mar" and "eli" fit the rule of 3 to 6 lower-case letters. "Ab" is too short and
        // has a capital, "toolong" has seven letters, 5 is not a string, and nameSuffixes is a
        // string where a list belongs.
        out << R"({"namePrefixes": ["mar", "Ab", "toolong", 5, "eli"], "nameSuffixes": "zik"})";
    }
    engine::LogCapture log;
    auto names = InfoBarNames::Load(path.string());
    EXPECT_EQ(names.namePrefixes, (std::vector<std::string>{"mar", "eli"}));
    EXPECT_TRUE(names.nameSuffixes.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Ab\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "toolong"));
    // The whole message is pinned once: file name, list, position and rule. The position counts
    // the entries as they stand in the file, rejected ones included, which is why "toolong" is
    // number 2 although only "mar" was accepted before it.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "infobar_bad_test.json: namePrefixes[2]: \"toolong\" is not a syllable of 3 to 6 "
                     "lower-case letters; using none"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nameSuffixes"));
    std::filesystem::remove(path);

    // A file that cannot be opened is an error rather than a warning, and Load still returns an
    // object, with empty lists, instead of throwing.
    engine::LogCapture missing;
    EXPECT_TRUE(InfoBarNames::Load("/nonexistent/infobar.json").namePrefixes.empty());
    EXPECT_TRUE(missing.Contains(engine::LogLevel::Error, "infobar.json"));
}

// Follows one showing through to every part of the bar. Four player soldiers face a god and a
// healer, and the chance that comes out also decides the text's colour and the length of the
// reward row.
TEST_F(GodInfoBarTest, ShowingComputesTheChanceTitleAndRewardRow) {
    Spawn(UnitClassType::Tank, 2);
    Spawn(UnitClassType::Archer, 2);
    GiveEnemyGod(GodType::GodOfShadows);
    SpawnEnemy(UnitClassType::Healer, 1);
    Show();
    const int expected = Expected();
    EXPECT_EQ(bar_->currentWinChance, expected);
    EXPECT_EQ(bar_->winChanceText->text(), std::to_string(expected) + "%");
    EXPECT_EQ(bar_->winChanceText->color, GodInfoBar::ColorFor(expected));
    EXPECT_EQ(bar_->infoTitle->text(), "God of Shadows");
    ASSERT_TRUE(bar_->infoBarTop->sprite);
    EXPECT_EQ(bar_->infoBarTop->sprite->name, "infobar_top_god3");
    EXPECT_EQ(static_cast<int>(bar_->myRewards.size()), RewardCountForWinChance(expected));
    for (auto& r : bar_->myRewards) {
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->transform().IsChildOf(*bar_->rewardsParent));
        EXPECT_FALSE(r->rewardText->text().empty()); // it drew its kind when enabled
    }
}

// Shows the bar 200 times, because opponent and rewards are drawn at random. With robots at three
// in four, about 150 names should be robots and 50 made up, which leaves wide room for the loose
// comparisons at the end.
TEST_F(GodInfoBarTest, EachShowingDrawsANewOpponentAndRewardRow) {
    GiveEnemyGod(GodType::GodOfWar);
    std::set<std::string> flagsSeen;
    // A robot is BOT and a number from 1 to 999; a made-up name is two syllables and a number from
    // 1 to 99. Neither number may start with a zero. The forms cannot be confused, as syllables
    // are lower case.
    const std::regex bot("BOT([1-9][0-9]{0,2})"), madeUp("([a-z]{3,6})([a-z]{3,6})([1-9][0-9]?)");
    int bots = 0, others = 0;
    std::set<std::string> namesSeen;
    std::vector<RewardElement*> previous;
    for (int i = 0; i < 200; ++i) {
        Show();
        const std::string name = bar_->playerName->text();
        namesSeen.insert(name);
        const std::string flag = bar_->playerFlag->sprite ? bar_->playerFlag->sprite->name : "";
        std::smatch m;
        if (std::regex_match(name, m, bot)) {
            ++bots;
            // rfind with position 0 can match only at the start, so this asks whether the flag's
            // name begins with the prefix.
            EXPECT_EQ(flag.rfind("flag_bot_", 0), 0u) << name << " " << flag;
        } else {
            ++others;
            ASSERT_TRUE(std::regex_match(name, madeUp)) << name;
            EXPECT_TRUE(std::any_of(names_->namePrefixes.begin(), names_->namePrefixes.end(),
                                    [&](const std::string& p) { return name.rfind(p, 0) == 0; }))
                << name;
            EXPECT_NE(std::find(names_->flagSprites.begin(), names_->flagSprites.end(), flag),
                      names_->flagSprites.end())
                << name << " " << flag;
        }
        // The old row goes; the new one is the only one under the parent.
        std::vector<RewardElement*> now;
        for (auto& r : bar_->myRewards)
            now.push_back(r.get());
        // The old pointers are only compared, never followed, because their elements may already
        // be gone.
        for (auto* old : previous)
            EXPECT_EQ(std::find(now.begin(), now.end(), old), now.end());
        // Checked before the next Step: the old row must have left the parent during the showing
        // itself, not at some later clean-up, or the count would hold both rows.
        EXPECT_EQ(bar_->rewardsParent->childCount(), static_cast<int>(now.size()));
        engine_.Step();
        previous = now;
    }
    EXPECT_GT(bots, others); // robots are three in four
    EXPECT_GT(others, 0);
    EXPECT_GT(namesSeen.size(), 50u);
}

// Without a god the bar warns and leaves its chance at the initial 0. The reward row is still
// built from that figure, and a chance of 0 gives the full three rewards.
TEST_F(GodInfoBarTest, IslandWithoutGodKeepsItsChanceAndWarns) {
    engine::LogCapture log;
    Show();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "No God or CardData found on island " + enemy_->gameObject().name()));
    EXPECT_EQ(bar_->currentWinChance, 0);
    EXPECT_EQ(bar_->myRewards.size(), 3u);
}

TEST_F(GodInfoBarTest, NoSyllablesFallBackToRobotNames) {
    GiveEnemyGod(GodType::GodOfWar);
    // One empty list is enough to rule out made-up names, as they need a prefix and a suffix.
    // Thirty showings make it very unlikely that robots turned up by chance alone: that would be
    // 0.75 to the power 30, about one in 5600.
    bar_->namePrefixes.clear();
    for (int i = 0; i < 30; ++i) {
        Show();
        EXPECT_EQ(bar_->playerName->text().rfind("BOT", 0), 0u) << bar_->playerName->text();
    }
}

// Runs the count directly, once upwards and once downwards. From 40 to 45 in 0.8 s there are five
// changes, so a new value is due every 0.16 s.
TEST_F(GodInfoBarTest, CountAnimationShowsEveryValueAtEvenSteps) {
    for (auto [from, to] : {std::pair{40, 45}, std::pair{45, 40}}) {
        GiveEnemyGod(GodType::GodOfWar);
        Show();
        const engine::Vector3 scale = bar_->originalScale;
        bar_->StartRoutine(bar_->AnimateWinChance(from, to, 0.8f));
        // Read before any frame has passed: StartRoutine must already have run the routine up to
        // its first wait, so the first entry is the starting value.
        std::vector<std::string> shown{bar_->winChanceText->text()};
        std::vector<float> at{engine_.time().time()};
        float maxScale = 0;
        for (int f = 0; f < 45; ++f) {
            engine_.Step();
            maxScale = std::max(maxScale, bar_->winChanceText->transform().localScale().x);
            if (bar_->winChanceText->text() != shown.back()) {
                shown.push_back(bar_->winChanceText->text());
                at.push_back(engine_.time().time());
            }
        }
        std::vector<std::string> want;
        // Both ends are included, so the loop leaves after adding the target: 45 down to 40 gives
        // six texts.
        for (int v = from;; v += (to > from ? 1 : -1)) {
            want.push_back(std::to_string(v) + "%");
            if (v == to) break;
        }
        EXPECT_EQ(shown, want);
        // A value can change only on a frame, so a gap may be off by about one frame; a thirtieth
        // of a second is allowed for that.
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], 0.16f, 1.0f / 30 + 0.001f);
        // The text swells to about one and a half times its size during the count. The tolerance
        // covers a peak that falls between two frames, but the size at the end must be exactly the
        // original.
        EXPECT_NEAR(maxScale, 1.5f * scale.x, 0.1f * scale.x);
        EXPECT_EQ(bar_->winChanceText->transform().localScale(), scale);
    }
}

TEST_F(GodInfoBarTest, ChangeWinChanceCountsTowardsTheNewChanceWhateverTheAmount) {
    GiveEnemyGod(GodType::GodOfWar);
    SpawnEnemy(UnitClassType::Tank, 3);
    Show();
    const int before = bar_->currentWinChance;
    Spawn(UnitClassType::Archer, 6);
    const int after = Expected();
    ASSERT_NE(after, before);
    // The amount passed in has no effect on the result: the bar works the chance out again from
    // the units present. The 37 here and the 0 below are arbitrary.
    bar_->ChangeWinChance(37);
    EXPECT_EQ(bar_->currentWinChance, after);
    EXPECT_EQ(bar_->winChanceText->text(),
              std::to_string(before) + "%"); // counting starts from the shown value
    engine_.RunSeconds(1.2f);
    EXPECT_EQ(bar_->winChanceText->text(), std::to_string(after) + "%");
    // A second change while counting stops the first count.
    Spawn(UnitClassType::Tank, 5);
    const int third = Expected();
    bar_->ChangeWinChance(0);
    // Stops partway through the 0.8 s count, so that the next call meets one still running. The
    // check on the scale at the end shows that breaking off a count while the text is enlarged
    // does not leave it enlarged.
    engine_.RunSeconds(0.3f);
    bar_->ChangeWinChance(0);
    // The count shows at most one value a frame, so a long way takes longer than its 0.8 s.
    engine_.RunSeconds(3.0f);
    EXPECT_EQ(bar_->winChanceText->text(), std::to_string(third) + "%");
    EXPECT_EQ(bar_->winChanceText->transform().localScale(), bar_->originalScale);
}

// A hidden bar has nobody to count for, so figure and text take the new value inside the call. No
// frame is stepped between the change and the checks.
TEST_F(GodInfoBarTest, HiddenBarTakesTheNewChanceWithoutCounting) {
    GiveEnemyGod(GodType::GodOfWar);
    Show();
    bar_->gameObject().SetActive(false);
    Spawn(UnitClassType::Archer, 4);
    engine::LogCapture log;
    bar_->ChangeWinChance(0);
    EXPECT_EQ(bar_->currentWinChance, Expected());
    EXPECT_EQ(bar_->winChanceText->text(), std::to_string(Expected()) + "%");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Follows the rewards from the won island through the level screens to its bar, first without
// screens, then with them, and finally for an island that has no bar. The drawn row is replaced by
// 30 and 40 coins to make the sums predictable.
TEST_F(GodInfoBarTest, TheLevelScreensHandTheFlowTheRealBar) {
    GiveEnemyGod(GodType::GodOfWar);
    Show();
    bar_->myRewards.clear();
    for (float coins : {30.0f, 40.0f}) {
        auto& element = engine_.CreateGameObject("Listed").AddComponent<RewardElement>();
        element.reward = RewardType::CoinsSmall;
        element.myValue = coins;
        bar_->myRewards.emplace_back(&element);
    }
    engine::LogCapture log;
    // A level without screens has no info bars to take rewards from.
    enemy_->GiveIslandRewards();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No rewards found on infoBar for this island."), 1);

    // Handed the scene's screens, the won island plays its bar's rewards, two seconds apart.
    auto screens = std::make_shared<SceneLevelScreens>();
    world_.gameManager->screens = screens;
    const int start = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
    enemy_->GiveIslandRewards();
    // The first reward is handed out after 2 s and credited a tenth of a second later, so 2.2 s is
    // just past it. Two seconds more bring the second: 30, then 30 + 40 = 70.
    engine_.RunSeconds(2.2f);
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) - start, 30);
    engine_.RunSeconds(2.0f);
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) - start, 70);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "✅ All island rewards granted!"));
    // Still one: the warning from the call without screens, with none added by the call that found
    // the bar.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No rewards found on infoBar for this island."), 1);

    Spawn(UnitClassType::Tank, 6);
    ASSERT_NE(bar_->currentWinChance, Expected());
    screens->ChangeWinChance(*enemy_);
    EXPECT_EQ(bar_->currentWinChance, Expected());

    // An island without a bar is left alone.
    Island& bare = BuildIsland(engine_, content_.island, {-40, 0, 0});
    // No bar means nothing to play, reported as 0; GiveIslandRewards turns that into the second
    // warning.
    EXPECT_EQ(screens->PlayIslandRewards(bare, [] {}), 0u);
    screens->ChangeWinChance(bare);
    bare.GiveIslandRewards();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No rewards found on infoBar for this island."), 2);
}

TEST_F(GodInfoBarTest, CardRewardRefreshesTheConnectedIslandsBars) {
    GiveEnemyGod(GodType::GodOfWar);
    Show();
    Island& bare = BuildIsland(engine_, content_.island, {-40, 0, 0});
    // The island without a bar stands in the list as well, so the refresh has to pass over it and
    // still reach the enemy island's bar.
    world_.island->ConnectedIslands = {enemy_, &bare};
    Spawn(UnitClassType::Healer, 5);
    const int after = Expected();
    ASSERT_NE(after, bar_->currentWinChance);
    CardWorld::RefreshConnectedWinChances();
    EXPECT_EQ(bar_->currentWinChance, after);
}

// The bar's own way of granting, without the two-second pauses of the sequence. Of 10, 20, 30 and
// 40 coins only the first three are paid, 60 in all, and the callback comes after the last of
// them.
TEST_F(GodInfoBarTest, GiveIslandRewardsGrantsAtMostThreeInTurn) {
    GiveEnemyGod(GodType::GodOfWar);
    Show();
    bar_->myRewards.clear();
    for (int i = 0; i < 4; ++i) {
        auto& element = engine_.CreateGameObject("Listed").AddComponent<RewardElement>();
        element.reward = RewardType::CoinsSmall;
        element.myValue = 10.0f * static_cast<float>(i + 1);
        bar_->myRewards.emplace_back(&element);
    }
    const int start = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
    bool done = false;
    bar_->GiveIslandRewards([&] { done = true; });
    engine_.RunSeconds(0.15f);
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) - start, 10);
    EXPECT_FALSE(done);
    engine_.RunSeconds(0.5f);
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) - start, 60);
    EXPECT_TRUE(done);

    bar_->myRewards.clear();
    bool now = false;
    // With no rewards the callback runs inside the call, so a caller waiting for it is not left
    // hanging.
    bar_->GiveIslandRewards([&] { now = true; });
    EXPECT_TRUE(now);
}

} // namespace

namespace {

// An info bar child's rectangle in the bar's own units: (left, bottom, right, top).
std::array<float, 4> ChildBox(GodInfoBar& bar, const char* name) {
    auto* t = bar.transform().Find(name);
    if (!t) return {0, 0, 0, 0};
    auto& r = dynamic_cast<engine::RectTransform&>(*t);
    const auto p = r.anchoredPosition();
    const auto s = r.sizeDelta();
    return {p.x - s.x / 2, p.y - s.y / 2, p.x + s.x / 2, p.y + s.y / 2};
}

} // namespace

// The percentage is named: "WIN CHANCE" stands beside it, inside the card, without touching it.
TEST_F(GodInfoBarTest, ThePercentageIsCaptionedAsTheChanceToWin) {
    GiveEnemyGod(GodType::GodOfWar);
    SpawnEnemy(UnitClassType::Tank, 2);
    Show();
    auto* caption = bar_->transform().Find("WinChanceLabel");
    ASSERT_NE(caption, nullptr);
    auto* text = caption->gameObject().GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(caption->gameObject().activeInHierarchy());
    EXPECT_EQ(text->text(), "WIN CHANCE");
    EXPECT_EQ(bar_->winChanceText->text(), std::to_string(Expected()) + "%");
    const auto label = ChildBox(*bar_, "WinChanceLabel");
    const auto chance = ChildBox(*bar_, "WinChanceBackground");
    const auto card = ChildBox(*bar_, "Background");
    EXPECT_LE(label[2], chance[0]) << "the caption ends where the percentage's pill starts";
    for (const auto& box : {label, chance}) {
        EXPECT_GE(box[0], card[0]);
        EXPECT_LE(box[2], card[2]);
    }
}

// Showing starts the fights in the background and displays the estimate meanwhile. FinalWinChance
// waits for them, returns their result and sets the bar counting towards it.
TEST_F(GodInfoBarTest, SimulatedOddsShowTheEstimateThenCountToTheFoughtOutFigure) {
    OddsOptions odds;
    odds.fights = 16;
    odds.threads = 2;
    odds.content = std::make_shared<const BattleContent>(content_);
    OddsOptions::Install(engine_.resources(), odds);
    // Six tanks beat a lone god every time; the head count says about nine in ten.
    Spawn(UnitClassType::Tank, 6);
    GiveEnemyGod(GodType::GodOfWar);
    Show();
    const int estimate = Expected();
    // Leaves a distance of more than five to 100, so that the count has enough values in between
    // for the check on the number of different texts.
    ASSERT_LT(estimate, 95);
    EXPECT_EQ(bar_->winChanceText->text(), std::to_string(estimate) + "%");
    EXPECT_TRUE(bar_->SimulationPending());
    // A copy of the generator, taken while the fights are pending. Afterwards both copies must
    // give the same next value; drawing from copies also leaves the engine's own stream where it
    // was.
    const engine::Random before = engine_.random();
    EXPECT_EQ(bar_->FinalWinChance(), 100);
    EXPECT_FALSE(bar_->SimulationPending());
    // The game's own stream gave nothing to the fights.
    engine::Random after = engine_.random(), expected = before;
    EXPECT_EQ(after.value(), expected.value());
    // The bar counts up to it, one value at a time.
    std::set<std::string> shown;
    for (int f = 0; f < 60; ++f) {
        engine_.Step();
        shown.insert(bar_->winChanceText->text());
    }
    EXPECT_EQ(bar_->winChanceText->text(), "100%");
    EXPECT_GT(shown.size(), 3u);
    EXPECT_EQ(bar_->currentWinChance, 100);
}

// One tank against a god and four archers loses all eight fights, which gives 0; with sixteen more
// soldiers the army wins them all, which gives 100. Results this lopsided do not depend on how
// single fights turn out.
TEST_F(GodInfoBarTest, SimulatedFigureArrivesByItselfAndAChangedArmyIsFoughtAgain) {
    OddsOptions odds;
    odds.fights = 8;
    odds.threads = 2;
    odds.content = std::make_shared<const BattleContent>(content_);
    OddsOptions::Install(engine_.resources(), odds);
    Spawn(UnitClassType::Tank, 1);
    GiveEnemyGod(GodType::GodOfWar);
    SpawnEnemy(UnitClassType::Archer, 4);
    Show();
    // Frames go on while the fights are fought; the figure comes without anyone waiting. The
    // frames pause a little each, so a busy machine has time to fight them.
    for (int f = 0; f < 30000 && bar_->SimulationPending(); ++f) {
        engine_.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(bar_->SimulationPending());
    engine_.RunSeconds(3);
    EXPECT_EQ(bar_->winChanceText->text(), "0%");
    // More soldiers: the bar keeps its figure until the new army's fights are fought.
    Spawn(UnitClassType::Tank, 8);
    Spawn(UnitClassType::Archer, 8);
    bar_->ChangeWinChance(0);
    EXPECT_TRUE(bar_->SimulationPending());
    EXPECT_EQ(bar_->winChanceText->text(), "0%");
    EXPECT_EQ(bar_->FinalWinChance(), 100);
}

TEST_F(GodInfoBarTest, TheSavedSwitchChoosesBetweenSimulatedOddsAndTheEstimate) {
    OddsOptions odds;
    // Leaves the choice to the saved setting. It is read again at each showing: the same installed
    // options give the plain estimate while the switch is off and start fights once it is on.
    odds.fromSetting = true;
    odds.fights = 4;
    odds.content = std::make_shared<const BattleContent>(content_);
    OddsOptions::Install(engine_.resources(), odds);
    GiveEnemyGod(GodType::GodOfWar);
    Spawn(UnitClassType::Tank, 2);
    SimulatedOddsSetting().set_value(false);
    Show();
    EXPECT_FALSE(bar_->SimulationPending());
    EXPECT_EQ(bar_->FinalWinChance(), Expected());
    SimulatedOddsSetting().set_value(true);
    Show();
    EXPECT_TRUE(bar_->SimulationPending());
}

// While the player is choosing an island, the bar notices a changed army by itself. Unlike the
// earlier test, nothing here calls ChangeWinChance after the new soldiers arrive.
TEST_F(GodInfoBarTest, SoldiersArrivingWhileThePlayerChoosesAreFoughtWith) {
    OddsOptions odds;
    odds.fights = 8;
    odds.threads = 2;
    odds.content = std::make_shared<const BattleContent>(content_);
    OddsOptions::Install(engine_.resources(), odds);
    // The go buttons are up: the player is choosing.
    auto& buttons = engine_.CreateGameObject("GoButtons");
    world_.island->UI.emplace_back(&buttons);
    world_.gameManager->CurrentStatus = Enums::GameStatus::Idle;
    world_.gameManager->isPause = false;
    ASSERT_TRUE(world_.gameManager->IsChoosingIsland());
    Spawn(UnitClassType::Tank, 1);
    GiveEnemyGod(GodType::GodOfWar);
    SpawnEnemy(UnitClassType::Archer, 4);
    Show();
    EXPECT_EQ(bar_->FinalWinChance(), 0);
    engine_.Step();
    EXPECT_FALSE(bar_->SimulationPending()) << "nothing changed, nothing fought again";
    // A card's soldiers come in after the figure was worked out.
    Spawn(UnitClassType::Tank, 8);
    Spawn(UnitClassType::Archer, 8);
    // Gives the bar frames in which to see the new soldiers and start again; asked at once, it
    // could still answer with the old 0.
    engine_.RunFrames(2);
    EXPECT_EQ(bar_->FinalWinChance(), 100);
}
