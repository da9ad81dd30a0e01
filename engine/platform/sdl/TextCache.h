#pragma once
#include "engine/content/ArtCatalog.h"
#include "engine/math/Color.h"
#include "engine/platform/sdl/PictureCache.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/ui/Text.h"

#include <map>
#include <string>
#include <unordered_map>

namespace engine::sdl {

// A label rasterised into one texture.
struct TextImage {
    TexturePtr texture;
    int width = 0, height = 0;
    long long lastUsedFrame = 0;
};

// Labels rasterised with DejaVu Sans, kept until their text, size, colour or wrapping width
// change: a label that stays the same is drawn from its texture, frame after frame. Coloured
// runs and inline icons (<sprite=N>, pictures named by the art manifest) are laid out in one
// picture, wrapped at the label's width. Textures unused for a while are let go, and past a
// byte budget the least lately used go first (never one used this frame). One font serves
// every pixel size, set to the size of each label as it is rasterised.
class TextCache {
  public:
    static constexpr size_t kDefaultBudget = size_t{2} << 20;
    // Labels kept at most (more only while used in one frame): every texture costs the graphics
    // driver tens of kilobytes besides its pixels, and a counting label leaves one per value.
    static constexpr size_t kMaxLabels = 64;
    // Frames an unused label is kept (three seconds at the game's rate).
    static constexpr long long kIdleFrames = 90;

    TextCache(SDL_Renderer* renderer, PictureCache& pictures, const ArtCatalog& art,
              size_t budgetBytes = kDefaultBudget);
    // Loads the fonts; false (logged) when none can be read.
    bool Open();

    // The picture of `text` at `pixelSize` pixels per em, wrapped at `wrapWidth` pixels (0 for
    // no wrapping), its plain runs in `color` (alpha is left to the drawing). Null for an
    // empty label or when no font is open.
    const TextImage* Get(const Text& text, int pixelSize, int wrapWidth, Color color, long long frame);
    // The picture of `text` in a box of `boxWidth` x `boxHeight` pixels, wrapped at the box's
    // width: at `pixelSize`, or smaller down to `smallest` while its lines are too tall or a
    // word too wide for the box (the outline's rim may stand out). `usedSize` gets the size used.
    const TextImage* GetFitted(const Text& text, int pixelSize, int smallest, float boxWidth, float boxHeight,
                               Color color, long long frame, int* usedSize = nullptr);
    // Drops textures not used for `idleFrames` frames, then the least lately used while more
    // than kMaxLabels or over budget are held.
    void Trim(long long frame, long long idleFrames = kIdleFrames);
    long long rasterCount() const { return rasters_; }
    size_t size() const { return images_.size(); }
    // Bytes of pixels the label textures hold.
    size_t bytes() const { return bytes_; }
    // Fonts open (one once a label was drawn: each open size held some 80 kB).
    size_t fontCount() const { return font_ ? 1 : 0; }

  private:
    TTF_Font* Font(int pixelSize);
    TextImage Rasterise(const Text& text, int pixelSize, int wrapWidth, Color color);

    SDL_Renderer* renderer_;
    PictureCache& pictures_;
    const ArtCatalog& art_;
    std::string fontPath_;
    FontPtr font_;
    int fontSize_ = 0;
    std::unordered_map<std::string, TextImage> images_;
    long long rasters_ = 0;
    size_t budget_;
    size_t bytes_ = 0;
    long long frame_ = 0;
};

} // namespace engine::sdl
