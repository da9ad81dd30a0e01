// Every picture the content and the game scene ask for must be one the art manifest lists: a
// name that is not there draws as nothing in the window (and only says so once, in the log).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Image.h"
#include "game/battle/UnitTemplates.h"
#include "game/cards/GodInfoBar.h"
#include "game/data/Analytics.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

// The two flags turn exceptions off and allow comments in the JSON. A missing or broken file gives
// a discarded value, so callers test is_object before they index it.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false, true);
}

// Parsed on the first call and shared by the tests in this file. Being const, it cannot grow
// missing keys, so a key must be known to exist before it is indexed.
const nlohmann::json& Manifest() {
    static const nlohmann::json m = ReadJson(DefaultContentDir() + "/art/manifest.json");
    return m;
}

// Needs a manifest that has "sprites"; the first test asserts that before it looks anything up.
bool Listed(const std::string& name) {
    return Manifest()["sprites"].contains(name);
}

// Names asked for, each with the first place that asked for it.
class NameLog {
  public:
    // emplace keeps the place that was logged first when a name comes again. An empty name is not
    // counted as a request for a picture.
    void Add(const std::string& name, const std::string& where) {
        if (!name.empty()) names_.emplace(name, where);
    }
    // A renderer without a sprite asks for nothing, so null is skipped.
    void Add(const engine::SpritePtr& sprite, const std::string& where) {
        if (sprite) Add(sprite->name, where);
    }
    // Overload resolution picks the matching Add for the element type, so lists of names and lists
    // of sprites both work.
    template <class List> void AddAll(const List& names, const std::string& where) {
        for (const auto& n : names)
            Add(n, where);
    }
    // The names the manifest does not list, as "name (where)".
    std::vector<std::string> Unlisted() const {
        // The map is ordered by name, so the report comes out in the same order on each run.
        std::vector<std::string> out;
        for (auto& [name, where] : names_)
            if (!Listed(name)) out.push_back(name + " (" + where + ")");
        return out;
    }
    size_t size() const { return names_.size(); }

  private:
    std::map<std::string, std::string> names_;
};

// Collects every name first and compares once at the end, so a single failure lists all unlisted
// pictures with the records that asked for them.
TEST(ContentSpriteNames, EveryRecordNamesAListedPicture) {
    ASSERT_TRUE(Manifest().is_object() && Manifest().contains("sprites"));
    NameLog log;
    BattleContent c = LoadBattleContent(DefaultContentDir());
    ASSERT_TRUE(c.warnings.empty());
    log.AddAll(c.playerBody, "units.json bodies.player");
    log.AddAll(c.enemyBody, "units.json bodies.enemy");
    EXPECT_EQ(c.playerBody.size(), 3u) << "one body per soldier class";
    EXPECT_EQ(c.enemyBody.size(), 3u) << "one body per soldier class";
    for (auto& s : c.soldiers) {
        // Emptiness needs its own check because NameLog drops empty names. Gods, arrows and
        // effects have no such check, so theirs may be empty.
        EXPECT_FALSE(s.weapon.empty()) << s.name << " has no weapon picture";
        log.Add(s.weapon, "units.json soldiers " + s.name + ".weapon");
    }
    for (auto& g : c.gods)
        log.Add(g.bodySprite, "units.json gods " + g.name + ".bodySprite");
    for (auto& a : c.arrows)
        log.Add(a.sprite, "units.json arrows " + a.name + ".sprite");
    for (auto& m : c.meteorites) {
        EXPECT_FALSE(m.sprite.empty()) << m.name << " has no picture";
        log.Add(m.sprite, "units.json meteorites " + m.name + ".sprite");
    }
    for (auto& e : c.effects)
        log.Add(e.sprite, "units.json effects " + e.name + ".sprite");
    for (auto& u : c.upgradeLooks) {
        std::string at = "units.json upgradeLooks god " + std::to_string(static_cast<int>(u.god));
        log.AddAll(u.helmets, at + ".helmets");
        log.AddAll(u.tankWeapons, at + ".tankWeapons");
        log.AddAll(u.archerWeapons, at + ".archerWeapons");
        log.AddAll(u.healerWeapons, at + ".healerWeapons");
        log.AddAll(std::vector{u.tankArmour, u.archerArmour, u.healerArmour}, at + " armour");
    }
    EXPECT_GE(c.island.grounds.size(), 2u) << "islands pick from several grounds";
    log.AddAll(c.island.grounds, "units.json island.grounds");
    log.Add(c.island.startGround, "units.json island.startGround");

    // A card without an Icon yields an empty string and is ignored by the log.
    nlohmann::json cards = ReadJson(DefaultContentDir() + "/cards.json");
    ASSERT_TRUE(cards.is_object());
    for (const char* list : {"cards", "godCards"})
        for (auto& card : cards[list])
            log.Add(card.value("Icon", std::string()), std::string("cards.json ") + list + " " +
                                                           card.value("CardName", std::string()) + ".Icon");
    InfoBarNames bar = InfoBarNames::Load(DefaultContentDir() + "/infobar.json");
    log.AddAll(bar.flagSprites, "infobar.json flagSprites");
    log.AddAll(bar.robotFlagSprites, "infobar.json robotFlagSprites");

    // An empty log has no unlisted names and would pass the next line, so this makes sure that the
    // names were really gathered.
    EXPECT_GT(log.size(), 50u);
    EXPECT_EQ(log.Unlisted(), std::vector<std::string>{});
}

