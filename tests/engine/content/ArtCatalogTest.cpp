/*
 * Feeds ArtCatalog manifests with good, damaged and missing parts, and checks both the pictures it
 * keeps and the warnings it gives. A bad field costs that field, a picture without a file costs
 * the picture, and a manifest without sprites leaves the catalog empty.
 */
#include "engine/content/ArtCatalog.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::ArtCatalog;
using engine::content::ContentReport;

TEST(ArtCatalog, ReadsPicturesAndReportsTheOnesItCannotUse) {
    auto manifest = nlohmann::json::parse(R"({
        "sprites": {
            "hero": {"file": "hero.svg", "size": [2, 3], "pivot": [0.5, 0], "slice": [1, 2, 3, 4]},
            "button": {"file": "button.svg", "space": "ui", "size": "big"},
            "ghost": {"size": [1, 1]}
        },
        "inlineSprites": {"0": "hero", "first": "button"}
    })");
    ContentReport report;
    engine::LogCapture log;
    ArtCatalog art;
    // Still true with three faults in the manifest, as there is a sprites record to read. The
    // folder given here is put before each picture's file name.
    ASSERT_TRUE(art.Read(manifest, "/art", report));

    const auto* hero = art.Find("hero");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->file, "/art/hero.svg");
    EXPECT_TRUE(hero->world);
    EXPECT_FLOAT_EQ(hero->size.y, 3);
    EXPECT_FLOAT_EQ(hero->pivot.y, 0);
    ASSERT_TRUE(hero->slice);
    EXPECT_FLOAT_EQ((*hero->slice)[3], 4);
    const auto* button = art.Find("button");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->world);
    EXPECT_FLOAT_EQ(button->size.x, 1) << "a bad size keeps the default";
    EXPECT_FALSE(art.Has("ghost"));
    // The text key "0" is looked up as the number 0 and leads to the very entry that Find returns,
    // so the pointers are equal. "first" has no number and is dropped.
    EXPECT_EQ(art.InlineSprite(0), hero);

    EXPECT_EQ(report.warnings(),
              (std::vector<std::string>{
                  "art/manifest.json: sprites.button.size: expected [x, y]; using [1, 1]",
                  "art/manifest.json: sprites.ghost.file: missing; using nothing (sprite skipped)",
                  "art/manifest.json: inlineSprites.first: key is not a number; using nothing "
                  "(ignored)",
              }));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST(ArtCatalog, AManifestWithoutSpritesOrFileLeavesItEmpty) {
    ContentReport report;
    engine::LogCapture log;
    ArtCatalog art;
    // Both calls add to one report: the first manifest is readable but lacks its sprites, the
    // second cannot be opened at all.
    EXPECT_FALSE(art.Read(nlohmann::json::parse(R"({"version": 1})"), "/art", report));
    EXPECT_FALSE(art.Load("/nonexistent/art", &report));
    EXPECT_EQ(art.size(), 0u);
    EXPECT_EQ(
        report.warnings(),
        (std::vector<std::string>{"art/manifest.json: sprites: missing record; using no pictures",
                                  "art/manifest.json: cannot read /nonexistent/art/manifest.json; using no "
                                  "pictures"}));
    // An unreadable manifest is logged as an error, although its line sits among the report's
    // warnings.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "art/manifest.json: cannot read"), 1);
}

} // namespace
