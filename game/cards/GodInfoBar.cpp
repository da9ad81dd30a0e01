/*
 * Builds the bar above an island and fills it with a win chance, a made-up opponent and a row of
 * rewards. Showing the bar runs OnEnable, which sets everything up from the formula's chance and,
 * where the options ask for it, starts simulated fights. Update picks up their result and CountTo
 * moves the shown figure towards it. Two figures are kept: currentWinChance is the value the bar
 * stands for, shownWinChance_ the one last written to the text. Names come from a JSON file,
 * registered once as a shared asset.
 */
#include "game/cards/GodInfoBar.h"

#include "engine/content/ContentNode.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/SimulatedOdds.h"
#include "game/battle/WinChanceCalculator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace {

constexpr const char* kNamesAsset = "Content/InfoBarNames";
constexpr const char* kRewardTemplate = "UI/InfoBarReward";

// The length test also rejects an empty string, which all_of alone would accept.
bool IsSyllable(const std::string& s) {
    return s.size() >= 3 && s.size() <= 6 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Reads a list of names; entries that fail `ok` are reported and left out.
std::vector<std::string> ReadNames(const engine::content::ContentNode& doc, const char* key,
                                   bool (*ok)(const std::string&), const char* rule, size_t expected) {
    // A list that cannot be read gives an empty result, and bad entries are skipped one by one, so
    // one wrong name does not cost the others. An `expected` of 0 turns the count check off; a
    // wrong count is only reported and the usable entries are still returned.
    std::vector<std::string> out;
    auto list = doc.List(key, true, "none");
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        const auto& item = list->value()[i];
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!item.is_string()) {
            doc.Warn(at, "expected a name", "none");
            continue;
        }
        // A null `ok` accepts any string, as the two sprite lists do.
        if (ok && !ok(item.get<std::string>())) {
            doc.Warn(at, item.dump() + " is not " + rule, "none");
            continue;
        }
        out.push_back(item.get<std::string>());
    }
    if (expected && out.size() != expected)
        doc.Warn(key, std::to_string(out.size()) + " usable entries, expected " + std::to_string(expected),
                 "those " + std::to_string(out.size()));
    return out;
}

std::vector<engine::SpritePtr> Sprites(const std::vector<std::string>& names) {
    std::vector<engine::SpritePtr> out;
    for (const auto& n : names)
        out.push_back(engine::MakeSprite(n));
    return out;
}

// Registers the template on the first call and finds it again on later ones. The resources own it,
// and each bar keeps a pointer to it, so it has to stay registered as long as a bar can build a
// row.
const engine::Template& RewardTemplate(engine::Engine& engine) {
    if (const auto* t = engine.resources().FindTemplate(kRewardTemplate)) return *t;
    engine.resources().AddTemplate(
        kRewardTemplate, [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
            engine::Engine::BuildScope scope(e);
            auto& go = e.CreateGameObjectWith<engine::RectTransform>("Reward", parent);
            auto& element = go.AddComponent<RewardElement>();
            // Name i goes to element.sprites[i], so the order has to follow the reward type
            // numbers. A larger kRewardTypeCount without a matching name would leave a null
            // pointer for MakeSprite.
            static const char* kIcons[kRewardTypeCount] = {
                "reward_coins_small", "reward_coins_big", "reward_god_card", "reward_unit_card",
                "reward_tank",        "reward_archer",    "reward_healer",   "reward_crown"};
            for (int i = 0; i < kRewardTypeCount; ++i)
                element.sprites[static_cast<size_t>(i)] = engine::MakeSprite(kIcons[i]);
            // One slot of the island's reward row: a glow behind the icon and the amount below.
            auto part = [&](const char* name, engine::Vector2 at,
                            engine::Vector2 size) -> engine::GameObject& {
                auto& p = e.CreateGameObjectWith<engine::RectTransform>(name, &go.transform());
                auto* r = static_cast<engine::RectTransform*>(&p.transform());
                r->set_anchoredPosition(at);
                r->set_sizeDelta(size);
                return p;
            };
            static_cast<engine::RectTransform*>(&go.transform())->set_sizeDelta({64, 64});
            auto& glow = part("Glow", {0, 6}, {72, 72}).AddComponent<engine::Image>();
            glow.sprite = engine::MakeSprite("reward_glow");
            glow.raycastTarget = false;
            element.glowImage = &glow;
            auto& icon = part("Icon", {0, 6}, {52, 52}).AddComponent<engine::Image>();
            icon.preserveAspect = true;
            icon.raycastTarget = false;
            element.rewardIcon = &icon;
            auto& amount = part("Amount", {0, -26}, {80, 28}).AddComponent<engine::Text>();
            amount.fontSize = 24;
            amount.raycastTarget = false;
            element.rewardText = &amount;
            return go;
        });
    return *engine.resources().FindTemplate(kRewardTemplate);
}

} // namespace