// With Radius 6 and groundWalkRadius 2 the ground is scaled by 3. A picture drawn for a walking
// area of 4 would then show one of 12 where the soldiers use 6.
TEST(ContentSpriteNames, GroundsAreDrawnForTheWalkingAreaTheContentScalesBy) {
    // The island scales its ground by Radius / groundWalkRadius; a picture drawn for another
    // walking area would put soldiers on the beach or in the sea.
    BattleContent c = LoadBattleContent(DefaultContentDir());
    std::vector<std::string> grounds = c.island.grounds;
    // The start island has its own ground field, so it is added to a copy of the list and held to
    // the same rule.
    grounds.push_back(c.island.startGround);
    for (const std::string& g : grounds) {
        ASSERT_TRUE(Listed(g)) << g;
        const auto& rec = Manifest()["sprites"][g];
        ASSERT_TRUE(rec.contains("walkRadius")) << g;
        EXPECT_FLOAT_EQ(rec["walkRadius"][0].get<float>(), c.island.groundWalkRadius.x) << g;
        EXPECT_FLOAT_EQ(rec["walkRadius"][1].get<float>(), c.island.groundWalkRadius.y) << g;
    }
}

// Everything drawn in a played level: the names the scene's objects, the templates and the
// pooled looks hold, sampled while the built-in player plays through the first islands.
TEST(ContentSpriteNames, APlayedLevelAsksOnlyForListedPictures) {
    // The store and analytics scopes are declared before the engine. Locals are destroyed in
    // reverse order, so the engine goes first, while both scopes are still in place.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::LogCapture quiet;
    engine::Engine engine(nullptr, 3);
    AutoPlayer player(engine);
    // The loader scene is loaded by index on the next line, so the scenes have to be registered
    // first.
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);

    NameLog log;
    // Can run as often as needed, because the log ignores names it already has.
    auto sample = [&] {
        for (auto* r : engine.FindObjectsOfType<engine::SpriteRenderer>(true))
            log.Add(r->sprite, "sprite renderer on " + r->gameObject().name());
        for (auto* i : engine.FindObjectsOfType<engine::Image>(true))
            log.Add(i->sprite, "image on " + i->gameObject().name());
        for (auto* p : engine.FindObjectsOfType<engine::ParticleEffect>(true))
            log.Add(p->sprite, "particles on " + p->gameObject().name());
        // The bar's lists are read whole, which also covers pictures that no image is showing at
        // the moment.
        for (auto* b : engine.FindObjectsOfType<GodInfoBar>(true)) {
            log.AddAll(b->barTopSprites, "info bar tops");
            log.AddAll(b->flagIcons, "info bar flags");
            log.AddAll(b->robotFlagIcons, "info bar robot flags");
        }
    };
    // Two fights and the island choices around them.
    for (int frame = 0; frame < 30 * 120 && player.levels().empty(); ++frame) {
        engine.Step();
        player.Tick();
        // Walking all objects on every frame would be slow. Every tenth frame makes at most 360
        // samples.
        if (frame % 10 == 0) sample();
    }
    // Fails if the run produced hardly any pictures, in which case the next check would prove
    // little.
    EXPECT_GT(log.size(), 40u);
    EXPECT_EQ(log.Unlisted(), std::vector<std::string>{});
}

} // namespace
