// Tinted and faded copies that the software drawer blends by hand must give exactly the pixels
// SDL's own blitter gives: a side mark under a soldier is drawn this way on every frame.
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

TEST(TintedBlend, GivesSdlsPixelsForEveryTintAndClip) {
    // An odd width, so rows end between groups of four.
    auto src = Picture(37, 23), before = Picture(64, 48);
    Noise(*src, 7);
    Noise(*before, 99);
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
    const SDL_Color tints[] = {{255, 255, 255, 230}, {255, 255, 255, 1}, {255, 255, 255, 254},
                               {200, 100, 50, 255},  {0, 0, 0, 128},     {255, 255, 254, 255},
                               {90, 200, 255, 30},   {255, 255, 255, 0}};
    const struct {
        const char* name;
        SDL_Rect from;
        SDL_Point at;
        SDL_Rect clip;
    } cases[] = {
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
    for (const auto& c : cases)
        for (const SDL_Color& t : tints) {
            SCOPED_TRACE(testing::Message() << c.name << ", tint " << int(t.r) << "," << int(t.g) << ","
                                            << int(t.b) << "," << int(t.a));
            auto bySdl = Picture(64, 48), byHand = Picture(64, 48);
            SDL_SetSurfaceBlendMode(before.get(), SDL_BLENDMODE_NONE);
            SDL_BlitSurface(before.get(), nullptr, bySdl.get(), nullptr);
            SDL_BlitSurface(before.get(), nullptr, byHand.get(), nullptr);
            SDL_SetSurfaceColorMod(src.get(), t.r, t.g, t.b);
            SDL_SetSurfaceAlphaMod(src.get(), t.a);
            SDL_SetClipRect(bySdl.get(), &c.clip);
            SDL_Rect from = c.from, to{c.at.x, c.at.y, 0, 0};
            SDL_BlitSurface(src.get(), &from, bySdl.get(), &to);
            PixelRows into = Rows(*byHand);
            sdl::TintedBlend(Rows(*src), c.from, into, c.at, c.clip, t);
            EXPECT_EQ(Pixels(*bySdl), Pixels(*byHand));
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

// The same little world drawn by two software drawers into two pictures: one blends tinted
// copies itself, the other leaves every copy to SDL.
struct TwoDrawers {
    static constexpr int kW = 200, kH = 160;
    Engine e;
    ArtCatalog art;
    SurfacePtr fast = Picture(kW, kH), plain = Picture(kW, kH);
    SDL_Renderer* fastRenderer = SDL_CreateSoftwareRenderer(fast.get());
    SDL_Renderer* plainRenderer = SDL_CreateSoftwareRenderer(plain.get());
    std::unique_ptr<sdl::FrameDrawer> byHand, bySdl;

    TwoDrawers() {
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
} // namespace
