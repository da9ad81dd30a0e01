// The box of a picture's pixels that are not fully clear: the software window copies only that
// part, so it must hold every pixel that changes what is under it.
#include "SurfacePixels.h"
#include "engine/platform/sdl/PictureCache.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using engine::sdl::PictureCache;
using namespace surface_pixels;

namespace {
// A software renderer drawing into a picture in memory that starts as noise, so a pixel
// blended where it should not be shows.
struct Target {
    static constexpr int kSize = 160;
    sdl::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr;

    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    void Noise() {
        Uint32 seed = 12345;
        for (int y = 0; y < kSize; ++y) {
            auto* row = Row(*surface, y);
            for (int x = 0; x < kSize; ++x) {
                seed = seed * 1664525u + 1013904223u;
                row[x] = seed;
            }
        }
    }
    // The picture after copying `src` of `t` to `to` over the noise.
    std::vector<Uint32> Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& to) {
        Noise();
        SDL_RenderCopy(renderer, t, &src, &to);
        SDL_RenderFlush(renderer);
        return Pixels(*surface);
    }
};

// A copy of the whole texture and one of its visible box only, at the same place, over the
// same noise, with the colour and fade the texture carries: the two pictures must be the same.
void ExpectSameAsWholeCopy(Target& target, SDL_Texture* t, const SDL_Rect& box) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    ASSERT_GT(box.w, 0);
    ASSERT_GT(box.h, 0);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, w);
    EXPECT_LE(box.y + box.h, h);
    const SDL_Rect whole{0, 0, w, h}, to{7, 5, w, h};
    const SDL_Rect part{to.x + box.x, to.y + box.y, box.w, box.h};
    const struct {
        Uint8 r, g, b, a;
    } tints[] = {{255, 255, 255, 255}, {255, 120, 40, 255}, {255, 255, 255, 128}, {90, 200, 255, 30}};
    for (const auto& k : tints) {
        SCOPED_TRACE(testing::Message()
                     << "tint " << int(k.r) << "," << int(k.g) << "," << int(k.b) << "," << int(k.a));
        SDL_SetTextureColorMod(t, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t, k.a);
        EXPECT_EQ(target.Copy(t, whole, to), target.Copy(t, box, part));
    }
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
}
} // namespace

TEST(VisibleBox, CopyingOnlyThePictureInsideItDrawsTheSamePixels) {
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    PictureCache cache(target.renderer);
    // Soldier layers share one tall canvas with much clear room round them; the shadow is a
    // flat ellipse; the health bar's ends are rounded.
    const struct {
        const char* art;
        float w, h;
        bool mirrored;
        bool smaller; // the box leaves some of the picture out
    } cases[] = {{"unit_player_tank_body", 37, 45, false, true},
                 {"unit_weapon_archer_L1_god1", 37, 45, true, true},
                 {"unit_cape_tank_god4", 37, 45, false, true},
                 {"unit_shadow", 26, 8, false, false},
                 {"hpbar_frame", 30, 6, false, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.art);
        const ArtEntry art = Art(k.art);
        SDL_Rect box{};
        cache.BeginFrame(1);
        SDL_Texture* t = cache.Get(art, k.w, k.h, k.mirrored, &box);
        ASSERT_NE(t, nullptr);
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        if (k.smaller) {
            EXPECT_LT(box.w * box.h, w * h);
        }
        ExpectSameAsWholeCopy(target, t, box);
    }
}

TEST(VisibleBox, ATurnedPictureKeepsEveryPixelOfItsCorners) {
    Target target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    PictureCache cache(target.renderer);
    const ArtEntry art = Art("unit_enemy_healer_body");
    long long frame = 0;
    for (float degrees : {3.0f, -7.5f, 45.0f, 90.0f}) {
        SCOPED_TRACE(degrees);
        const PictureCache::Turned* t = nullptr;
        for (int i = 0; i < 4 && !t; ++i) {
            cache.BeginFrame(++frame);
            t = cache.GetTurned(art, 60, 72, degrees < 0, degrees);
        }
        ASSERT_NE(t, nullptr);
        ExpectSameAsWholeCopy(target, t->texture.get(), t->visible);
    }
}
