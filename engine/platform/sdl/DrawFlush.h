#pragma once
#include <SDL.h>
#include <functional>

namespace engine::sdl {

// Hands what the renderer has queued on to the graphics driver after every so many texture
// changes. A software GL driver keeps a copy of its whole texture state for each change until
// the frame is rasterised (some 70 kB each), so a battle of a hundred sprites held several
// megabytes of them until the frame was shown. Drawn in slices, it holds a few changes' worth;
// the picture is the same, since the same commands run in the same order.
class DrawFlush {
  public:
    static constexpr int kChangesPerSlice = 16;

    // Flushes `renderer` and its GL driver; does nothing for a renderer that is not GL (the
    // software one draws each command at once).
    explicit DrawFlush(SDL_Renderer* renderer);
    // Calls `flush` instead (tests).
    explicit DrawFlush(std::function<void()> flush, int changesPerSlice = kChangesPerSlice);

    // Call before drawing with `texture`: a texture other than the last one drawn counts as a
    // change, and the change that fills a slice flushes what came before it.
    void Before(const SDL_Texture* texture);
    // Flushes so far.
    long long flushes() const { return flushes_; }

  private:
    std::function<void()> flush_;
    int perSlice_ = kChangesPerSlice;
    int changes_ = 0;
    const SDL_Texture* last_ = nullptr;
    long long flushes_ = 0;
};

} // namespace engine::sdl
