// Copies that the software drawer blends by hand must give exactly the pixels SDL's own blitter
// gives: every soldier's pictures and health bar are drawn this way on every frame.
#include "engine/platform/sdl/SoftBlit.h"

#include "SurfacePixels.h"
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/platform/sdl/FrameDrawer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using engine::sdl::PixelRows;
using engine::sdl::SurfacePtr;
using surface_pixels::Pixels;
using surface_pixels::Row;

namespace {
SurfacePtr Picture(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// Noise, with fully clear and fully solid pixels mixed in (the two ends of every product).
void Noise(SDL_Surface& s, Uint32 seed) {
    for (int y = 0; y < s.h; ++y) {
        auto* row = Row(s, y);
        for (int x = 0; x < s.w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            Uint32 p = seed;
            if ((seed >> 8) % 7 == 0) p &= 0x00ffffffu;
            if ((seed >> 8) % 7 == 1) p |= 0xff000000u;
            row[x] = p;
        }
    }
}

PixelRows Rows(SDL_Surface& s) {
    return {s.pixels, s.pitch, s.w, s.h};
}

// Where a copy lands and what cuts it: the same cases for every kind of copy.
struct PlacedCopy {
    const char* name;
    SDL_Rect from;
    SDL_Point at;
    SDL_Rect clip;
};
const PlacedCopy kPlacements[] = {
    {"inside", {0, 0, 37, 23}, {5, 9}, {0, 0, 64, 48}},
    {"part of the source", {3, 2, 20, 11}, {40, 30}, {0, 0, 64, 48}},
    {"source box reaching out left and up", {-4, -3, 30, 20}, {10, 10}, {0, 0, 64, 48}},
    {"source box wider than the source", {20, 10, 40, 40}, {0, 0}, {0, 0, 64, 48}},
    {"off the left and top", {0, 0, 37, 23}, {-11, -6}, {0, 0, 64, 48}},
    {"off the right and bottom", {0, 0, 37, 23}, {50, 40}, {0, 0, 64, 48}},
    {"narrowed by the clip", {0, 0, 37, 23}, {5, 9}, {12, 14, 9, 5}},
    {"clip beyond the picture", {0, 0, 37, 23}, {40, 30}, {30, 20, 100, 100}},
    {"empty clip", {0, 0, 37, 23}, {5, 9}, {10, 10, 0, 0}},
    {"wholly outside", {0, 0, 37, 23}, {70, 0}, {0, 0, 64, 48}},
};

// One copy of noise onto noise by SDL and by `byHand`, for every placement: the same pixels.
template <class ByHand> void ExpectSdlsPixels(SDL_BlendMode mode, SDL_Color tint, ByHand byHand) {
    // An odd width, so rows end between groups of four.
    auto src = Picture(37, 23), before = Picture(64, 48);
    Noise(*src, 7);
    Noise(*before, 99);
    SDL_SetSurfaceBlendMode(src.get(), mode);
    SDL_SetSurfaceColorMod(src.get(), tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(src.get(), tint.a);
    SDL_SetSurfaceBlendMode(before.get(), SDL_BLENDMODE_NONE);
    for (const auto& c : kPlacements) {
        SCOPED_TRACE(c.name);
        auto bySdl = Picture(64, 48), mine = Picture(64, 48);
        SDL_BlitSurface(before.get(), nullptr, bySdl.get(), nullptr);
        SDL_BlitSurface(before.get(), nullptr, mine.get(), nullptr);
        SDL_SetClipRect(bySdl.get(), &c.clip);
        SDL_Rect from = c.from, to{c.at.x, c.at.y, 0, 0};
        SDL_BlitSurface(src.get(), &from, bySdl.get(), &to);
        PixelRows into = Rows(*mine);
        byHand(Rows(*src), c.from, into, c.at, c.clip);
        EXPECT_EQ(Pixels(*bySdl), Pixels(*mine));
    }
}

TEST(TintedBlend, GivesSdlsPixelsForEveryTintAndClip) {
    const SDL_Color tints[] = {{255, 255, 255, 230}, {255, 255, 255, 1}, {255, 255, 255, 254},
                               {200, 100, 50, 255},  {0, 0, 0, 128},     {255, 255, 254, 255},
                               {90, 200, 255, 30},   {255, 255, 255, 0}};
    for (const SDL_Color& t : tints) {
        SCOPED_TRACE(testing::Message()
                     << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b) << "," << int(t.a));
        ExpectSdlsPixels(SDL_BLENDMODE_BLEND, t,
                         [&](const PixelRows& from, SDL_Rect box, PixelRows& into, SDL_Point at,
                             const SDL_Rect& clip) { sdl::TintedBlend(from, box, into, at, clip, t); });
    }
}

TEST(PlainBlend, GivesSdlsPixelsForEveryClip) {
    if (!sdl::PlainBlendMatchesSdl()) GTEST_SKIP() << "SDL blends untinted copies with other rounding here";
    ExpectSdlsPixels(SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, sdl::PlainBlend);
}

TEST(PlainBlend, OpaqueCopyGivesSdlsPixels) {
    ExpectSdlsPixels(SDL_BLENDMODE_NONE, {255, 255, 255, 255}, sdl::PlainCopy);
}

TEST(PlainBlend, GivesSdlsPixelsForEveryAlphaAndChannel) {
    if (!sdl::PlainBlendMatchesSdl()) GTEST_SKIP() << "SDL blends untinted copies with other rounding here";
    // Over the blits, every source alpha with every source red against every destination red
    // (the other channels and the destination's alpha noise); neighbours differ in alpha, so
    // groups of four mix clear, solid and faint pixels.
    auto src = Picture(256, 256), bySdl = Picture(256, 256), mine = Picture(256, 256);
    auto under = Picture(256, 256);
    Noise(*under, 5);
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
    Uint32 seed = 3;
    for (Uint32 alpha = 0; alpha < 256; ++alpha) {
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const Uint32 a = (alpha + static_cast<Uint32>(x)) & 0xff;
                Row(*src, y)[x] = a << 24 | static_cast<Uint32>(x) << 16 | (seed >> 16);
                const Uint32 d = (Row(*under, y)[x] & 0xff00ffffu) | static_cast<Uint32>(y) << 16;
                Row(*bySdl, y)[x] = Row(*mine, y)[x] = d;
            }
        SDL_BlitSurface(src.get(), nullptr, bySdl.get(), nullptr);
        PixelRows into = Rows(*mine);
        sdl::PlainBlend(Rows(*src), {0, 0, 256, 256}, into, {0, 0}, {0, 0, 256, 256});
        ASSERT_EQ(Pixels(*bySdl), Pixels(*mine)) << "blit " << alpha;
    }
}

TEST(TintedBlend, StandsInOnlyForTintedCopies) {
    EXPECT_FALSE(sdl::TakesGeneralBlit({255, 255, 255, 255}));
    EXPECT_TRUE(sdl::TakesGeneralBlit({255, 255, 255, 230}));
    EXPECT_TRUE(sdl::TakesGeneralBlit({255, 254, 255, 255}));
}

std::string ArtDir() {
    const char* env = std::getenv("PANTHEON_CONTENT_DIR");
    return std::string(env ? env : PANTHEON_SOURCE_CONTENT_DIR) + "/art";
}

// The same little world drawn by two software drawers into two pictures: one blends unscaled
// copies itself, the other leaves every copy to SDL.
struct TwoDrawers {
    static constexpr int kW = 200, kH = 160;
    Engine e;
    ArtCatalog art;
    SurfacePtr fast = Picture(kW, kH), plain = Picture(kW, kH);
    SDL_Renderer* fastRenderer = SDL_CreateSoftwareRenderer(fast.get());
    SDL_Renderer* plainRenderer = SDL_CreateSoftwareRenderer(plain.get());
    std::unique_ptr<sdl::FrameDrawer> byHand, bySdl;

