/*
 * Turns interface labels into textures and hands the same texture back while a label looks the
 * same. Get looks a label up by a key built from its text and style; on a miss Rasterise cuts the
 * runs into pieces, wraps them into lines, paints them on a surface and uploads it. GetFitted
 * calls Get at falling sizes until the label fits its box. Open must have found a font path first,
 * or Get returns null. Trim drops old entries, so a pointer from Get holds only until its label is
 * dropped.
 */
#include "engine/platform/sdl/TextCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace engine::sdl {
namespace {
// Tried in this order by Open, so the bold face wins when both are installed.
constexpr const char* kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// Alpha is fixed at 255, so a fading label keeps its key and its texture. Channels are clamped,
// then rounded to nearest: 0.5 becomes 128.
SDL_Color ToSdl(Color c) {
    auto u8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {u8(c.r), u8(c.g), u8(c.b), 255};
}

// Four bytes a pixel: a 200 x 40 label counts 32000. Get adds this and Trim takes it off, so the
// size of a cached image must not change in between.
size_t Bytes(const TextImage& image) {
    return static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

// One unit of layout, which wrapping never splits. Words and icons are painted; spaces and breaks
// only move what follows.
struct Piece {
    enum class Kind { Word, Space, Break, Icon } kind = Kind::Word;
    std::string text;
    SDL_Color color{255, 255, 255, 255};
    const ArtEntry* art = nullptr;
    int width = 0, height = 0;
};
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, PictureCache& pictures, const ArtCatalog& art,
                     size_t budgetBytes)
    : renderer_(renderer), pictures_(pictures), art_(art), budget_(budgetBytes) {}

// Settles only the path; Font opens the file when the first label is rasterised.
bool TextCache::Open() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("The text renderer could not start: ") + TTF_GetError());
        return false;
    }
    for (const char* path : kFonts)
        if (std::filesystem::exists(path)) {
            fontPath_ = path;
            return true;
        }
    Log::Error("The DejaVu Sans font is not installed (package fonts-dejavu-core); labels are not drawn");
    return false;
}

// Resizes the one open font, so the returned pointer has this size only until a call with another.
// Sizes are held between 4 and 400.
TTF_Font* TextCache::Font(int px) {
    px = std::clamp(px, 4, 400);
    if (font_ && fontSize_ == px) return font_.get();
    if (!font_) {
        font_.reset(TTF_OpenFont(fontPath_.c_str(), px));
        if (!font_) {
            Log::Error("Font " + fontPath_ + " could not be opened: " + TTF_GetError());
            return nullptr;
        }
    } else if (TTF_SetFontSize(font_.get(), px) != 0) {
        Log::Error("Font " + fontPath_ + " could not be set to " + std::to_string(px) +
                   " pixels: " + TTF_GetError());
        // Zero matches no clamped size, so the next call sets the size again.
        fontSize_ = 0;
        return nullptr;
    }
    fontSize_ = px;
    return font_.get();
}

const TextImage* TextCache::Get(const Text& text, int pixelSize, int wrapWidth, Color color,
                                long long frame) {
    if (fontPath_.empty() || text.text().empty() || pixelSize < 1) return nullptr;
    SDL_Color c = ToSdl(color);
    std::string key;
    key.reserve(text.text().size() + 32);
    // A style field left out of the key would hand one label the picture of another. The free text
    // comes last, so a '|' inside it cannot pass for a separator.
    key += std::to_string(pixelSize) + '|' + std::to_string(wrapWidth) + '|' +
           std::to_string(static_cast<int>(text.alignment)) + '|' + std::to_string(c.r) + ',' +
           std::to_string(c.g) + ',' + std::to_string(c.b) + (text.richText ? "|r" : "|p") +
           (text.outline ? "o|" : "|");
    key += text.text();
    frame_ = frame;
    auto it = images_.find(key);
    if (it == images_.end()) {
        // A failed result is stored too, without texture or bytes, so a label that cannot be drawn
        // is tried again only after Trim has dropped it.
        it = images_.emplace(std::move(key), Rasterise(text, pixelSize, wrapWidth, color)).first;
        if (it->second.texture) bytes_ += Bytes(it->second);
    }
    it->second.lastUsedFrame = frame;
    if (!it->second.texture) return nullptr;
    pictures_.drawFlush().Before(it->second.texture.get());
    return &it->second;
}

