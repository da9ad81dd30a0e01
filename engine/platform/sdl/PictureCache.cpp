#include "engine/platform/sdl/PictureCache.h"

#include "engine/core/Log.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace engine::sdl {

int PictureCache::LadderSize(float pixels) {
    if (!(pixels > 1)) return 1;
    pixels = std::min(pixels, 4096.0f);
    // Quarter-octave steps: at most 19% larger than needed, four rasters per doubling.
    float rung = std::exp2(std::ceil(std::log2(pixels) * 4 - 1e-4f) / 4);
    return std::clamp(static_cast<int>(std::ceil(rung)), 1, 4096);
}

std::pair<int, int> PictureCache::LadderSize(float w, float h) {
    int rw = LadderSize(w);
    if (!(w > 0) || !(h > 0)) return {rw, LadderSize(h)};
    // The height follows the width through a coarse ladder of shapes, so a picture that grows
    // evenly changes rung on one axis only, and a slight squash keeps its raster.
    float ratio = std::exp2(std::round(std::log2(h / w) * 4) / 4);
    return {rw, std::clamp(static_cast<int>(std::ceil(rw * ratio)), 1, 4096)};
}

SurfacePtr PictureCache::Rasterise(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, std::max(1, w), std::max(1, h)));
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    ++rasters_;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

PictureCache::Entry* PictureCache::Find(const ArtEntry& art, float w, float h) {
    if (failed_.contains(art.file)) return nullptr;
    auto [lw, lh] = LadderSize(w, h);
    auto key = std::make_tuple(art.file, lw, lh);
    auto it = entries_.find(key);
    if (it != entries_.end()) return &it->second;
    SurfacePtr surface = Rasterise(art.file, std::get<1>(key), std::get<2>(key));
    if (!surface) {
        failed_.insert(art.file);
        Log::Error("Picture " + art.file + " could not be read: " + IMG_GetError());
        return nullptr;
    }
    Entry e;
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    NoteOpacity(e.texture.get(), surface.get());
    return &entries_.emplace(key, std::move(e)).first->second;
}

void PictureCache::NoteOpacity(SDL_Texture* texture, SDL_Surface* s) {
    // A picture without a transparent pixel (the sea) can be copied without blending, which
    // software drawing does several times faster.
    bool opaque = true;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && opaque; ++x)
            opaque = (row[x] >> 24) == 0xff;
    }
    SDL_UnlockSurface(s);
    if (opaque) opaque_.insert(texture);
}

SDL_Texture* PictureCache::Get(const ArtEntry& art, float w, float h) {
    Entry* e = Find(art, w, h);
    return e ? e->texture.get() : nullptr;
}

SDL_Texture* PictureCache::GetWhite(const ArtEntry& art, float w, float h) {
    Entry* e = Find(art, w, h);
    if (!e) return nullptr;
    if (!e->white && !e->whiteFailed) {
        // Made on first use only: most pictures never flash.
        e->whiteFailed = true;
        auto [lw, lh] = LadderSize(w, h);
        SurfacePtr surface = Rasterise(art.file, lw, lh);
        if (!surface) return nullptr;
        SDL_Surface* s = surface.get();
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                row[x] |= 0x00ffffffu;
        }
        SDL_UnlockSurface(s);
        e->white.reset(SDL_CreateTextureFromSurface(renderer_, s));
        if (e->white) {
            SDL_SetTextureBlendMode(e->white.get(), SDL_BLENDMODE_BLEND);
            e->whiteFailed = false;
        }
    }
    return e->white.get();
}

} // namespace engine::sdl
