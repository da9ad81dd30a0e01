#include "engine/platform/sdl/DrawFlush.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::sdl::DrawFlush;

namespace {
// Draws a row of textures named by letters ('.' is no texture) and returns, for each flush,
// how many draws came before it.
std::vector<int> FlushPoints(const std::string& draws, int perSlice) {
    static char textures[26];
    std::vector<int> points;
    int drawn = 0;
    DrawFlush flush([&] { points.push_back(drawn); }, perSlice);
    for (char c : draws) {
        flush.Before(c == '.' ? nullptr : reinterpret_cast<const SDL_Texture*>(&textures[c - 'a']));
        ++drawn;
    }
    return points;
}
} // namespace

TEST(DrawFlush, EverySliceHoldsAtMostItsShareOfTextureChanges) {
    struct Case {
        const char* draws;
        int perSlice;
        std::vector<int> flushedAfter;
    } cases[] = {
        {"abcd", 2, {1, 3}},     // the change that fills a slice flushes what came before it
        {"aaaabbbb", 2, {4}},    // one texture drawn again and again is no change
        {"abababab", 4, {3, 7}}, // back and forth is a change each time
        {"a.a.", 2, {1, 3}},     // a plain fill between pictures counts too
        {"abc", 16, {}},         // a small frame is never cut
        {"abc", 0, {0, 1, 2}},   // a slice holds one change at the least
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlushPoints(c.draws, c.perSlice), c.flushedAfter)
            << c.draws << " in slices of " << c.perSlice;
}

TEST(DrawFlush, ARendererThatIsNotGlIsNeverFlushed) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    DrawFlush flush(renderer);
    static char textures[64];
    for (char& t : textures)
        flush.Before(reinterpret_cast<const SDL_Texture*>(&t));
    EXPECT_EQ(flush.flushes(), 0);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