    // `scaleQuality`: how the drawers' textures are scaled, as SDL's hint names it.
    explicit TwoDrawers(const char* scaleQuality = "linear") {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, scaleQuality);
        art.Load(ArtDir());
        const std::vector<std::string> layers{"Background", "Ground", "Default", "Foreground"};
        byHand = std::make_unique<sdl::FrameDrawer>(fastRenderer, art, layers, fast.get());
        bySdl = std::make_unique<sdl::FrameDrawer>(plainRenderer, art, layers);
        e.GetSystem<Screen>().SetSize(kW, kH);
        auto& camGo = e.CreateGameObject("Main Camera");
        camGo.set_tag("MainCamera");
        camGo.transform().set_position({0, 0, -10});
        auto& cam = camGo.AddComponent<Camera>();
        cam.orthographicSize = 2;
        cam.backgroundColor = Color::FromHex(0x2a6f97);
    }
    ~TwoDrawers() {
        byHand.reset();
        bySdl.reset();
        SDL_DestroyRenderer(fastRenderer);
        SDL_DestroyRenderer(plainRenderer);
        SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    }
    SpriteRenderer& Sprite(const char* name, Vector3 at, Color color, int order) {
        auto& go = e.CreateGameObject(name);
        go.transform().set_position(at);
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(name);
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    // Draws a few frames (pictures drawn at a steady size get rasters of exactly that size,
    // which are copied unscaled) and gives the last frame of each.
    void Draw(int frames = 4) {
        for (int i = 0; i < frames; ++i) {
            byHand->Draw(e, {0, 0, kW, kH});
            bySdl->Draw(e, {0, 0, kW, kH});
        }
        SDL_RenderFlush(fastRenderer);
        SDL_RenderFlush(plainRenderer);
    }
};

TEST(TintedBlend, DrawerBlendingByHandDrawsWhatSdlDraws) {
    TwoDrawers d;
    ASSERT_TRUE(d.fastRenderer && d.plainRenderer);
    // Faded, tinted, turned and half off the picture, overlapping, over a solid soldier.
    d.Sprite("unit_enemy_tank_body", {0, 0, 0}, Color::white(), 0);
    auto& mark = d.Sprite("unit_shadow", {0.2f, -0.3f, 0}, Color(1, 1, 1, 0.9f), 1);
    mark.transform().set_localScale({1.5f, 1.5f, 1});
    d.Sprite("unit_enemy_archer_body", {0.6f, 0.2f, 0}, Color(1, 0.5f, 0.4f, 1), 2);
    auto& turned = d.Sprite("unit_enemy_healer_body", {-0.8f, 0.4f, 0}, Color(1, 1, 1, 0.5f), 3);
    turned.transform().set_localEulerAngles({0, 0, 7});
    d.Sprite("unit_shadow", {3.4f, 1.9f, 0}, Color(0.3f, 0.6f, 1, 0.7f), 4);
    d.Draw();
    const std::vector<Uint32> byHand = Pixels(*d.fast), bySdl = Pixels(*d.plain);
    EXPECT_EQ(byHand, bySdl);

    // The faded mark shows: without it, the picture is another.
    mark.set_enabled(false);
    d.Draw(1);
    EXPECT_NE(Pixels(*d.fast), byHand);
    EXPECT_EQ(Pixels(*d.fast), Pixels(*d.plain));
}

// A picture's first frames at a new size are copied scaled from a raster of a nearby size (as a
// part-filled health bar always is): smoothly or to the nearest pixel, by hand or by SDL, the
// same picture.
TEST(ScaledBlend, DrawerScalingByHandDrawsWhatSdlDraws) {
    for (const char* quality : {"linear", "nearest"}) {
        SCOPED_TRACE(quality);
        TwoDrawers d(quality);
        ASSERT_TRUE(d.fastRenderer && d.plainRenderer);
        d.Sprite("unit_enemy_tank_body", {0, 0, 0}, Color::white(), 0);
        d.Sprite("unit_shadow", {0.2f, -0.3f, 0}, Color(1, 1, 1, 0.9f), 1)
            .transform()
            .set_localScale({1.3f, 0.7f, 1});
        d.Sprite("unit_enemy_archer_body", {0.6f, 0.2f, 0}, Color(1, 0.5f, 0.4f, 1), 2);
        d.Sprite("unit_enemy_healer_body", {3.3f, -1.8f, 0}, Color::white(), 3); // cut by the edge
        const std::vector<Uint32> background(Pixels(*d.fast).size(), 0);
        d.Draw(1);
        EXPECT_EQ(Pixels(*d.fast), Pixels(*d.plain));
        EXPECT_NE(Pixels(*d.fast), background);
    }
}
} // namespace