const TextImage* TextCache::GetFitted(const Text& text, int pixelSize, int smallest, float boxWidth,
                                      float boxHeight, Color color, long long frame, int* usedSize) {
    const int wrap = static_cast<int>(std::lround(boxWidth));
    smallest = std::clamp(smallest, 1, pixelSize);
    auto tooBig = [&](const TextImage& img, int px) {
        const int rim = text.outline ? std::max(1, px / 12) : 0;
        // The half pixel allows for the rounded wrap width: a box 100.6 wide wraps at 101, and a
        // line of 101 still fits.
        return static_cast<float>(img.height) > boxHeight + 0.5f ||
               static_cast<float>(img.width - 2 * rim) > boxWidth + 0.5f;
    };
    int px = pixelSize;
    const TextImage* img = Get(text, px, wrap, color, frame);
    // From 30 the sizes run 27, 24, 22 and so on. Each is cached as its own label, and img stays
    // valid while Get adds more, since an unordered_map does not move its elements.
    while (img && px > smallest && tooBig(*img, px)) {
        // Truncated, not rounded, so that every step makes it smaller.
        px = std::max(smallest, static_cast<int>(static_cast<float>(px) * 0.92f));
        const TextImage* smaller = Get(text, px, wrap, color, frame);
        if (!smaller) break;
        img = smaller;
    }
    if (usedSize) *usedSize = px;
    return img;
}

void TextCache::Trim(long long frame, long long idle) {
    auto drop = [&](const TextImage& image) {
        // The min keeps the unsigned total from wrapping below zero.
        if (image.texture) bytes_ -= std::min(bytes_, Bytes(image));
    };
    std::erase_if(images_, [&](const auto& kv) {
        // With an idle of 90, a label last used in frame 10 stays through frame 100 and goes in
        // frame 101.
        if (frame - kv.second.lastUsedFrame <= idle) return false;
        drop(kv.second);
        return true;
    });
    while (bytes_ > budget_ || images_.size() > kMaxLabels) {
        auto oldest = std::min_element(images_.begin(), images_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUsedFrame < b.second.lastUsedFrame;
        });
        // If even the oldest was used this frame, all were: stop, though over budget, as the
        // caller may still hold their pointers.
        if (oldest == images_.end() || oldest->second.lastUsedFrame >= frame) break;
        drop(oldest->second);
        images_.erase(oldest);
    }
}

