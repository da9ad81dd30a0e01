#include "engine/platform/sdl/PictureCache.h"

#include "SurfacePixels.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using engine::sdl::PictureCache;
using surface_pixels::Art;

namespace {
// A software renderer drawing into a picture in memory, and the cache under test on it.
struct Canvas {
    sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    PictureCache cache{renderer};
    long long frame = 0;

    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    // Asks for `art` at `w` x `h` on the next frame; returns the texture's own size.
    std::pair<int, int> Frame(const ArtEntry& art, float w, float h) {
        cache.BeginFrame(++frame);
        SDL_Texture* t = cache.Get(art, w, h);
        cache.Trim();
        return Size(t);
    }
    static std::pair<int, int> Size(SDL_Texture* t) {
        int w = 0, h = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {w, h};
    }
    // The texture's pixels exactly as stored (copied over a cleared picture, no blending).
    std::vector<Uint32> Pixels(SDL_Texture* t) {
        auto [w, h] = Size(t);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        SDL_BlendMode old;
        SDL_GetTextureBlendMode(t, &old);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, w, h};
        SDL_RenderCopy(renderer, t, nullptr, &to);
        SDL_RenderFlush(renderer);
        SDL_SetTextureBlendMode(t, old);
        return surface_pixels::Pixels(*target, w, h);
    }
};

} // namespace

TEST(PictureCache, AStableSizeGetsARasterOfExactlyThatSize) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    // A soldier at its drawn size, and a square island drawn squashed as the camera sees it.
    const struct {
        const char* art;
        float w, h;
        int exactW, exactH;
    } cases[] = {{"unit_enemy_archer_body", 37.3f, 44.8f, 37, 45},
                 {"island_meadow", 662.0f, 520.2f, 662, 520}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.art);
        const ArtEntry art = Art(k.art);
        for (long long i = 1; i < PictureCache::kStableFrames; ++i)
            EXPECT_NE(c.Frame(art, k.w, k.h), std::make_pair(k.exactW, k.exactH))
                << "a new size waits on the ladder";
        EXPECT_EQ(c.Frame(art, k.w, k.h), std::make_pair(k.exactW, k.exactH));
        const long long rasters = c.cache.rasterCount();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(c.Frame(art, k.w, k.h), std::make_pair(k.exactW, k.exactH));
        EXPECT_EQ(c.cache.rasterCount(), rasters) << "the exact raster is reused";
    }
}

TEST(PictureCache, ASizeThatChangesEveryFrameStaysOnTheLadderAndUnusedRastersGo) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    const ArtEntry art = Art("unit_enemy_archer_body");
    // A zoom: a new size every frame never earns a raster of its own.
    for (int i = 0; i < 40; ++i)
        c.Frame(art, 40.0f + i, 48.0f + 1.2f * i);
    // Doubling in size crosses four rungs of the ladder, not forty sizes.
    EXPECT_LE(c.cache.rasterCount(), 5);
    EXPECT_LE(c.cache.textureCount(), 5u);
    // Many sizes held for a while each, then one size only: the others are dropped in time.
    for (int s = 0; s < 20; ++s)
        for (long long i = 0; i < PictureCache::kStableFrames; ++i)
            c.Frame(art, 30.0f + 4 * s, 36.0f + 4 * s);
    EXPECT_GE(c.cache.textureCount(), 20u);
    for (long long i = 0; i < 4 * PictureCache::kIdleFrames + 2; ++i)
        c.Frame(art, 50, 60);
    EXPECT_LE(c.cache.textureCount(), 2u) << "rasters not drawn for a while are kept";
}

