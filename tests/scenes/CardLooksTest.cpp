/*
 * Checks how the art manifest's backgrounds and colours are loaded and how they reach the cards on
 * screen. The loading tests call CardLooks directly, once on the shipped content and once on a
 * small broken manifest. The display tests start the real game scenes through GameScene, then make
 * cards from the "UI/Card" template or open the god card popup and compare the sprites shown. The
 * selected god is shared static game data, so it is set after the scene's save scope is open and
 * before the cards are made.
 */
#include "game/cards/CardLooks.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/cards/Card.h"
#include "game/cards/CardElement.h"
#include "game/cards/GodCardsPopup.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using GodType = Enums::GodType;

// The environment variable wins; without it the folder fixed at build time is used, so the tests
// do not depend on the working directory.
std::string ContentDir() {
    const char* dir = std::getenv("PANTHEON_CONTENT_DIR");
    return dir ? dir : PANTHEON_SOURCE_CONTENT_DIR;
}

// Gives an empty string for a missing image as well as for an image without a sprite, so a
// comparison fails with a readable message instead of a crash.
std::string SpriteName(const engine::Image* image) {
    return image && image->sprite ? image->sprite->name : "";
}

// The game scene as the window shows it, on a fresh in-memory save.
struct GameScene {
    // The store comes first, then the scope, then the engine: members are destroyed in reverse, so
    // the engine goes while its save is still there.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine engine{nullptr, 1};

    GameScene() {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kLoaderSceneIndex);
        // Gives the loader a few frames to bring up the game scene before a test asks for its
        // objects.
        engine.RunFrames(3);
    }

    Card& MakeCard(GodType cardGod) {
        const auto* tmpl = engine.resources().FindTemplate("UI/Card");
        EXPECT_NE(tmpl, nullptr);
        auto* card = engine.Instantiate(*tmpl).GetComponent<Card>();
        CardBase data;
        data.CardName = "Bowmen";
        data.Description = "archers join the army";
        data.CardGodType = cardGod;
        card->Init(data, true);
        return *card;
    }
};

TEST(CardLooks, TheShippedManifestNamesABackgroundAndAColourForEveryGod) {
    const CardLooks looks = CardLooks::Load(ContentDir());
    // The sizes are asserted first because the loop and the colour check below index into these
    // lists.
    ASSERT_EQ(looks.godBackgrounds.size(), 7u);
    ASSERT_EQ(looks.godColors.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(looks.godBackgrounds[i]->name, "card_bg_god" + std::to_string(i));
    EXPECT_EQ(looks.godColors[1], engine::Color::FromHex(0xE8602C));
    EXPECT_EQ(looks.offensiveBackground->name, "godcard_bg_offensive");
    EXPECT_EQ(looks.defensiveBackground->name, "godcard_bg_defensive");
}

// The two lists fail differently: a background list of the wrong length is dropped whole, while a
// colour list of the right length loses just the entry that cannot be read.
TEST(CardLooks, ABadListIsReportedAndTheBuiltInLooksStay) {
    const auto dir = std::filesystem::temp_directory_path() / "pantheon_card_looks";
    std::filesystem::create_directories(dir / "art");
    // The manifest has one background where 7 are expected, one unreadable colour among seven, and
    // no godCardBackgrounds at all. Each of the three must leave its own warning.
    std::ofstream(dir / "art/manifest.json")
        << R"({"cardBackgrounds": ["only_one"], "godColors": ["#112233", "red", "#000000", "#000000",
              "#000000", "#000000", "#000000"]})";
    engine::LogCapture log;
    const CardLooks looks = CardLooks::Load(dir.string());
    // The folder goes before the checks, so a failed expectation leaves nothing behind in the
    // temporary directory.
    std::filesystem::remove_all(dir);

    EXPECT_EQ(looks.godBackgrounds[3]->name, "card_bg_god3") << "a short list is not used at all";
    EXPECT_EQ(looks.godColors[0], engine::Color::FromHex(0x112233));
    EXPECT_EQ(looks.godColors[1], engine::Color::white()) << "a colour that does not read stays white";
    EXPECT_EQ(looks.offensiveBackground->name, "godcard_bg_offensive");
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "art/manifest.json: cardBackgrounds: expected a list of 7 names; using the built-in names"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"red\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "art/manifest.json: godCardBackgrounds"));
}

TEST(CardLooks, ACardWearsItsGodsBackgroundAndGlowAndAGenericCardTheSelectedGods) {
    GameScene scene;
    GameData::UnlockGod(GodType::GodOfNature);
    GameData::set_CurrentSelectedGod(GodType::GodOfNature);
    const CardLooks looks = CardLooks::Load(ContentDir());
    struct Case {
        GodType cardGod;
        int shownGod;
    };
    // The first two cards carry their own god and show backgrounds 2 and 6 although another god is
    // selected. The Default card has none and takes number 4, that of the selected GodOfNature.
    for (const Case c :
         {Case{GodType::GodOfMagic, 2}, Case{GodType::GodOfBlood, 6}, Case{GodType::Default, 4}}) {
        SCOPED_TRACE(static_cast<int>(c.cardGod));
        Card& card = scene.MakeCard(c.cardGod);
        EXPECT_EQ(SpriteName(card.cardBG.get()), "card_bg_god" + std::to_string(c.shownGod));
        ASSERT_TRUE(card.effects);
        EXPECT_TRUE(card.effects->activeSelf());
        auto* glow = card.effects->GetComponentInChildren<engine::Image>(true);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->color, looks.godColors[static_cast<size_t>(c.shownGod)]);
    }
}

TEST(CardLooks, TheGodCardOfferShowsTheOffensiveCardOnItsArtAndTheDefensiveOnIts) {
    GameScene scene;
    GameData::set_CurrentSelectedGod(GodType::GodOfWar);
    CanvasController::Open(CanvasController::Popups::GodCardsPopup);
    // Leaves the popup time to open and spawn its two cards before they are counted.
    scene.engine.RunSeconds(1.5f);
    auto* popup = CanvasController::GetPopup<GodCardsPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->spawnedCards.size(), 2u);
    // The entries are checked before they are followed below, since an empty one would crash the
    // test.
    ASSERT_TRUE(popup->spawnedCards[0] && popup->spawnedCards[1]);
    EXPECT_EQ(SpriteName(popup->spawnedCards[0]->cardBG.get()), "godcard_bg_offensive");
    EXPECT_EQ(SpriteName(popup->spawnedCards[1]->cardBG.get()), "godcard_bg_defensive");
    for (auto& element : popup->spawnedCards)
        EXPECT_FALSE(element->title->text().empty()) << "the card reads its name";
}

} // namespace