// ---- names ----------------------------------------------------------------------------------

InfoBarNames InfoBarNames::Read(const nlohmann::json& doc, std::string_view fileName,
                                engine::content::ContentReport& report) {
    // A document that is not an object fails as a whole and gives empty lists. GodInfoBar copes
    // with those: without syllables it uses robot names, and without sprites it leaves the flag as
    // it is.
    InfoBarNames names;
    if (!doc.is_object()) {
        report.Fail(fileName, "not a JSON object", "no made-up names");
        return names;
    }
    engine::content::ContentNode root(doc, std::string(fileName), "", report);
    constexpr const char* kSyllable = "a syllable of 3 to 6 lower-case letters";
    names.namePrefixes = ReadNames(root, "namePrefixes", IsSyllable, kSyllable, 20);
    names.nameSuffixes = ReadNames(root, "nameSuffixes", IsSyllable, kSyllable, 20);
    names.flagSprites = ReadNames(root, "flagSprites", nullptr, "", 0);
    names.robotFlagSprites = ReadNames(root, "robotFlagSprites", nullptr, "", 0);
    root.ReportUnknown();
    return names;
}

InfoBarNames InfoBarNames::Load(const std::string& path, engine::content::ContentReport* report) {
    // Without a caller's report the messages go to a local one, which is dropped on return.
    engine::content::ContentReport local;
    auto& out = report ? *report : local;
    const std::string label = std::filesystem::path(path).filename().string();
    auto doc = engine::content::ReadJsonFile(path, label, "no made-up names", out);
    return doc ? Read(*doc, label, out) : InfoBarNames{};
}

std::shared_ptr<const InfoBarNames> InfoBarNames::Register(engine::Resources& resources,
                                                           std::shared_ptr<const InfoBarNames> names) {
    // The first registration wins: when names are already there, the ones passed in are ignored
    // and the registered ones returned. Callers should therefore go on with the return value.
    if (auto found = Find(resources)) return found;
    // AddAsset is given a pointer to non-const here, hence the cast; Find hands the names out as
    // const again.
    resources.AddAsset<InfoBarNames>(kNamesAsset, std::const_pointer_cast<InfoBarNames>(names));
    return names;
}

std::shared_ptr<const InfoBarNames> InfoBarNames::Register(engine::Resources& resources,
                                                           const std::string& contentDir) {
    // Looked up before loading, so the JSON file is read only when nothing is registered yet.
    if (auto found = Find(resources)) return found;
    auto names = std::make_shared<InfoBarNames>(Load(contentDir + "/infobar.json"));
    resources.AddAsset<InfoBarNames>(kNamesAsset, names);
    return names;
}

std::shared_ptr<const InfoBarNames> InfoBarNames::Find(const engine::Resources& resources) {
    return resources.LoadAsset<InfoBarNames>(kNamesAsset);
}

// ---- the bar --------------------------------------------------------------------------------

void GodInfoBar::Awake() {
    // The resting scale that AnimateWinChance grows from and returns to. The text has to be
    // assigned before Awake runs, or this scale is not taken from it.
    if (winChanceText) originalScale = winChanceText->transform().localScale();
}