namespace {
// SDL's software renderer copying a texture of noise, scaled, onto noise, beside the same copy
// done by hand: a health bar's part-filled bar is drawn a pixel narrower than its raster.
TEST(ScaledBlend, GivesTheSoftwareRenderersPixels) {
    auto src = Picture(37, 23), under = Picture(64, 48);
    Noise(*src, 11);
    Noise(*under, 42);
    const struct {
        const char* name;
        SDL_Rect from, to;
    } cases[] = {
        {"a pixel narrower", {0, 0, 8, 2}, {10, 10, 7, 2}},
        {"narrower and shorter", {0, 0, 37, 23}, {3, 4, 31, 19}},
        {"part of the source, shrunk", {5, 3, 20, 10}, {40, 30, 13, 7}},
        {"grown", {2, 2, 9, 6}, {0, 0, 50, 40}},
        {"one pixel spread wide", {36, 22, 1, 1}, {60, 0, 4, 48}},
        {"a row longer than one run", {0, 0, 37, 1}, {0, 47, 64, 1}},
    };
    const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 230}, {200, 100, 50, 128}};
    for (const auto& c : cases)
        for (const SDL_Color& t : tints) {
            SCOPED_TRACE(testing::Message() << c.name << ", tint " << int(t.r) << "," << int(t.a));
            auto bySdl = Picture(64, 48), mine = Picture(64, 48);
            SDL_SetSurfaceBlendMode(under.get(), SDL_BLENDMODE_NONE);
            SDL_BlitSurface(under.get(), nullptr, bySdl.get(), nullptr);
            SDL_BlitSurface(under.get(), nullptr, mine.get(), nullptr);
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(bySdl.get());
            ASSERT_TRUE(r);
            SDL_Texture* tex =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 37, 23);
            SDL_UpdateTexture(tex, nullptr, src->pixels, src->pitch);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
            SDL_SetTextureAlphaMod(tex, t.a);
            SDL_RenderCopy(r, tex, &c.from, &c.to);
            SDL_RenderFlush(r);
            SDL_DestroyTexture(tex);
            SDL_DestroyRenderer(r);
            PixelRows into = Rows(*mine);
            ASSERT_TRUE(sdl::ScaledBlend(Rows(*src), c.from, into, c.to, {0, 0, 64, 48}, t));
            EXPECT_EQ(Pixels(*bySdl), Pixels(*mine));
        }
}

