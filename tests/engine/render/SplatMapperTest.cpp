/*
 * Paints splats into a small map and reads single pixels back to check place, size, blending and
 * brush shape. Init must come first, since it creates the map that later splats draw into and
 * hands it to the ground material when one is given. The random source is seeded with a fixed
 * number, so each run repeats the same rotations.
 */
#include "engine/render/SplatMapper.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(SplatMapper, ASplatPaintsItsColourAroundItsPointAndLeavesTheRestClear) {
    engine::SplatMapper mapper;
    engine::SplatMaterial ground;
    auto map = mapper.Init({64, 64}, &ground, nullptr);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 64);
    EXPECT_EQ(ground.textures.at("_Splat"), map);
    EXPECT_EQ(mapper.drawMaterial->shader, "Unlit/SplatMap");
    engine::Random random(3);
    mapper.SplatAtCoordinate({0.25f, 0.5f}, Color{1, 0, 0, 1}, random, 2); // a 16-pixel spot
    // On a 64-pixel map the coordinate (0.25, 0.5) is pixel (16, 32), the centre of the spot.
    EXPECT_EQ(map->Get(16, 32), (Color{1, 0, 0, 1}));
    EXPECT_EQ(map->Get(48, 32), Color::clear());
    // Pixel 45 lies 13 above the centre row 32.
    EXPECT_EQ(map->Get(16, 45), Color::clear()) << "outside the spot's radius of 8";
    float r = mapper.drawMaterial->floats.at("_Rotation");
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 6.4f);

    // A half-strength blue splat over the red mixes them; alpha stays full.
    mapper.SplatAtCoordinate({0.25f, 0.5f}, Color{0, 0, 1, 0.5f}, random, 2);
    Color mixed = map->Get(16, 32);
    // Blending gives 0.5 of the new colour plus 0.5 of the old; the tolerance is one step of an
    // 8-bit channel.
    EXPECT_NEAR(mixed.r, 0.5f, 1 / 255.0f);
    EXPECT_NEAR(mixed.b, 0.5f, 1 / 255.0f);
    EXPECT_EQ(mixed.a, 1);
}

TEST(SplatMapper, TheBrushPictureGivesTheShapeAndDisposeLetsTheMapGo) {
    auto brush = std::make_shared<engine::RenderTexture>(4, 4);
    brush->Set(1, 1, Color::white()); // one opaque cell of sixteen
    engine::SplatMapper mapper;
    auto map = mapper.Init({32, 32}, nullptr, brush);
    engine::Random random(1);
    mapper.SplatAtCoordinate({0.5f, 0.5f}, Color::green(), random, 0.25f); // a 16-pixel brush
    int painted = 0;
    for (auto& p : map->pixels)
        painted += p.a > 0 ? 1 : 0;
    // The wide tolerance allows for the cell's edges falling differently on the pixels when the
    // brush is turned.
    EXPECT_NEAR(painted, 16, 8) << "about one cell of 4 x 4 pixels";
    mapper.Dispose();
    EXPECT_FALSE(mapper.splatMap);
    // A splat after Dispose has no map to draw on and must simply return.
    mapper.SplatAtCoordinate({0.5f, 0.5f}, Color::green(), random);
}

} // namespace