// SetupInfoBar has to come before SetupRewards, because the number of rewards follows from
// currentWinChance. As all of this runs on each showing, the opponent's name and the reward row
// are drawn anew every time.
void GodInfoBar::OnEnable() {
    LeanTowardsCurrentIsland();
    SetupInfoBar();
    SetupPlayerInfo();
    SetupRewards();
}

void GodInfoBar::LeanTowardsCurrentIsland() {
    // The two reachable islands sit left and right of the island the army stands on, partly
    // beyond the screen's edges: their bars lean inwards so both stay on screen.
    Island* mine = myIsland.get();
    Island* current = GameManager::HasInstance() ? GameManager::Instance()->currentIsland() : nullptr;
    if (!mine || !current || mine == current) return;
    // The sign points from this island to the current one. With the current island at x = 0 and
    // this one at x = 10, dx is -10 and the bar moves to -kLean, towards the middle. Below 0.1 the
    // islands count as lying in line, and the bar is centred.
    float dx = current->GetCenter().x - mine->GetCenter().x;
    engine::Vector3 p = transform().localPosition();
    p.x = std::fabs(dx) < 0.1f ? 0.0f : std::copysign(kLean, dx);
    transform().set_localPosition(p);
}

// For example 0.125 gives 12.5 and becomes 12, while 0.375 gives 37.5 and becomes 38.
int GodInfoBar::ToPercent(float fraction) {
    // nearbyint follows the default rounding mode: halves go to the even neighbour.
    return static_cast<int>(std::nearbyint(fraction * 100.0f));
}

// Both 40 and 70 are yellow: 39 is the last red value and 71 the first green one.
engine::Color GodInfoBar::ColorFor(int value) {
    if (value < 40) return Red;
    if (value <= 70) return Yellow;
    return Green;
}

std::string GodInfoBar::TitleOf(Enums::GodType type) const {
    // God types count from 1 and the titles from 0, so type 1 takes title 0. Type 0 becomes -1 and
    // falls to the default title, as does a type beyond the list.
    const int i = static_cast<int>(type) - 1;
    if (i < 0 || i >= static_cast<int>(godTitles.size())) return "Unknown God";
    return godTitles[static_cast<size_t>(i)];
}

// Works out the formula's percentage, or nothing when the island, the game manager, the current
// island or the island's god is missing. `warn` lets the first setup log a missing god while later
// refreshes stay quiet.
std::optional<int> GodInfoBar::ComputeChance(bool warn) {
    Island* island = myIsland.get();
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (!island || !gm || !gm->currentIsland()) return std::nullopt;
    if (!island->islandGod) {
        if (warn) engine::Log::Warning("No God or CardData found on island " + island->gameObject().name());
        return std::nullopt;
    }
    return ToPercent(WinChanceCalculator::Calculate(island, UnitBase::Team::Player));
}

void GodInfoBar::SetupInfoBar() {
    auto chance = ComputeChance(true);
    // Past this point myIsland and its god are known to exist, which the lines below rely on.
    // Without a chance the title, picture and percentage stay as they were.
    if (!chance) return;
    currentWinChance = *chance;
    UpdateWinChanceText(currentWinChance);
    // Started after currentWinChance is stored, since that value is passed on as the estimate. The
    // estimate stays on screen until the fights are done.
    StartSimulation();
    const Enums::GodType type = myIsland->islandGod->myType;
    if (infoTitle) infoTitle->set_text(TitleOf(type));
    const int top = static_cast<int>(type) - 1;
    if (infoBarTop && top >= 0 && top < static_cast<int>(barTopSprites.size()))
        infoBarTop->sprite = barTopSprites[static_cast<size_t>(top)];
}

void GodInfoBar::UpdateWinChanceText(int value) {
    // Remembered even without a text, so that CountTo knows where the next count has to start.
    shownWinChance_ = value;
    if (!winChanceText) return;
    winChanceText->set_text(std::to_string(value) + "%");
    winChanceText->color = ColorFor(value);
}

