#include "engine/platform/sdl/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

using namespace engine;
using engine::sdl::TextCache;

namespace {
// Labels on a software renderer drawing into memory.
struct Labels {
    sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target.get()) : nullptr;
    ArtCatalog art;
    sdl::PictureCache pictures{renderer};
    TextCache cache;
    long long frame = 0;

    explicit Labels(size_t budget) : cache(renderer, pictures, art, budget) {}
    ~Labels() {
        if (renderer) SDL_DestroyRenderer(renderer);
    }
    // Draws these labels at `px` pixels on the next frame.
    void Frame(std::initializer_list<std::string> labels, int px = 24) {
        ++frame;
        for (const auto& s : labels) {
            Text t;
            t.set_text(s);
            EXPECT_NE(cache.Get(t, px, 0, {1, 1, 1, 1}, frame), nullptr) << s;
        }
        cache.Trim(frame);
    }
};
} // namespace

TEST(TextCache, PastItsBudgetTheLabelsUsedLongestAgoGo) {
    Labels probe(size_t{1} << 30);
    ASSERT_NE(probe.renderer, nullptr) << SDL_GetError();
    if (!probe.cache.Open()) GTEST_SKIP() << "no font installed";
    probe.Frame({"Score 0"});
    const size_t one = probe.cache.bytes();
    ASSERT_GT(one, 0u);

    // A score counting up: a new label every frame, each about as large as the first.
    Labels l(4 * one);
    ASSERT_TRUE(l.cache.Open());
    for (int i = 0; i < 40; ++i)
        l.Frame({"Title", "Score " + std::to_string(i)});
    EXPECT_LE(l.cache.bytes(), 4 * one + one) << l.cache.size() << " labels kept";
    EXPECT_LE(l.cache.size(), 6u);
    // The title, drawn every frame, and the latest score are still there.
    const long long rasters = l.cache.rasterCount();
    l.Frame({"Title", "Score 39"});
    EXPECT_EQ(l.cache.rasterCount(), rasters);
    // An early score is gone and is drawn again.
    l.Frame({"Score 1"});
    EXPECT_EQ(l.cache.rasterCount(), rasters + 1);
}

TEST(TextCache, NoMoreThanTheCapOfLabelsIsKeptAndUnusedOnesGo) {
    Labels l(size_t{1} << 30);
    ASSERT_NE(l.renderer, nullptr) << SDL_GetError();
    if (!l.cache.Open()) GTEST_SKIP() << "no font installed";
    // A frame full of labels keeps them all while it draws them.
    ++l.frame;
    for (size_t i = 0; i < 2 * TextCache::kMaxLabels; ++i) {
        Text t;
        t.set_text("Damage " + std::to_string(i));
        ASSERT_NE(l.cache.Get(t, 20, 0, {1, 1, 1, 1}, l.frame), nullptr);
    }
    l.cache.Trim(l.frame);
    EXPECT_EQ(l.cache.size(), 2 * TextCache::kMaxLabels);
    // The next frame draws two of them: the cap holds again, those two kept.
    l.Frame({"Damage 0", "Damage 1"}, 20);
    EXPECT_EQ(l.cache.size(), TextCache::kMaxLabels);
    const long long rasters = l.cache.rasterCount();
    l.Frame({"Damage 0", "Damage 1"}, 20);
    EXPECT_EQ(l.cache.rasterCount(), rasters);
    // Unused for longer than the idle time, everything but what is drawn goes.
    for (long long i = 0; i <= TextCache::kIdleFrames; ++i)
        l.Frame({"Title"}, 20);
    EXPECT_EQ(l.cache.size(), 1u);
}

TEST(TextCache, OnlyTheFontSizesUsedLatelyStayOpen) {
    Labels l(size_t{1} << 30);
    ASSERT_NE(l.renderer, nullptr) << SDL_GetError();
    if (!l.cache.Open()) GTEST_SKIP() << "no font installed";
    // A label shrinking to fit tries size after size.
    for (int px = 60; px > 20; --px)
        l.Frame({"Shrinking " + std::to_string(px)}, px);
    EXPECT_LE(l.cache.fontCount(), TextCache::kMaxFonts);
    // A size closed on the way is opened again when asked for, and still draws.
    l.Frame({"Again"}, 60);
    EXPECT_LE(l.cache.fontCount(), TextCache::kMaxFonts);
    EXPECT_GT(l.cache.bytes(), 0u);
}