TEST(PictureCache, MirroredAndTurnedRastersShowThePictureMirroredAndTurned) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    const ArtEntry art = Art("unit_enemy_archer_body");
    const float w = 41, h = 50;
    c.cache.BeginFrame(++c.frame);
    EXPECT_EQ(c.cache.GetTurned(art, w, h, false, 90), nullptr) << "a size seen once is not turned";
    for (long long i = 0; i < PictureCache::kStableFrames; ++i)
        c.Frame(art, w, h);
    SDL_Texture* upright = c.cache.Get(art, w, h);
    SDL_Texture* mirrored = c.cache.Get(art, w, h, true);
    ASSERT_TRUE(upright && mirrored);
    ASSERT_EQ(Canvas::Size(upright), std::make_pair(41, 50));
    ASSERT_EQ(Canvas::Size(mirrored), std::make_pair(41, 50));
    const std::vector<Uint32> up = c.Pixels(upright), mir = c.Pixels(mirrored);
    ASSERT_NE(up, mir) << "the soldier is not symmetric, so its mirror image differs";
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 41; ++x)
            ASSERT_EQ(mir[y * 41 + x], up[y * 41 + 40 - x]) << x << "," << y;

    // A quarter turn clockwise: the top row becomes the right-hand column.
    const PictureCache::Turned* t = c.cache.GetTurned(art, w, h, false, 90);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(std::make_pair(t->w, t->h), std::make_pair(50, 41));
    const std::vector<Uint32> turned = c.Pixels(t->texture.get());
    int differ = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 50; ++x) {
            Uint32 a = turned[y * 50 + x], b = up[(49 - x) * 41 + y];
            if ((a >> 24) == 0 && (b >> 24) == 0) continue; // clear either way
            for (int shift : {0, 8, 16, 24})
                differ += std::abs(static_cast<int>((a >> shift) & 0xff) -
                                   static_cast<int>((b >> shift) & 0xff)) > 2;
        }
    EXPECT_EQ(differ, 0);
    // The same angle again (up to the rounding step) is the same raster; a sway fits a slightly larger box.
    EXPECT_EQ(c.cache.GetTurned(art, w, h, false, 90.05f), t);
    const PictureCache::Turned* sway = c.cache.GetTurned(art, w, h, true, 2);
    ASSERT_NE(sway, nullptr);
    EXPECT_GE(sway->w, 41);
    EXPECT_GE(sway->h, 50);
    EXPECT_LE(sway->w, 45);
    EXPECT_LE(sway->h, 53);
}

TEST(PictureCache, OnlyPicturesWithNoTransparencyCountAsOpaque) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    c.cache.BeginFrame(1);
    EXPECT_TRUE(c.cache.IsOpaque(c.cache.Get(Art("sea_tile"), 100, 100)));
    EXPECT_FALSE(c.cache.IsOpaque(c.cache.Get(Art("unit_enemy_archer_body"), 40, 48)));
    EXPECT_FALSE(c.cache.IsOpaque(nullptr));
}