// Where SDL would cut a scaled copy first, the copy is left to it, and nothing is drawn.
TEST(ScaledBlend, LeavesCutCopiesToSdl) {
    auto src = Picture(37, 23), dst = Picture(64, 48);
    Noise(*src, 1);
    const std::vector<Uint32> before = Pixels(*dst);
    PixelRows into = Rows(*dst);
    const struct {
        const char* name;
        SDL_Rect from, to, clip;
    } cases[] = {
        {"source box reaching out", {30, 0, 10, 10}, {0, 0, 5, 5}, {0, 0, 64, 48}},
        {"off the left", {0, 0, 10, 10}, {-1, 0, 5, 5}, {0, 0, 64, 48}},
        {"off the bottom", {0, 0, 10, 10}, {0, 44, 5, 5}, {0, 0, 64, 48}},
        {"across the clip", {0, 0, 10, 10}, {8, 8, 5, 5}, {0, 0, 10, 10}},
        {"clip beyond the picture", {0, 0, 10, 10}, {60, 0, 5, 5}, {0, 0, 100, 100}},
        {"nothing to draw", {0, 0, 10, 10}, {0, 0, 0, 5}, {0, 0, 64, 48}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(sdl::ScaledBlend(Rows(*src), c.from, into, c.to, c.clip, {255, 255, 255, 255}))
            << c.name;
    EXPECT_EQ(Pixels(*dst), before);
}
} // namespace
