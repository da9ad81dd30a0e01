#pragma once
#include "engine/content/ArtCatalog.h"
#include "engine/platform/sdl/DrawFlush.h"
#include "engine/platform/sdl/SdlHandles.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace engine::sdl {

// Textures of the SVG art. A picture asked for at the same pixel size frame after frame gets a
// raster of exactly that size, so the software renderer copies it unscaled (many times faster
// than a scaled, blended copy). Sizes that keep changing (a zoom, a spawn, a popup opening) are
// rounded up to a coarse ladder instead, so they reuse a few rasters drawn scaled. Rasters not
// drawn for a while are dropped, and when what is held passes a byte budget the rasters drawn
// longest ago go first (never one drawn this frame). A raster the budget let go is made again
// the moment it is asked for, as it was: the picture is the same whatever the budget, only the
// work of rasterising again changes.
class PictureCache {
  public:
    // What the cache may hold between frames: a battle's sprites, islands and interface, and
    // a little of what was drawn lately.
    static constexpr size_t kDefaultBudget = size_t{4} << 20;

    explicit PictureCache(SDL_Renderer* renderer, size_t budgetBytes = kDefaultBudget)
        : renderer_(renderer), flush_(renderer), budget_(budgetBytes) {}

    // Makes every later texture one whose pixels can be read back (SDL_LockTexture), for a
    // drawer that blends some copies itself. Only worth it on the software renderer, where a
    // texture is a picture in memory either way.
    void KeepPixelsReadable() { readable_ = true; }
    // Starts frame `frame` (one more than the last): a size asked for on this many frames in a
    // row counts as stable.
    void BeginFrame(long long frame) { frame_ = frame; }
    // The picture at (at least) `w` x `h` pixels, mirrored left to right when `mirrored`; null
    // when the file cannot be read. `visible`, when given, gets the box of its pixels that are
    // not fully clear.
    SDL_Texture* Get(const ArtEntry& art, float w, float h, bool mirrored = false,
                     SDL_Rect* visible = nullptr);
    // The same picture's shape in plain white (hit flashes tint it).
    SDL_Texture* GetWhite(const ArtEntry& art, float w, float h);
    // A raster of the picture turned by `degrees` (clockwise on screen, rounded to a fine step)
    // and `w` x `h` before turning, or null while that size is not yet stable.
    struct Turned {
        TexturePtr texture;
        int w = 0, h = 0;   // the turned picture's box
        SDL_Rect visible{}; // the part of it that is not fully clear
        long long lastUsed = 0;
    };
    const Turned* GetTurned(const ArtEntry& art, float w, float h, bool mirrored, float degrees);
    // Whether a texture from this cache covers every pixel it is drawn over (no transparency).
    bool IsOpaque(SDL_Texture* texture) const { return opaque_.contains(texture); }
    // Drops rasters not drawn for a while, turned ones past their cap, then the least lately
    // drawn while over budget.
    void Trim();
    // Told of every texture handed out for drawing (the labels' too), as it is about to be drawn.
    DrawFlush& drawFlush() { return flush_; }
    // Bytes of pixels the cache holds (textures and the upright copies kept for turning).
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    // A fresh surface of the picture at exactly `w` x `h` (inline text icons).
    SurfacePtr Rasterise(const std::string& file, int w, int h);
    long long rasterCount() const { return rasters_; }
    // How many rasters the cache holds now (each texture counts once).
    size_t textureCount() const;
    // How many of them are turned.
    size_t turnedCount() const { return turned_.size(); }
    // The rung of the size ladder at or above `pixels`.
    static int LadderSize(float pixels);
    // The raster size for a picture drawn at `w` x `h` pixels.
    static std::pair<int, int> LadderSize(float w, float h);

    // Frames in a row a size must be asked for before it gets its own raster.
    static constexpr long long kStableFrames = 3;
    // Angles of turned rasters are rounded to this many degrees (a fifth of a pixel at 40 pixels).
    static constexpr float kTurnStep = 0.25f;
    // Frames an unused exact-size raster is kept (a ladder raster: four times as long).
    static constexpr long long kIdleFrames = 90;
    // Turned rasters kept at most (more only while drawn in one frame). Every texture costs the
    // graphics driver tens of kilobytes besides its pixels, and arrows in flight or a spin leave
    // one per angle; one turned again comes out the same from its upright copy.
    static constexpr size_t kMaxTurned = 128;

