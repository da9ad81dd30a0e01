#pragma once
#include "engine/platform/sdl/ArtCatalog.h"
#include "engine/platform/sdl/SdlHandles.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace engine::sdl {

// Textures of the SVG art, each rasterised once per size it is needed at. Sizes are rounded
// up to a coarse ladder, so a sprite that grows or shrinks (a spawn, a popup opening) reuses a
// few rasters instead of making one a frame, and the texture is drawn scaled to fit.
class PictureCache {
  public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The picture at (at least) `w` x `h` pixels; null when the file cannot be read.
    SDL_Texture* Get(const ArtEntry& art, float w, float h);
    // The same picture's shape in plain white (hit flashes tint it).
    SDL_Texture* GetWhite(const ArtEntry& art, float w, float h);
    // A fresh surface of the picture at exactly `w` x `h` (inline text icons).
    SurfacePtr Rasterise(const std::string& file, int w, int h);
    long long rasterCount() const { return rasters_; }
    // Whether a texture of this cache has no transparent pixel (it can be copied unblended).
    bool IsOpaque(const SDL_Texture* texture) const { return opaque_.contains(texture); }
    // The rung of the size ladder at or above `pixels`.
    static int LadderSize(float pixels);
    // The raster size for a picture drawn at `w` x `h` pixels.
    static std::pair<int, int> LadderSize(float w, float h);

  private:
    struct Entry {
        TexturePtr texture;
        TexturePtr white;
        bool whiteFailed = false;
    };
    Entry* Find(const ArtEntry& art, float w, float h);
    // Marks a texture made from `surface` as opaque when it has no transparent pixel.
    void NoteOpacity(SDL_Texture* texture, SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::map<std::tuple<std::string, int, int>, Entry> entries_;
    std::set<std::string> failed_;
    std::set<const SDL_Texture*> opaque_;
    long long rasters_ = 0;
};

} // namespace engine::sdl