TEST(PictureCache, PastItsBudgetTheRastersDrawnLongestAgoGoFirst) {
    sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // Room for about three 100 x 100 rasters.
        const size_t budget = 3 * 100 * 100 * 4 + 1000;
        PictureCache cache(renderer, budget);
        const ArtEntry art = Art("unit_enemy_archer_body");
        long long frame = 0;
        // Each size is drawn for a few frames, then the next one: a slow zoom.
        auto draw = [&](std::initializer_list<float> sizes) {
            cache.BeginFrame(++frame);
            for (float s : sizes)
                EXPECT_NE(cache.Get(art, s, s), nullptr);
            cache.Trim();
        };
        for (float s = 100; s < 110; ++s)
            for (long long i = 0; i < PictureCache::kStableFrames + 1; ++i)
                draw({s});
        EXPECT_LE(cache.bytes(), budget) << "the zoom left " << cache.textureCount() << " rasters";
        EXPECT_GT(cache.bytes(), 0u);

        // The newest size stayed; asking for it again rasterises nothing.
        const long long rasters = cache.rasterCount();
        draw({109});
        EXPECT_EQ(cache.rasterCount(), rasters);
        // The oldest went, so it is made again, at its own size at once as if it had stayed.
        cache.BeginFrame(++frame);
        EXPECT_EQ(Canvas::Size(cache.Get(art, 100, 100)), std::make_pair(100, 100));
        cache.Trim();
        EXPECT_GT(cache.rasterCount(), rasters);
    }
    {
        // What one frame draws is kept even past the budget: dropping it would make it again
        // on the very next frame.
        PictureCache cache(renderer, 1);
        const ArtEntry a = Art("unit_enemy_archer_body"), b = Art("island_meadow");
        long long frame = 0;
        for (int i = 0; i < 6; ++i) {
            cache.BeginFrame(++frame);
            cache.Get(a, 40, 48);
            cache.Get(b, 60, 50);
            cache.Trim();
        }
        const long long rasters = cache.rasterCount();
        cache.BeginFrame(++frame);
        EXPECT_NE(cache.Get(a, 40, 48), nullptr);
        EXPECT_NE(cache.Get(b, 60, 50), nullptr);
        cache.Trim();
        EXPECT_EQ(cache.rasterCount(), rasters) << "both were kept from one frame to the next";
        // A frame without them lets them go at once.
        cache.BeginFrame(++frame);
        cache.Trim();
        EXPECT_EQ(cache.textureCount(), 0u);
        EXPECT_EQ(cache.bytes(), 0u) << "the count follows what is dropped";
    }
    SDL_DestroyRenderer(renderer);
}

TEST(PictureCache, MirroredAndTurnedRastersCountTowardsTheBudget) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    const ArtEntry art = Art("unit_enemy_archer_body");
    for (long long i = 0; i < PictureCache::kStableFrames; ++i)
        c.Frame(art, 40, 48);
    const size_t plain = c.cache.bytes();
    const size_t exact = size_t{40} * 48 * 4;
    EXPECT_GE(plain, exact) << "the exact raster (and the ladder one drawn before it)";
    c.cache.BeginFrame(++c.frame);
    ASSERT_NE(c.cache.Get(art, 40, 48, true), nullptr);
    ASSERT_NE(c.cache.GetTurned(art, 40, 48, false, 30), nullptr);
    c.cache.Trim();
    // The mirror and the upright copy are the exact size; the turned one is larger.
    EXPECT_GT(c.cache.bytes(), plain + 3 * exact);
    // Not drawn for long: all of it goes, and the count with it.
    for (long long i = 0; i < 4 * PictureCache::kIdleFrames + 2; ++i) {
        c.cache.BeginFrame(++c.frame);
        c.cache.Trim();
    }
    EXPECT_EQ(c.cache.textureCount(), 0u);
    EXPECT_EQ(c.cache.bytes(), 0u);
}

TEST(PictureCache, TurnedRastersAreCappedAndOneTurnedAgainLooksTheSame) {
    Canvas c;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    const ArtEntry art = Art("unit_enemy_archer_body");
    for (long long i = 0; i < PictureCache::kStableFrames; ++i)
        c.Frame(art, 40, 48);
    // Arrows in flight: every frame a few new angles, far more than the cap within the time an
    // unused turned raster is otherwise kept.
    constexpr int kPerFrame = 12;
    const int frames = static_cast<int>(PictureCache::kMaxTurned) / kPerFrame + 4;
    std::vector<Uint32> first;
    for (int f = 0; f < frames; ++f) {
        c.cache.BeginFrame(++c.frame);
        c.cache.Get(art, 40, 48);
        for (int k = 0; k < kPerFrame; ++k) {
            const auto* t = c.cache.GetTurned(art, 40, 48, false, static_cast<float>(f * kPerFrame + k));
            ASSERT_NE(t, nullptr);
            if (f == 0 && k == 5) first = c.Pixels(t->texture.get());
        }
        c.cache.Trim();
        EXPECT_LE(c.cache.turnedCount(), PictureCache::kMaxTurned);
    }
    EXPECT_EQ(c.cache.turnedCount(), PictureCache::kMaxTurned);

    // All drawn in one frame are kept, even past the cap.
    c.cache.BeginFrame(++c.frame);
    c.cache.Get(art, 40, 48);
    for (int k = 0; k < 2 * static_cast<int>(PictureCache::kMaxTurned); ++k)
        ASSERT_NE(c.cache.GetTurned(art, 40, 48, true, static_cast<float>(k)), nullptr);
    c.cache.Trim();
    EXPECT_EQ(c.cache.turnedCount(), 2 * PictureCache::kMaxTurned);

    // The first angles went long ago; turned again, they come out the same.
    c.cache.BeginFrame(++c.frame);
    c.cache.Get(art, 40, 48);
    const long long rasters = c.cache.rasterCount();
    const auto* again = c.cache.GetTurned(art, 40, 48, false, 5);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(c.Pixels(again->texture.get()), first);
    EXPECT_EQ(c.cache.rasterCount(), rasters) << "from the upright copy, not the picture file";
    c.cache.Trim();
    EXPECT_LE(c.cache.turnedCount(), PictureCache::kMaxTurned);
}