void GodInfoBar::SetupPlayerInfo() {
    auto& random = engine().random();
    // With syllables available, three bars in four get a robot name. For example 0.6 gives "BOT"
    // and a number, while 0.8 gives prefix, suffix and number. `flags` is set in both branches and
    // so is not null below.
    const float r = random.value();
    std::string name;
    const std::vector<engine::SpritePtr>* flags = nullptr;
    // Without syllables a made-up name cannot be formed; a robot name stands in.
    if (r < 0.75f || namePrefixes.empty() || nameSuffixes.empty()) {
        name = "BOT" + std::to_string(random.Range(1, 1000));
        flags = &robotFlagIcons;
    } else {
        const auto& prefix =
            namePrefixes[static_cast<size_t>(random.Range(0, static_cast<int>(namePrefixes.size())))];
        const auto& suffix =
            nameSuffixes[static_cast<size_t>(random.Range(0, static_cast<int>(nameSuffixes.size())))];
        name = prefix + suffix + std::to_string(random.Range(1, 100));
        flags = &flagIcons;
    }
    if (playerName) playerName->set_text(name);
    if (playerFlag && !flags->empty())
        playerFlag->sprite = (*flags)[static_cast<size_t>(random.Range(0, static_cast<int>(flags->size())))];
}

void GodInfoBar::SetupRewards() {
    myRewards.clear();
    engine::Transform* parent = rewardsParent.get();
    if (!parent) return;
    // Runs from the last child to the first, because detaching a child shifts the indices of those
    // after it.
    for (int i = parent->childCount() - 1; i >= 0; --i)
        if (auto* child = parent->GetChild(i)) {
            // Detached first so the new row is the only one below the parent from now on.
            child->SetParent(nullptr);
            engine().Destroy(child->gameObject());
        }
    if (!rewardBlueprint) return;
    // Uses the chance as it stands now. CountTo changes the chance later without rebuilding the
    // row.
    const int count = RewardCountForWinChance(currentWinChance);
    for (int i = 0; i < count; ++i) {
        auto& go = engine().Instantiate(*rewardBlueprint, parent);
        if (auto* element = go.GetComponentInChildren<RewardElement>(true)) myRewards.emplace_back(element);
    }
}

// The argument is ignored: the chance is worked out afresh from the islands as they are now. When
// that is not possible, the bar keeps its figure.
void GodInfoBar::ChangeWinChance(int /*amount*/) {
    auto chance = ComputeChance(false);
    if (!chance) return;
    const int target = std::clamp(*chance, 0, 100);
    // A count cut short leaves an in-between value on screen; the new count starts from there,
    // or a change back to the stored chance would never correct it.
    // With simulated odds the estimate is not shown again: the bar keeps its figure until the
    // changed army's fights are fought.
    if (!StartSimulationIfOn(target)) CountTo(target);
}

void GodInfoBar::CountTo(int target) {
    // Two counts running at once would write the same text in turn. If a count from 40 to 60 is
    // stopped at 47 and the new target is 50, the next one runs from 47 to 50.
    if (winChanceRoutine) StopRoutine(winChanceRoutine);
    winChanceRoutine = {};
    // A hidden bar cannot run the count; it shows the new value when it is next shown.
    if (gameObject().activeInHierarchy())
        winChanceRoutine = StartRoutine(AnimateWinChance(shownWinChance_, target, 0.8f));
    else
        UpdateWinChanceText(target);
    // Set at once, while the text is still counting, so code that reads the chance gets the final
    // value.
    currentWinChance = target;
}

// Takes the running job out of odds_ so its result can no longer be shown. The cancelled job is
// kept in retired_ until it reports that it has stopped, and Update then lets it go.
void GodInfoBar::RetireOdds() {
    if (!odds_) return;
    odds_->Cancel();
    retired_.push_back(std::move(odds_));
    odds_.reset();
}

