/*
 * Loads the content folder into one GameContent and decides whether a game can be built from it.
 * ReadFiles parses the files and puts an empty or default value where the battle records, cards or
 * art manifest cannot be read, so ResolveNames can follow those pointers untested. ResolveNames
 * compares names across the finished records and adds warnings without changing a record. Both
 * passes write to one ContentReport, whose order becomes the warnings list. FindRefusal runs last,
 * using the read errors kept in FileFailures, and Load sets the final buildable flag from its
 * answer.
 */
#include "game/scenes/GameContent.h"

#include "engine/content/ContentNode.h"
#include "game/battle/AnimatorStates.h"
#include "game/cards/CardCatalogue.h"
#include "game/data/AudioNameLists.h"

#include <array>
#include <filesystem>
#include <string_view>

using engine::content::ContentNode;
using engine::content::ContentReport;

namespace {

// Both constants serve twice: as the path below the content folder and as the file name shown in
// warnings.
constexpr const char* kUnitsFile = "units.json";
constexpr const char* kManifestFile = "art/manifest.json";

// N is taken from the table passed in, so state lists of different lengths share this check. A
// null controller is skipped without a warning; otherwise each state the controller lacks gets a
// warning of its own.
template <size_t N>
void CheckStates(const engine::AnimatorController* controller, const std::string& path,
                 const std::array<std::string_view, N>& played, ContentReport& report) {
    if (!controller) return;
    for (std::string_view state : played)
        if (!controller->FindState(state))
            report.Warn(kUnitsFile, path, "unknown state " + ContentNode::Quote(state),
                        "none (it is not played)");
}

// Soldier, archer and healer are held to the same state list, so a state added to kSoldier is
// expected of all three controllers.
void CheckAnimators(const BattleContent& battle, ContentReport& report) {
    CheckStates(battle.soldierAnimator.get(), "animators.Soldier", animator_states::kSoldier, report);
    CheckStates(battle.archerAnimator.get(), "animators.Archer", animator_states::kSoldier, report);
    CheckStates(battle.healerAnimator.get(), "animators.Healer", animator_states::kSoldier, report);
    CheckStates(battle.godAnimator.get(), "animators.God", animator_states::kGod, report);
    CheckStates(battle.islandAnimator.get(), "animators.Island", animator_states::kIsland, report);
}

// Every picture a record names must be one the art manifest lists; it draws as nothing else.
class SpriteCheck {
  public:
    SpriteCheck(const engine::ArtCatalog& art, ContentReport& report) : art_(art), report_(report) {}
    // An empty name means no picture and passes silently. The last argument to Warn is the
    // fallback, which the report line puts after "; using ", hence the odd wording "it anyway".
    void Name(const char* file, const std::string& path, const std::string& name) const {
        if (!name.empty() && !art_.Has(name))
            report_.Warn(file, path, "unknown sprite " + ContentNode::Quote(name),
                         "it anyway (it draws as nothing)");
    }
    // Adds the position to the path, so a bad second entry of "bodies.player" is reported as
    // "bodies.player[1]".
    void Names(const char* file, const std::string& path, const std::vector<std::string>& names) const {
        for (size_t i = 0; i < names.size(); ++i)
            Name(file, path + "[" + std::to_string(i) + "]", names[i]);
    }