TEST(PictureCache, WhatTheBudgetDropsComesBackAsACacheWithoutOneWouldDrawIt) {
    sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // Room for one of the two pictures: each frame that draws the other drops it.
        PictureCache tight(renderer, 90 * 90 * 4), roomy(renderer, size_t{1} << 30);
        const ArtEntry a = Art("unit_enemy_archer_body"), b = Art("island_meadow");
        // Runs of a few frames each, back and forth, some short of a stable streak, one past
        // the idle time (then both caches make it again through a streak).
        const int runs[][2] = {{0, 5}, {1, 5}, {0, 2}, {1, 1}, {0, 4}, {1, 100}, {0, 5}, {1, 3}};
        long long frame = 0;
        for (const auto& run : runs)
            for (int i = 0; i < run[1]; ++i) {
                ++frame;
                const ArtEntry& art = run[0] == 0 ? a : b;
                const float w = run[0] == 0 ? 80.0f : 90.0f;
                for (PictureCache* c : {&tight, &roomy})
                    c->BeginFrame(frame);
                auto got = Canvas::Size(tight.Get(art, w, w)), want = Canvas::Size(roomy.Get(art, w, w));
                EXPECT_EQ(got, want) << "frame " << frame;
                const PictureCache::Turned* turned = tight.GetTurned(art, w, w, false, 30);
                const PictureCache::Turned* turnedRoomy = roomy.GetTurned(art, w, w, false, 30);
                EXPECT_EQ(turned != nullptr, turnedRoomy != nullptr) << "frame " << frame;
                for (PictureCache* c : {&tight, &roomy})
                    c->Trim();
                EXPECT_LE(tight.bytes(), roomy.bytes()) << "frame " << frame;
            }
        EXPECT_GT(tight.rasterCount(), roomy.rasterCount()) << "the tight cache did drop and make again";
    }
    SDL_DestroyRenderer(renderer);
}

// The cache remembers which raster a record was last given: the same record naming another
// file, at the same size, must show that file's picture, as a cache met afresh would.
TEST(PictureCache, ARecordNamingAnotherFileShowsThatPicture) {
    Canvas c, fresh;
    ASSERT_NE(c.renderer, nullptr) << SDL_GetError();
    ArtEntry art = Art("unit_enemy_archer_body");
    auto exact = [](Canvas& on, const ArtEntry& a) {
        for (long long i = 0; i < PictureCache::kStableFrames + 1; ++i)
            on.Frame(a, 37.3f, 44.8f);
        return on.Pixels(on.cache.Get(a, 37.3f, 44.8f));
    };
    const std::vector<Uint32> archer = exact(c, art);
    art.file = surface_pixels::ArtFile("unit_enemy_tank_body");
    const std::vector<Uint32> tank = exact(c, art);
    EXPECT_NE(tank, archer);
    EXPECT_EQ(tank, exact(fresh, Art("unit_enemy_tank_body")));
}