// Returns true when a simulation was started; on false the caller has to show the formula's figure
// itself. `formula` is only kept for the log line.
bool GodInfoBar::StartSimulationIfOn(int formula) {
    // Done before any check, so an outdated job is dropped even when no new one follows. The -1
    // switches off the army comparison in Update until a new snapshot is taken.
    RetireOdds();
    oddsArmy_ = -1;
    auto options = OddsOptions::Find(engine().resources());
    if (!options || !options->SimulatedNow() || !options->content) return false;
    Island* island = myIsland.get();
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    Island* from = gm ? gm->currentIsland() : nullptr;
    if (!island || !from) return false;
    // A seed of its own for every showing of every island: the game's random stream is not
    // drawn from, and the same taps give the same figure.
    int index = 0;
    for (size_t i = 0; i < gm->AllIslands.size(); ++i)
        if (gm->AllIslands[i].get() == island) index = static_cast<int>(i);
    // Each island index gets its own block of 4096 numbers: the third request for index 2 gives 2
    // * 4096 + 3 = 8195. The counter goes up before use, so a repeated request gets a new number.
    const uint64_t seed = SimulatedFightSeed(options->seed, index * 4096 + ++oddsRequests_);
    oddsFormula_ = formula;
    oddsStartFrame_ = engine().time().frameCount();
    const auto started = std::chrono::steady_clock::now();
    FightSnapshot fight = FightSnapshot::Capture(*from, *island, gm->HeroSkillUnlocked);
    // Read before the snapshot is moved into the job. Update compares it with PlayerArmyNow, so
    // both have to count the same soldiers, or the fights would start over on each Update while
    // the player chooses.
    oddsArmy_ = static_cast<int>(fight.player.size());
    odds_ = std::make_shared<SimulatedOdds>(options->content, std::move(fight), seed, options->fights,
                                            options->threads, options->workers);
    oddsStartMicros_ = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
            .count());
    return true;
}

void GodInfoBar::StartSimulation() {
    // The result can be ignored, because SetupInfoBar has already put the formula's figure on
    // screen.
    StartSimulationIfOn(currentWinChance);
}

void GodInfoBar::Update() {
    // Soldiers a card brings come one after another, some after the bar was last worked out:
    // while the player chooses, a grown (or shrunk) army is fought again.
    if (oddsArmy_ >= 0 && PlayerArmyNow() != oddsArmy_) {
        auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        if (gm && gm->IsChoosingIsland()) StartSimulationIfOn(currentWinChance);
    }
    if (odds_ && odds_->ready()) TakeSimulated();
    std::erase_if(retired_, [](const auto& job) { return job->stopped(); });
}

// Counts the player's living soldiers on the current island. Without an island it gives -1, which
// differs from 0 for an island where none are left.
int GodInfoBar::PlayerArmyNow() const {
    auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    const Island* from = gm ? gm->currentIsland() : nullptr;
    if (!from) return -1;
    int n = 0;
    for (auto& ref : from->UnitsOnIsland)
        if (const UnitBase* u = ref.get(); u && u->team == UnitBase::Team::Player && !u->IsDead()) ++n;
    return n;
}

// For callers that need the definite figure now. It waits for a running job to finish instead of
// leaving the result to Update, and returns the new chance even though the text may still be
// counting towards it.
int GodInfoBar::FinalWinChance() {
    if (odds_) {
        odds_->Wait();
        TakeSimulated();
    }
    return currentWinChance;
}

void GodInfoBar::TakeSimulated() {
    // Moved out first, so the same result cannot be taken a second time. The job goes to retired_
    // at the end, after its figures have been read.
    auto odds = std::move(odds_);
    odds_.reset();
    if (!odds) return;
    const int target = std::clamp(ToPercent(odds->chance()), 0, 100);
    engine::Log::Info("Odds: " + (myIsland ? myIsland->gameObject().name() : std::string("island")) + " " +
                      std::to_string(target) + "% from " + std::to_string(odds->fights()) +
                      " fights (estimate " + std::to_string(oddsFormula_) + "%), " +
                      std::to_string(static_cast<int>(odds->wallSeconds() * 1000)) + " ms, shown after " +
                      std::to_string(engine().time().frameCount() - oddsStartFrame_) +
                      " frames (started in " + std::to_string(oddsStartMicros_) + " us)");
    CountTo(target);
    retired_.push_back(std::move(odds));
}