  private:
    // Held by reference: the catalogue and the report must outlive the check.
    const engine::ArtCatalog& art_;
    ContentReport& report_;
};

// Builds a zero-based path for a warning: At("soldiers", 2) gives "soldiers[2]".
std::string At(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

void CheckBattleSprites(const BattleContent& c, const SpriteCheck& check) {
    for (size_t i = 0; i < c.soldiers.size(); ++i)
        check.Name(kUnitsFile, At("soldiers", i) + ".weapon", c.soldiers[i].weapon);
    for (size_t i = 0; i < c.gods.size(); ++i)
        check.Name(kUnitsFile, At("gods", i) + ".bodySprite", c.gods[i].bodySprite);
    for (size_t i = 0; i < c.arrows.size(); ++i)
        check.Name(kUnitsFile, At("arrows", i) + ".sprite", c.arrows[i].sprite);
    for (size_t i = 0; i < c.meteorites.size(); ++i)
        check.Name(kUnitsFile, At("meteorites", i) + ".sprite", c.meteorites[i].sprite);
    for (size_t i = 0; i < c.effects.size(); ++i)
        check.Name(kUnitsFile, At("effects", i) + ".sprite", c.effects[i].sprite);
    check.Names(kUnitsFile, "bodies.player", c.playerBody);
    check.Names(kUnitsFile, "bodies.enemy", c.enemyBody);
    for (size_t i = 0; i < c.upgradeLooks.size(); ++i) {
        const auto& u = c.upgradeLooks[i];
        const std::string at = At("upgradeLooks", i);
        check.Names(kUnitsFile, at + ".helmets", u.helmets);
        check.Names(kUnitsFile, at + ".tankWeapons", u.tankWeapons);
        check.Names(kUnitsFile, at + ".archerWeapons", u.archerWeapons);
        check.Names(kUnitsFile, at + ".healerWeapons", u.healerWeapons);
        check.Name(kUnitsFile, at + ".tankArmour", u.tankArmour);
        check.Name(kUnitsFile, at + ".archerArmour", u.archerArmour);
        check.Name(kUnitsFile, at + ".healerArmour", u.healerArmour);
    }
    check.Names(kUnitsFile, "island.grounds", c.island.grounds);
    check.Name(kUnitsFile, "island.startGround", c.island.startGround);
}

// The looks hold sprites rather than names, so the check goes by the name each sprite carries. A
// null sprite is skipped.
void CheckLooksSprites(const CardLooks& looks, const SpriteCheck& check) {
    for (size_t i = 0; i < looks.godBackgrounds.size(); ++i)
        if (looks.godBackgrounds[i])
            check.Name(kManifestFile, At("cardBackgrounds", i), looks.godBackgrounds[i]->name);
    // The offensive background is reported as entry 0 of the manifest's list and the defensive one
    // as entry 1.
    if (looks.offensiveBackground)
        check.Name(kManifestFile, "godCardBackgrounds[0]", looks.offensiveBackground->name);
    if (looks.defensiveBackground)
        check.Name(kManifestFile, "godCardBackgrounds[1]", looks.defensiveBackground->name);
}

// Spawn cards name soldier classes; each needs its soldier record.
void CheckCardSoldiers(const CardLibrary& cards, const BattleContent& battle, ContentReport& report) {
    for (size_t i = 0; i < cards.allCards.size(); ++i) {
        const auto& card = cards.allCards[i];
        if (!card) continue;
        // Pairs each blueprint with its field name so one body checks both and the warning says
        // which is wrong. A blueprint without a soldier class is accepted, since not every card
        // has to spawn one.
        for (auto [key, bp] : {std::pair{"UnitBlueprint", &card->UnitBlueprint},
                               std::pair{"UnitBlueprint2", &card->UnitBlueprint2}})
            if (bp->soldierClass && !battle.FindSoldier(*bp->soldierClass))
                report.Warn(CardCatalogue::kFileName,
                            At("cards", i) + " " + ContentNode::Quote(card->CardName) + "." + key,
                            "unknown soldier " + ContentNode::Quote(bp->name), "no soldier");
    }
}

// The lines of the files that could not be used at all, empty when they could.
struct FileFailures {
    std::string units, cards;
};

// The first pass: every file read on its own.
void ReadFiles(GameContent& g, ContentReport& report, FileFailures& failed) {
    const std::string& dir = g.contentDir;
    auto units =
        engine::content::ReadJsonFile(dir + "/" + kUnitsFile, kUnitsFile, "no battle records", report);
    // Provisional: true as soon as the root is an object. A root that parses as an array, say,
    // leaves this false and failed.units empty, which is how FindRefusal tells a wrong shape from
    // an unreadable file.
    g.buildable = units && units->is_object();
    // Relies on the failed read having just added its warning as the last one. Copy it before any
    // other reader reports, or the refusal would quote the wrong file.
    if (!units) failed.units = report.warnings().back();
    g.battle = std::make_shared<const BattleContent>(units ? ParseBattleContent(*units, kUnitsFile, &report)
                                                           : BattleContent{});

    auto cards = engine::content::ReadJsonFile(dir + "/" + CardCatalogue::kFileName, CardCatalogue::kFileName,
                                               "no in-battle cards", report);
    if (!cards) failed.cards = report.warnings().back();
    g.cards = cards ? CardCatalogue::Read(*cards, CardCatalogue::kFileName, report)
                    : std::make_shared<const CardLibrary>();

    g.infoBarNames = std::make_shared<const InfoBarNames>(InfoBarNames::Load(dir + "/infobar.json", &report));
    g.milestones = std::make_shared<const GodMilestones>(
        GodMilestones::Load(dir + "/" + GodMilestones::kFileName, report));
    // Needs g.battle and the provisional flag set above; without usable battle records the armory
    // is given a null pointer instead of an empty record set.
    g.armory = std::make_shared<const ArmoryContent>(ArmoryContent::Load(
        dir + "/" + ArmoryContent::kFileName, g.buildable ? g.battle.get() : nullptr, report));
    g.talentCards = TalentCards::Load(dir + "/" + TalentCards::kFileName, report);

    auto sounds = std::make_shared<engine::SoundBank>();
    sounds->LoadFile(std::filesystem::path(dir) / "audio.json", "audio.json");
    // The sound bank collects its own report, so its warnings are joined here to keep them in
    // reading order.
    report.Append(sounds->report());
    g.sounds = sounds;

    // A content folder without art is a build that draws nothing; it has nothing to check.
    auto art = std::make_shared<engine::ArtCatalog>();
    // Set before the manifest is tried, so the looks stay usable when it is absent or unreadable.
    g.cardLooks = CardLooks::Defaults();
    const std::string manifestPath = dir + "/" + kManifestFile;
    if (std::filesystem::exists(manifestPath)) {
        if (auto manifest =
                engine::content::ReadJsonFile(manifestPath, kManifestFile, "no pictures", report)) {
            art->Read(*manifest, dir + "/art", report);
            g.cardLooks = CardLooks::Read(*manifest, report);
        }
    }
    g.art = art;
}

// The second pass: the names records give one another and the names the code asks for.
void ResolveNames(const GameContent& g, ContentReport& report) {
    // Without battle records every soldier name would be unknown; the missing file says it all.
    if (g.buildable) {
        CheckAnimators(*g.battle, report);
        CheckCardSoldiers(*g.cards, *g.battle, report);
    }
    // Stands outside the buildable test and before the art return, so missing sounds are reported
    // even without battle records or pictures.
    g.sounds->ReportMissing(SoundNameList(), MusicNameList(), &report);
    // Against an empty catalogue every non-empty picture name would count as unknown, so the
    // picture checks end here.
    if (g.art->size() == 0) return;
    const SpriteCheck check(*g.art, report);
    CheckBattleSprites(*g.battle, check);
    CardCatalogue::CheckIcons(
        *g.cards, [&](const std::string& n) { return g.art->Has(n); }, report);
    CheckLooksSprites(g.cardLooks, check);
    TalentCards::CheckIcons(
        *g.talentCards, [&](const std::string& n) { return g.art->Has(n); }, report);
    check.Names("infobar.json", "flagSprites", g.infoBarNames->flagSprites);
    check.Names("infobar.json", "robotFlagSprites", g.infoBarNames->robotFlagSprites);
    for (size_t i = 0; i < g.milestones->steps.size(); ++i) {
        const auto& step = g.milestones->steps[i];
        check.Name(GodMilestones::kFileName, At("steps", i) + ".rewardIcon", step.rewardIcon);
        check.Name(GodMilestones::kFileName, At("steps", i) + ".unlockCardSprite", step.unlockCardSprite);
    }
    g.armory->CheckSprites([&](const std::string& n) { return g.art->Has(n); }, report);
}

// What the game cannot be built without: every soldier class and every god needs its record
// (without them a level has nobody to fight, or its god never comes and every level is lost),
// and the card offers need cards. The first one missing refuses the content.
std::string FindRefusal(const GameContent& g, const FileFailures& failed) {
    const std::string cannot = "; the game cannot start without it";
    // "FILE: PROBLEM; using FALLBACK" without its fallback: there is none to use.
    auto problem = [](const std::string& line) { return line.substr(0, line.rfind("; using ")); };
    if (!g.buildable) {
        // For example "units.json: cannot read /x/units.json; using no battle records" is cut to
        // "units.json: cannot read /x/units.json" before the closing words are added. A line
        // without "; using " would be kept whole.
        if (!failed.units.empty()) return problem(failed.units) + cannot;
        return std::string(kUnitsFile) + ": expected an object with the battle records" + cannot;
    }
    for (auto type : {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer})
        if (!g.battle->FindSoldier(type))
            return std::string(kUnitsFile) + ": soldiers: no record for class " + UnitClassName(type) +
                   cannot;
    // Starts at 1 because the god type with value 0 needs no record; kGodTypeCount itself is
    // excluded.
    for (int i = 1; i < Enums::kGodTypeCount; ++i) {
        const auto god = static_cast<Enums::GodType>(i);
        if (!g.battle->FindGod(god))
            return std::string(kUnitsFile) + ": gods: no record for " + GodTypeName(god) + cannot;
    }
    // Reached only once the battle records are complete, so when both files fail the refusal names
    // units.json.
    if (g.cards->allCards.empty()) {
        if (!failed.cards.empty()) return problem(failed.cards) + cannot;
        return std::string(CardCatalogue::kFileName) + ": cards: no cards" + cannot;
    }
    return {};
}

} // namespace

std::shared_ptr<const GameContent> GameContent::Load(std::string contentDir) {
    auto g = std::make_shared<GameContent>();
    g->contentDir = contentDir.empty() ? DefaultContentDir() : std::move(contentDir);
    ContentReport report;
    FileFailures failed;
    // `buildable` says whether units.json was read until the refusal is known.
    ReadFiles(*g, report, failed);
    // Must follow ReadFiles, as it dereferences what that pass stored.
    ResolveNames(*g, report);
    g->warnings = report.warnings();
    g->refusal = FindRefusal(*g, failed);
    // Replaces the provisional flag, so it has to come after ResolveNames and FindRefusal, which
    // both read the earlier meaning. An object root with no healer record goes from true to false
    // here.
    g->buildable = g->refusal.empty();
    return g;
}