// Lays out every line before painting, since the canvas size depends on the widest line and the
// line count. A failed font, canvas or upload leaves the texture null, which Get turns into a null
// result.
TextImage TextCache::Rasterise(const Text& text, int px, int wrapWidth, Color color) {
    TextImage out;
    TTF_Font* font = Font(px);
    if (!font) return out;
    ++rasters_;
    const int lineHeight = std::max(1, TTF_FontLineSkip(font));
    const int iconSize = std::max(1, TTF_FontHeight(font));

    // Cut the runs into words, spaces, breaks and icons, measured.
    std::vector<Piece> pieces;
    for (const TextRun& run : text.runs()) {
        SDL_Color c = ToSdl(run.color ? *run.color : color);
        if (run.kind == TextRun::Kind::Sprite) {
            const ArtEntry* art = art_.InlineSprite(run.spriteIndex);
            if (!art) continue;
            Piece p{Piece::Kind::Icon, {}, c, art, iconSize, iconSize};
            // Icons are as tall as the font and keep their proportions: at 20 pixels high, 64 x 32
            // art becomes 40 wide.
            if (art->size.y > 0)
                p.width =
                    std::max(1, static_cast<int>(static_cast<float>(iconSize) * art->size.x / art->size.y));
            pieces.push_back(p);
            continue;
        }
        std::string word;
        auto flush = [&] {
            if (word.empty()) return;
            Piece p{Piece::Kind::Word, word, c};
            TTF_SizeUTF8(font, word.c_str(), &p.width, &p.height);
            pieces.push_back(std::move(p));
            word.clear();
        };
        // Going byte by byte cannot cut a UTF-8 character, as no multi-byte one contains a space
        // or newline byte.
        for (char ch : run.text) {
            if (ch == ' ' || ch == '\n') {
                flush();
                Piece p{ch == ' ' ? Piece::Kind::Space : Piece::Kind::Break, " ", c};
                if (ch == ' ') TTF_SizeUTF8(font, " ", &p.width, &p.height);
                pieces.push_back(p);
            } else if (ch != '\r') {
                word += ch;
            }
        }
        // A piece has one colour, so a word ends with its run.
        flush();
    }

    // Greedy wrapping: a word that does not fit starts a new line; spaces at a break vanish.
    std::vector<std::vector<const Piece*>> lines(1);
    // Parallel to lines: a new line must be added to both. The lines point into pieces, which must
    // not grow from here on.
    std::vector<int> widths(1, 0);
    int pendingSpace = 0;
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Kind::Break) {
            lines.emplace_back();
            widths.push_back(0);
            pendingSpace = 0;
            continue;
        }
        if (p.kind == Piece::Kind::Space) {
            // Held back until something follows on the same line, so trailing spaces do not shift
            // centred or right-aligned text.
            if (!lines.back().empty()) pendingSpace += p.width;
            continue;
        }
        // Wrapping at 100, a line of 70, a space of 5 and a word of 30 make 105, so the word moves
        // down. A word wider than the wrap stays alone on its line and sticks out, which GetFitted
        // sees as too wide.
        if (wrapWidth > 0 && !lines.back().empty() && widths.back() + pendingSpace + p.width > wrapWidth) {
            lines.emplace_back();
            widths.push_back(0);
            pendingSpace = 0;
        }
        widths.back() += pendingSpace;
        pendingSpace = 0;
        // Position is kept in the piece's slot: the line width before it is its x.
        lines.back().push_back(&p);
        widths.back() += p.width;
    }
    // An outlined label leaves room for the rim on every side.
    const int rim = text.outline ? std::max(1, px / 12) : 0;
    // The floor of 1 keeps a label of nothing but spaces from asking for a canvas without width.
    int width = std::max(1, *std::max_element(widths.begin(), widths.end())) + 2 * rim;
    int height = lineHeight * static_cast<int>(lines.size()) + 2 * rim;
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!canvas) return out;
    SDL_FillRect(canvas.get(), nullptr, 0);

    for (size_t li = 0; li < lines.size(); ++li) {
        int y = static_cast<int>(li) * lineHeight + rim;
        int x = rim;
        // The canvas width includes the rim, the line widths do not: with a width of 104 and a rim
        // of 2, a line of 60 starts at 22 centred and at 42 right-aligned.
        if (text.alignment == Text::Alignment::Center) x = (width - widths[li]) / 2;
        if (text.alignment == Text::Alignment::Right) x = width - rim - widths[li];
        // Walk the source pieces again to restore the spaces between the kept ones.
        const Piece* previous = nullptr;
        for (const Piece* p : lines[li]) {
            if (previous)
                for (const Piece* q = previous + 1; q < p; ++q)
                    if (q->kind == Piece::Kind::Space) x += q->width;
            SDL_Rect at{x, y, p->width, p->height};
            if (p->kind == Piece::Kind::Icon) {
                at.y = y + (lineHeight - p->height) / 2;
                if (SurfacePtr icon = pictures_.Rasterise(p->art->file, p->width, p->height)) {
                    SDL_SetSurfaceBlendMode(icon.get(), SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(icon.get(), nullptr, canvas.get(), &at);
                }
            } else if (SurfacePtr glyphs{TTF_RenderUTF8_Blended(font, p->text.c_str(), p->color)}) {
                if (rim > 0) {
                    // The rim: dark copies of the letters around them, the letters blended on top.
                    if (SurfacePtr dark{TTF_RenderUTF8_Blended(font, p->text.c_str(), {28, 26, 43, 255})}) {
                        SDL_SetSurfaceBlendMode(dark.get(), SDL_BLENDMODE_BLEND);
                        // Nine copies, at offsets of -rim, 0 and rim. The rim is at least 1 here,
                        // or the loops would not advance.
                        for (int dy = -rim; dy <= rim; dy += rim)
                            for (int dx = -rim; dx <= rim; dx += rim) {
                                // A fresh rectangle for each copy, because SDL_BlitSurface writes
                                // the clipped result back into it.
                                SDL_Rect off{at.x + dx, at.y + dy, at.w, at.h};
                                SDL_BlitSurface(dark.get(), nullptr, canvas.get(), &off);
                            }
                    }
                    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_BLEND);
                } else {
                    // Copied as they are: blending onto the clear canvas would darken the edges.
                    SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
                }
                SDL_BlitSurface(glyphs.get(), nullptr, canvas.get(), &at);
            }
            x += p->width;
            previous = p;
        }
    }
    out.texture.reset(SDL_CreateTextureFromSurface(renderer_, canvas.get()));
    if (out.texture) SDL_SetTextureBlendMode(out.texture.get(), SDL_BLENDMODE_BLEND);
    out.width = width;
    out.height = height;
    return out;
}

} // namespace engine::sdl