engine::Routine GodInfoBar::AnimateWinChance(int from, int to, float totalDuration) {
    // Equal values have nothing to count and would divide by zero in the next line.
    if (to == from) co_return;
    // The whole count is spread over the steps: 40 to 60 in 0.8 s waits 0.04 s per step. The
    // starting value is shown and waited for as well, so that count takes 21 waits, about 0.84 s.
    const float stepDelay = totalDuration / static_cast<float>(std::abs(to - from));
    if (engine::Text* text = winChanceText.get()) {
        engine::Transform& t = text->transform();
        // A count that was stopped may have left its pulse running. It is ended and the scale put
        // back, so that the two pulses do not pull at the same text.
        engine::Tween::KillTweensOf(t);
        engine::Tween::KillTweensOf(text->gameObject());
        t.set_localScale(originalScale);
        const engine::Vector3 big = originalScale * 1.5f;
        const engine::Vector3 back = originalScale;
        const float half = totalDuration / 2;
        // The second half of the pulse starts from a callback, when the text may be gone, so it is
        // tested through a Ref.
        engine::Ref<engine::Transform> ref(&t);
        engine::Tween::Scale(t, big, half).SetEase(engine::Ease::OutQuad).OnComplete([ref, back, half] {
            if (ref) engine::Tween::Scale(*ref, back, half).SetEase(engine::Ease::InQuad);
        });
    }
    const int dir = to > from ? 1 : -1;
    // The end is tested after showing the value, not in the loop's head, so one loop serves both
    // directions and includes both ends.
    for (int i = from;; i += dir) {
        UpdateWinChanceText(i);
        co_await engine::WaitSeconds{stepDelay};
        if (i == to) break;
    }
    UpdateWinChanceText(to);
    // The text is tested again because it may have gone during the waits.
    if (winChanceText) winChanceText->transform().set_localScale(originalScale);
}

// Gives the rewards one after another, each starting when the one before reports back. aComplete
// is handed along the chain and runs after the last.
void GodInfoBar::GiveIslandRewards(std::function<void()> aComplete) {
    GrantFrom(0, std::move(aComplete));
}

void GodInfoBar::GrantFrom(size_t index, std::function<void()> aComplete) {
    // At most three rewards are given, however long the row is. With two elements, index 2 finds
    // none and ends the chain; an empty row completes at once.
    RewardElement* element = index < 3 && index < myRewards.size() ? myRewards[index].get() : nullptr;
    if (!element) {
        if (aComplete) aComplete();
        return;
    }
    engine::Ref<GodInfoBar> self(this);
    // If the bar is gone when a reward reports back, the remaining rewards are skipped but
    // aComplete still runs, so the caller is not left waiting. The lambda is mutable so that
    // aComplete can be moved out of it.
    element->GiveReward([self, index, aComplete = std::move(aComplete)]() mutable {
        if (self)
            self->GrantFrom(index + 1, std::move(aComplete));
        else if (aComplete)
            aComplete();
    });
}

// Gives null when the island has no bar or its object carries no GodInfoBar.
GodInfoBar* GodInfoBar::Of(const Island& island) {
    engine::GameObject* bar = island.infoBar.get();
    return bar ? bar->GetComponentInChildren<GodInfoBar>(true) : nullptr;
}

// ---- building and hooks ---------------------------------------------------------------------