  private:
    using Key = std::tuple<std::string, int, int>;
    // Looked up by a view of the file's name, so no lookup copies it.
    using KeyView = std::tuple<std::string_view, int, int>;
    // Orders keys by a view of their name, so a key and a view of one compare with every
    // standard library (mixed tuples do not).
    struct ViewLess {
        using is_transparent = void;
        template <class... T> static auto View(const std::tuple<T...>& t) {
            return std::apply(
                [](const auto& name, const auto&... rest) {
                    return std::tuple<std::string_view, std::decay_t<decltype(rest)>...>(name, rest...);
                },
                t);
        }
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return View(a) < View(b);
        }
    };
    struct Entry {
        TexturePtr texture, mirror, white;
        SurfacePtr upright, uprightMirror;   // kept for turning, once the picture is drawn turned
        SDL_Rect visible{}, mirrorVisible{}; // the parts not fully clear
        bool exact = false, mirrorFailed = false, whiteFailed = false;
        long long lastUsed = 0;
        size_t bytes = 0;
    };
    // A size seen lately, and since which frame it was asked for without a break.
    struct Streak {
        long long since = 0, last = 0;
    };
    Entry* Find(const ArtEntry& art, float w, float h);
    // The picture at exactly `w` x `h`, stretched when its own shape differs.
    SurfacePtr RasteriseExact(const std::string& file, int w, int h);
    Entry* Load(const KeyView& key, std::map<Key, Entry, ViewLess>& into);
    // A texture of the picture at its entry's size, made white or mirrored.
    TexturePtr Variant(const Key& key, bool white, bool mirror, SDL_Rect* visible);
    // The entry's white or mirrored texture in `slot`, made the first time it is asked for.
    SDL_Texture* VariantOf(Entry& e, const ArtEntry& art, TexturePtr& slot, bool& failed, bool white,
                           bool mirror);
    void Drop(Entry& e);
    // Drops the least lately drawn raster not drawn this frame; false when there is none.
    bool DropOldest();

    // A texture of the surface's pixels, blended when drawn.
    TexturePtr MakeTexture(SDL_Surface& surface);
    // The texture handed out, told to the flush first.
    SDL_Texture* Drawn(SDL_Texture* texture) {
        if (texture) flush_.Before(texture);
        return texture;
    }

    // The exact rasters found lately, by the record asked with and the size: most pictures are
    // asked for at the same size frame after frame, and a hit here costs one comparison of the
    // file's name instead of a search of the map. Emptied whenever an exact raster goes.
    struct Recent {
        const ArtEntry* art = nullptr;
        int w = 0, h = 0;
        Entry* entry = nullptr;
        const std::string* file = nullptr; // the name in the entry's key
    };
    static constexpr size_t kRecent = 1024;
    std::vector<Recent> recent_ = std::vector<Recent>(kRecent);
    Recent& RecentSlot(const ArtEntry& art, int w, int h);
    void ForgetRecent() { std::fill(recent_.begin(), recent_.end(), Recent{}); }

    SDL_Renderer* renderer_;
    DrawFlush flush_;
    long long frame_ = 0;
    std::map<Key, Entry, ViewLess> ladder_, exact_;
    std::map<Key, Streak, ViewLess> streaks_;
    // Exact sizes the budget dropped, with when each was last drawn: asked for again before it
    // would have gone idle, it comes back exact at once rather than after a new streak.
    std::map<Key, long long, ViewLess> droppedExact_;
    std::map<std::tuple<std::string, int, int, bool, int>, Turned, ViewLess> turned_;
    std::set<std::string> failed_;
    std::unordered_set<SDL_Texture*> opaque_;
    long long rasters_ = 0;
    size_t budget_;
    size_t bytes_ = 0;
    bool readable_ = false;
};

} // namespace engine::sdl
