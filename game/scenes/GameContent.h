#pragma once
#include "engine/audio/SoundBank.h"
#include "engine/content/ArtCatalog.h"
#include "engine/content/ContentReport.h"
#include "game/battle/BattleContent.h"
#include "game/cards/CardLibrary.h"
#include "game/cards/CardLooks.h"
#include "game/cards/GodInfoBar.h"
#include "game/progression/ArmoryContent.h"
#include "game/progression/GodMilestones.h"
#include "game/progression/TalentCards.h"

#include <memory>
#include <string>
#include <vector>

// Everything the game reads from its content folder, read once per run and never changed:
// first every file is parsed, then every name one record gives another and every name the
// code asks for is looked up, and each one that is never defined is reported. Scene builds
// are handed this and read nothing again, so a bad field warns once per run.
struct GameContent {
    std::string contentDir;
    std::shared_ptr<const BattleContent> battle;
    // Spawn cards name their soldier class; the scene binds the templates it registered.
    std::shared_ptr<const CardLibrary> cards;
    CardLooks cardLooks;
    std::shared_ptr<const InfoBarNames> infoBarNames;
    // The progression track's milestones.
    std::shared_ptr<const GodMilestones> milestones;
    // The armory's gods and the main menu's god strip.
    std::shared_ptr<const ArmoryContent> armory;
    // The talent card catalogue.
    std::shared_ptr<const TalentCards> talentCards;
    std::shared_ptr<const engine::SoundBank> sounds;
    // The art manifest's pictures; empty when the content has no art folder.
    std::shared_ptr<const engine::ArtCatalog> art;
    // Every problem found, in the order found; each was logged when found.
    std::vector<std::string> warnings;
    // False when the game cannot be built from this content at all: no usable units.json, a
    // soldier class or a god without its record, no in-battle cards.
    bool buildable = false;
    // Why not, when not: one line naming the file and the reason ("units.json: cannot read
    // /x/units.json; the game cannot start without it"). Not among the warnings.
    std::string refusal;

    // Reads the content folder (the shipped one when empty).
    static std::shared_ptr<const GameContent> Load(std::string contentDir = {});
};
