#include "engine/platform/sdl/TextCache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using engine::sdl::TextCache;
using engine::sdl::TextImage;

namespace {
// Labels on a software renderer drawing into memory.
struct Labels {
    sdl::SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 512, 128, 32, SDL_PIXELFORMAT_ARGB8888)};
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

TEST(TextCache, ALabelLooksTheSameWhateverSizesWereDrawnBeforeIt) {
    // The pixels of a label's texture, copied as they are.
    auto pixels = [](Labels& l, const TextImage& image) {
        SDL_SetRenderDrawColor(l.renderer, 0, 0, 0, 0);
        SDL_RenderClear(l.renderer);
        SDL_SetTextureBlendMode(image.texture.get(), SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, image.width, image.height};
        SDL_RenderCopy(l.renderer, image.texture.get(), nullptr, &to);
        SDL_RenderFlush(l.renderer);
        SDL_SetTextureBlendMode(image.texture.get(), SDL_BLENDMODE_BLEND);
        std::vector<Uint32> px;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                px.push_back(reinterpret_cast<Uint32*>(static_cast<Uint8*>(l.target->pixels) +
                                                       y * l.target->pitch)[x]);
        return px;
    };
    Text again;
    again.set_text("Again 42");
    again.outline = true;
    Labels fresh(size_t{1} << 30), used(size_t{1} << 30);
    ASSERT_NE(fresh.renderer, nullptr) << SDL_GetError();
    if (!fresh.cache.Open()) GTEST_SKIP() << "no font installed";
    ASSERT_TRUE(used.cache.Open());
    const TextImage* first = fresh.cache.Get(again, 60, 0, {1, 1, 1, 1}, 1);
    ASSERT_NE(first, nullptr);
    // A label shrinking to fit tries size after size on the one font.
    for (int px = 59; px > 20; --px)
        used.Frame({"Shrinking " + std::to_string(px)}, px);
    const TextImage* later = used.cache.Get(again, 60, 0, {1, 1, 1, 1}, used.frame + 1);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(used.cache.fontCount(), 1u);
    ASSERT_EQ(later->width, first->width);
    ASSERT_EQ(later->height, first->height);
    ASSERT_LE(first->width, used.target->w);
    ASSERT_LE(first->height, used.target->h);
    EXPECT_EQ(pixels(used, *later), pixels(fresh, *first));
}
