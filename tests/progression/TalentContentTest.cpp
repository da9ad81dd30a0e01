/*
 * Damages a temporary copy of the content folder and checks what the game's content load says
 * about the talent catalogue. Two cards are broken in different ways and must each give an exact
 * warning, while the catalogue keeps its full size. The file is then deleted, and the load must
 * still return, with an empty catalogue and a warning.
 */
#include "engine/core/Log.h"
#include "game/scenes/GameContent.h"
#include "store/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Compares whole lines, so a warning with extra or different wording does not count.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l == text; });
}

} // namespace

// The game's content load reads the catalogue with the other files and checks its icons
// against the art manifest, so `pantheon content check` names a bad card.
TEST(TalentContent, TheContentLoadReportsABrokenCatalogueWithItsPlace) {
    TempDir dir;
    std::filesystem::copy(DefaultContentDir(), dir.path(), std::filesystem::copy_options::recursive);
    const auto file = dir.path() / "talent_cards.json";
    nlohmann::json doc;
    {
        std::ifstream in(file);
        doc = nlohmann::json::parse(in);
    }
    // A bad icon is reported under the card's id, a bad value field under its index, so both forms
    // of place are covered.
    doc["talentCards"][0]["icon"] = "icon_no_such_picture";
    doc["talentCards"][1]["values"][0]["increaseType"] = 7;
    // The temporary stream closes at the end of this statement, which puts the edit on disk before
    // the load reads it.
    std::ofstream(file) << doc.dump(1);

    engine::LogCapture log;
    auto content = GameContent::Load(dir.path().string());
    const std::string id0 = doc["talentCards"][0]["talentCardId"];
    EXPECT_TRUE(HasLine(content->warnings, "talent_cards.json: talentCards \"" + id0 +
                                               "\".icon: unknown sprite \"icon_no_such_picture\"; using it "
                                               "anyway (it draws as nothing)"));
    EXPECT_TRUE(HasLine(content->warnings,
                        "talent_cards.json: talentCards[1].values[0].increaseType: 7 is not "
                        "one of Multiply, Power, MultiplyAndPower; using Multiply"));
    // Both damaged cards stay in the catalogue; a load that dropped them would give 15.
    EXPECT_EQ(content->talentCards->talentCards.size(), 17u);

    std::filesystem::remove(file);
    auto without = GameContent::Load(dir.path().string());
    EXPECT_TRUE(without->talentCards->talentCards.empty());
    EXPECT_TRUE(std::any_of(without->warnings.begin(), without->warnings.end(),
                            [](const std::string& l) { return l.starts_with("talent_cards.json"); }));
}