GodInfoBar& BuildGodInfoBar(engine::Engine& engine, Island& island, const InfoBarNames& names) {
    const engine::Template& reward = RewardTemplate(engine);
    GodInfoBar* bar = nullptr;
    {
        engine::Engine::BuildScope scope(engine);
        // A world-space card standing on the island's far edge, big enough to read at the
        // island choice's zoom (1 reference pixel = 0.025 world units) and narrower than the
        // gap between two reachable islands.
        auto& root = engine.CreateGameObjectWith<engine::RectTransform>("InfoBar", &island.transform());
        root.transform().set_localPosition({0, island.Radius.y + 0.2f, 0});
        root.transform().set_localScale({0.025f, 0.025f, 0.025f});
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
        canvas.sortingOrder = 20;
        auto* rect = static_cast<engine::RectTransform*>(&root.transform());
        // The pivot is the middle of the lower edge, so the card stands on the position set above
        // and grows upwards. At the scale of 0.025 its 400 by 230 pixels become 10 by 5.75 world
        // units.
        rect->set_pivot({0.5f, 0});
        rect->set_sizeDelta({400, 230});

        auto child = [&](const char* name, engine::Vector2 at, engine::Vector2 size) -> engine::GameObject& {
            auto& go = engine.CreateGameObjectWith<engine::RectTransform>(name, &root.transform());
            auto* r = static_cast<engine::RectTransform*>(&go.transform());
            r->set_anchoredPosition(at);
            r->set_sizeDelta(size);
            return go;
        };
        auto& background = child("Background", {0, 0}, {400, 230}).AddComponent<engine::Image>();
        background.sprite = engine::MakeSprite("infobar_bg");
        auto& top = child("Top", {0, 88}, {400, 54}).AddComponent<engine::Image>();
        top.raycastTarget = false;
        // Inside the band of the top picture, clear of its pointed ends.
        auto& title = child("Title", {0, 88}, {300, 46}).AddComponent<engine::Text>();
        title.fontSize = 34;
        title.shrinkToFit = 0.75f;
        auto& flag = child("Flag", {-150, 36}, {46, 34}).AddComponent<engine::Image>();
        flag.preserveAspect = true;
        auto& name = child("PlayerName", {20, 36}, {280, 40}).AddComponent<engine::Text>();
        name.fontSize = 30;
        // The percentage alone says nothing: a caption beside it names it.
        auto& chanceLabel = child("WinChanceLabel", {-92, -12}, {196, 44}).AddComponent<engine::Text>();
        chanceLabel.set_text("WIN CHANCE");
        chanceLabel.fontSize = 26;
        // Right alignment brings the caption up to the percentage: its box ends at -92 + 98 = 6
        // and the percentage's box begins at 94 - 85 = 9.
        chanceLabel.alignment = engine::Text::Alignment::Right;
        chanceLabel.color = engine::Color(0.85f, 0.86f, 0.95f, 1);
        auto& chanceBg = child("WinChanceBackground", {94, -12}, {170, 52}).AddComponent<engine::Image>();
        chanceBg.sprite = engine::MakeSprite("infobar_winchance_bg");
        auto& chance = child("WinChance", {94, -12}, {170, 52}).AddComponent<engine::Text>();
        chance.fontSize = 40;
        auto& rewards = child("Rewards", {0, -78}, {380, 72});
        auto& row = rewards.AddComponent<engine::HorizontalLayoutGroup>();
        row.spacing = 14;
        row.childAlignment = engine::TextAnchor::MiddleCenter;
        for (engine::Graphic* g :
             std::initializer_list<engine::Graphic*>{&title, &name, &chance, &chanceLabel, &flag})
            g->raycastTarget = false;

        bar = &root.AddComponent<GodInfoBar>();
        bar->winChanceText = &chance;
        bar->infoTitle = &title;
        bar->infoBarTop = &top;
        bar->playerName = &name;
        bar->playerFlag = &flag;
        // Picture g lands at index g - 1, which is how SetupInfoBar looks it up: type 3 reads
        // index 2, "infobar_top_god3".
        for (int g = 1; g <= 6; ++g)
            bar->barTopSprites.push_back(engine::MakeSprite("infobar_top_god" + std::to_string(g)));
        bar->flagIcons = Sprites(names.flagSprites);
        bar->robotFlagIcons = Sprites(names.robotFlagSprites);
        bar->rewardsParent = &rewards.transform();
        bar->rewardBlueprint = &reward;
        bar->myIsland = &island;
        // The bar gets its own copies of the syllables and does not need `names` after this call.
        bar->namePrefixes = names.namePrefixes;
        bar->nameSuffixes = names.nameSuffixes;
        // Hidden until the island is reachable; showing it draws the first row.
        root.SetActive(false);
        // Links the island back to its bar; Of finds the bar through this field.
        island.infoBar = &root;
    }
    return *bar;
}
