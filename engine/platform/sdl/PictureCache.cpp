/*
 * Turns SVG files into textures at the size they are drawn and keeps them between frames. A size
 * drawn for enough frames in a row gets a raster of exactly that size; until then a raster from a
 * coarse ladder of sizes stands in and is scaled. White, mirrored and turned copies are derived
 * from the entry that Find picks and are made when first asked for. Their memory is summed in
 * bytes_, which Trim brings back down by dropping what has been idle and then what was drawn
 * longest ago. Returned textures belong to the cache and last only until their entry is dropped.
 */
#include "engine/platform/sdl/PictureCache.h"

#include "engine/core/Log.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::sdl {
namespace {
// Longest side of a raster. A larger drawn size skips the exact path in Find and gets a clamped
// ladder raster, which is then scaled up.
constexpr int kMaxSide = 4096;

// Bytes of a texture's pixels (four a pixel); 0 for none.
size_t TextureBytes(SDL_Texture* t) {
    int w = 0, h = 0;
    // A null texture counts as nothing, so VariantOf can add the size of a copy that failed
    // without checking first.
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
}

size_t SurfaceBytes(const SDL_Surface* s) {
    // The pitch, not the width, gives the real memory, since rows may be padded.
    return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0;
}

// True when no pixel lets the background through (the surface is ARGB8888).
bool FullyCovered(SDL_Surface& s) {
    SDL_LockSurface(&s);
    bool covered = true;
    for (int y = 0; y < s.h && covered; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if ((row[x] >> 24) != 0xff) {
                covered = false;
                break;
            }
    }
    SDL_UnlockSurface(&s);
    return covered;
}

// The smallest box holding every pixel that is not fully clear (empty for a clear surface).
SDL_Rect VisibleBox(SDL_Surface& s) {
    SDL_LockSurface(&s);
    // The box starts inside out, so a clear surface leaves x1 at 0 and is reported empty. The far
    // edges are exclusive: a single pixel at (3, 5) gives x 3 to 4, y 5 to 6, a 1 by 1 box.
    int x0 = s.w, y0 = s.h, x1 = 0, y1 = 0;
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        for (int x = 0; x < s.w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
            }
    }
    SDL_UnlockSurface(&s);
    return x1 > x0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// Mirrors an ARGB8888 surface left to right in place.
void Mirror(SDL_Surface& s) {
    SDL_LockSurface(&s);
    for (int y = 0; y < s.h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch);
        std::reverse(row, row + s.w);
    }
    SDL_UnlockSurface(&s);
}

// The ARGB8888 picture turned clockwise by `degrees` about its middle, smoothly sampled, in a
// box just large enough (same evenness as the picture's, so both middles meet on a pixel).
SurfacePtr Turn(SDL_Surface& src, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    const int w = src.w, h = src.h;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The small amount taken off absorbs float error. A 100 by 50 picture turned 90 degrees has a
    // cosine a hair off zero, and without it the width of 50 would round up to 51.
    int W = static_cast<int>(std::ceil(std::fabs(fw * c) + std::fabs(fh * s) - 1e-3f)),
        H = static_cast<int>(std::ceil(std::fabs(fw * s) + std::fabs(fh * c) - 1e-3f));
    // Nearer a quarter turn than upright, the box's width lies along the picture's height.
    const bool across = std::fabs(s) > std::fabs(c);
    // Adds one when the evenness differs. A 10 by 10 picture at 45 degrees needs 14.14, rounded up
    // to 15, and becomes 16 so that its middle falls on a pixel edge as the original's does.
    W += (W - (across ? h : w)) & 1;
    H += (H - (across ? w : h)) & 1;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    SDL_LockSurface(&src);
    SDL_LockSurface(out.get());
    // Reads beyond the picture give clear pixels, so its outer edges fade smoothly instead of
    // ending in steps.
    auto pixel = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src.pixels) + y * src.pitch)[x];
    };
    for (int y = 0; y < H; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        // Offsets are measured from pixel centres, hence the half added here and taken off again
        // in the source point.
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(H) / 2.0f;
        for (int x = 0; x < W; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(W) / 2.0f;
            // The source point this pixel shows, turned back.
            const float sx = c * dx + s * dy + fw / 2.0f - 0.5f, sy = -s * dx + c * dy + fh / 2.0f - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
            // Index -1 is let through because its right or lower neighbour, 0, can still lie in
            // the picture.
            if (x0 < -1 || y0 < -1 || x0 >= w || y0 >= h) {
                row[x] = 0;
                continue;
            }
            const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
            const Uint32 q[4] = {pixel(x0, y0), pixel(x0 + 1, y0), pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1)};
            // Shares of the four neighbours, which add up to 1.
            const float k[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            // Blend with colour weighted by coverage, so clear pixels lend no colour to edges.
            float sa = 0, sr = 0, sg = 0, sb = 0;
            for (int i = 0; i < 4; ++i) {
                const float wa = k[i] * static_cast<float>(q[i] >> 24);
                sa += wa;
                sr += wa * static_cast<float>((q[i] >> 16) & 0xff);
                sg += wa * static_cast<float>((q[i] >> 8) & 0xff);
                sb += wa * static_cast<float>(q[i] & 0xff);
            }
            // Coverage that would round to 0 is written as clear, which also keeps the divisions
            // below away from zero.
            if (sa < 0.5f) {
                row[x] = 0;
                continue;
            }
            auto u8 = [](float v) { return static_cast<Uint32>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
            // Dividing by the coverage undoes the weighting. Halfway between opaque red and a
            // clear pixel, sa is 127.5 and sr / sa is 255, so the result is full red at alpha 128,
            // not dark red.
            row[x] = u8(sa) << 24 | u8(sr / sa) << 16 | u8(sg / sa) << 8 | u8(sb / sa);
        }
    }
    SDL_UnlockSurface(out.get());
    SDL_UnlockSurface(&src);
    return out;
}
} // namespace

int PictureCache::LadderSize(float pixels) {
    // Written as a negated test so that a NaN size ends here too.
    if (!(pixels > 1)) return 1;
    pixels = std::min(pixels, static_cast<float>(kMaxSide));
    // Quarter-octave steps: at most 19% larger than needed, four rasters per doubling.
    float rung = std::exp2(std::ceil(std::log2(pixels) * 4 - 1e-4f) / 4);
    // For 100 pixels, log2 times 4 is 26.6, rounded up to 27, and 2 to the 6.75 is 107.6, so the
    // raster is 108 wide. The 1e-4 keeps a size already on a rung, such as 64, from being pushed
    // to the next one.
    return std::clamp(static_cast<int>(std::ceil(rung)), 1, kMaxSide);
}

std::pair<int, int> PictureCache::LadderSize(float w, float h) {
    int rw = LadderSize(w);
    // The shape below needs a logarithm of h / w, so a side that is not positive falls back to a
    // separate rung for each axis.
    if (!(w > 0) || !(h > 0)) return {rw, LadderSize(h)};
    // The height follows the width through a coarse ladder of shapes, so a picture that grows
    // evenly changes rung on one axis only, and a slight squash keeps its raster.
    float ratio = std::exp2(std::round(std::log2(h / w) * 4) / 4);
    // 100 by 50 gives 108 by 54, and so does 100 by 48, whose ratio rounds to the same half. The
    // ratio goes to the nearest step, not upwards, so the raster can be slightly shorter than the
    // drawn height.
    return {rw, std::clamp(static_cast<int>(std::ceil(static_cast<float>(rw) * ratio)), 1, kMaxSide)};
}

SurfacePtr PictureCache::Rasterise(const std::string& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return nullptr;
    // The loader takes a zero side as leave to choose the size itself, so both are at least 1.
    SurfacePtr raw(IMG_LoadSizedSVG_RW(rw, std::max(1, w), std::max(1, h)));
    // The loader leaves the stream open, so it is closed here before the result is checked.
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    ++rasters_;
    // The pixel helpers above read 32-bit ARGB words, so every raster is converted to that layout.
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

SurfacePtr PictureCache::RasteriseExact(const std::string& file, int w, int h) {
    SurfacePtr surface = Rasterise(file, w, h);
    if (!surface || (surface->w == w && surface->h == h)) return surface;
    // The loader keeps the picture's own shape; a picture drawn squashed is stretched once here
    // rather than on every copy.
    SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // If the stretch fails the unstretched raster is returned, so the result may not be w by h.
    // Callers take the real size from the surface or its texture.
    if (!exact || SDL_SoftStretchLinear(surface.get(), nullptr, exact.get(), nullptr) != 0) return surface;
    return exact;
}

TexturePtr PictureCache::MakeTexture(SDL_Surface& surface) {
    TexturePtr t;
    if (readable_ && surface.format->format == SDL_PIXELFORMAT_ARGB8888) {
        // The same pixels as SDL_CreateTextureFromSurface gives, in a texture that can be locked.
        t.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface.w,
                                  surface.h));
        // A streaming texture that cannot be filled is dropped, and the plain way below is tried
        // instead.
        if (t && SDL_UpdateTexture(t.get(), nullptr, surface.pixels, surface.pitch) != 0) t.reset();
    }
    if (!t) t.reset(SDL_CreateTextureFromSurface(renderer_, &surface));
    // Set explicitly because a texture from SDL_CreateTexture does not blend by default, and clear
    // pixels would overwrite what is behind them.
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

// Rasterises `key` and stores it in `into`. Which map is passed decides the kind of raster: exact_
// gets the stretched form, the ladder keeps the picture's own shape.
PictureCache::Entry* PictureCache::Load(const KeyView& key, std::map<Key, Entry, ViewLess>& into) {
    const std::string file(std::get<0>(key));
    SurfacePtr surface = &into == &exact_ ? RasteriseExact(file, std::get<1>(key), std::get<2>(key))
                                          : Rasterise(file, std::get<1>(key), std::get<2>(key));
    if (!surface) {
        // Find gives up at once on a file listed here, so a bad one is not read and logged again
        // on every draw. A texture that could not be made is not listed and may be tried again.
        failed_.insert(file);
        Log::Error("Picture " + file + " could not be read: " + IMG_GetError());
        return nullptr;
    }
    Entry e;
    e.texture = MakeTexture(*surface);
    if (!e.texture) return nullptr;
    // Keyed by the texture's address, so Drop must take it out before the texture goes, or a later
    // texture at the same address would pass for opaque.
    if (FullyCovered(*surface)) opaque_.insert(e.texture.get());
    e.visible = VisibleBox(*surface);
    e.lastUsed = frame_;
    e.bytes = TextureBytes(e.texture.get());
    bytes_ += e.bytes;
    // Map nodes do not move, so the pointer returned, and those kept in recent_, hold until this
    // entry is erased.
    return &into.emplace(Key{file, std::get<1>(key), std::get<2>(key)}, std::move(e)).first->second;
}

PictureCache::Recent& PictureCache::RecentSlot(const ArtEntry& art, int w, int h) {
    // The low address bits are shifted out because alignment makes them alike. Two pictures
    // sharing a slot only push each other out; Find compares the whole key.
    const size_t hash = (reinterpret_cast<uintptr_t>(&art) >> 3) * 31 + static_cast<size_t>(w) * 131 +
                        static_cast<size_t>(h) * 7919;
    return recent_[hash % kRecent];
}

// Picks the raster for a drawn size, trying in turn the recent slots, the exact rasters, an exact
// one dropped earlier, a finished streak and the ladder. Whichever entry is found is stamped with
// this frame, which protects it from DropOldest.
PictureCache::Entry* PictureCache::Find(const ArtEntry& art, float w, float h) {
    if (failed_.contains(art.file)) return nullptr;
    // The exact size the drawer will copy to.
    long iw = std::lround(w), ih = std::lround(h);
    if (iw >= 1 && ih >= 1 && iw <= kMaxSide && ih <= kMaxSide) {
        Recent& recent = RecentSlot(art, static_cast<int>(iw), static_cast<int>(ih));
        if (recent.art == &art && recent.w == iw && recent.h == ih && *recent.file == art.file) {
            recent.entry->lastUsed = frame_;
            return recent.entry;
        }
        KeyView key{art.file, static_cast<int>(iw), static_cast<int>(ih)};
        auto it = exact_.find(key);
        if (it != exact_.end()) {
            it->second.lastUsed = frame_;
            // The slot points into the map node, for both entry and file name, so ForgetRecent has
            // to run before an exact entry is erased.
            recent = {&art, static_cast<int>(iw), static_cast<int>(ih), &it->second, &std::get<0>(it->first)};
            return &it->second;
        }
        // This size had already proved steady before it was dropped for space, so it is loaded at
        // once without a new streak.
        if (auto dropped = droppedExact_.find(key); dropped != droppedExact_.end()) {
            droppedExact_.erase(dropped);
            if (Entry* e = Load(key, exact_)) {
                e->exact = true;
                return e;
            }
            // Only an unreadable file ends the search. If just the texture failed, the ladder may
            // still supply a picture.
            if (failed_.contains(art.file)) return nullptr;
        }
        auto streak = streaks_.find(key);
        if (streak == streaks_.end())
            streak = streaks_.emplace(Key{art.file, std::get<1>(key), std::get<2>(key)}, Streak{}).first;
        Streak& s = streak->second;
        // A skipped frame starts the count again, while several draws in one frame leave it alone.
        // If kStableFrames were 3, draws in frames 10, 11 and 12 would load the exact raster in
        // frame 12.
        if (s.last < frame_ - 1 || s.last == 0) s.since = frame_;
        s.last = frame_;
        if (frame_ - s.since + 1 >= kStableFrames) {
            // `s` refers into this node and must not be used after the erase; `key` views the
            // art's own name and stays good.
            streaks_.erase(streak);
            if (Entry* e = Load(key, exact_)) {
                e->exact = true;
                return e;
            }
            if (failed_.contains(art.file)) return nullptr;
        }
    }
    auto [lw, lh] = LadderSize(w, h);
    KeyView key{art.file, lw, lh};
    auto it = ladder_.find(key);
    if (it != ladder_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    return Load(key, ladder_);
}

// Rasterises the file afresh, since the entry keeps a texture and not necessarily its pixels.
TexturePtr PictureCache::Variant(const Key& key, bool white, bool mirror, SDL_Rect* visible) {
    SurfacePtr surface = RasteriseExact(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    if (!surface) return nullptr;
    SDL_Surface* s = surface.get();
    if (mirror) Mirror(*s);
    // Only the colour bits are set, so 0x80102030 becomes 0x80ffffff: the shape and soft edges
    // stay, and a tint then shows as one flat colour.
    if (white) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                row[x] |= 0x00ffffffu;
        }
        SDL_UnlockSurface(s);
    }
    TexturePtr t = MakeTexture(*s);
    if (t) {
        // White copies are left out of opaque_, which is why Drop erases only the plain and
        // mirrored textures.
        if (!white && FullyCovered(*s)) opaque_.insert(t.get());
        if (visible) *visible = VisibleBox(*s);
    }
    return t;
}

SDL_Texture* PictureCache::Get(const ArtEntry& art, float w, float h, bool mirrored, SDL_Rect* visible) {
    Entry* e = Find(art, w, h);
    if (!e) return nullptr;
    // Made on first use only: a mirrored copy is plain to draw, a flipped one is not.
    SDL_Texture* t =
        Drawn(mirrored ? VariantOf(*e, art, e->mirror, e->mirrorFailed, false, true) : e->texture.get());
    if (visible) *visible = mirrored ? e->mirrorVisible : e->visible;
    return t;
}

SDL_Texture* PictureCache::GetWhite(const ArtEntry& art, float w, float h) {
    Entry* e = Find(art, w, h);
    // Made on first use only: most pictures never flash.
    return e ? Drawn(VariantOf(*e, art, e->white, e->whiteFailed, true, false)) : nullptr;
}

SDL_Texture* PictureCache::VariantOf(Entry& e, const ArtEntry& art, TexturePtr& slot, bool& failed,
                                     bool white, bool mirror) {
    // A failure is remembered in `failed`, so the file is not rasterised again on every draw for a
    // copy that cannot be made.
    if (!slot && !failed) {
        int tw = 0, th = 0;
        // Uses the texture's true size, which for a ladder entry can differ from its key, so that
        // the copy matches the plain picture.
        SDL_QueryTexture(e.texture.get(), nullptr, nullptr, &tw, &th);
        slot = Variant({art.file, tw, th}, white, mirror, mirror && !white ? &e.mirrorVisible : nullptr);
        failed = !slot;
        // Added to the entry as well as the total, so that Drop later gives back the copies along
        // with the main texture.
        e.bytes += TextureBytes(slot.get());
        bytes_ += TextureBytes(slot.get());
    }
    return slot.get();
}

const PictureCache::Turned* PictureCache::GetTurned(const ArtEntry& art, float w, float h, bool mirrored,
                                                    float degrees) {
    Entry* e = Find(art, w, h);
    // Turned copies are made only from exact rasters. Null means there is none for this size yet.
    if (!e || !e->exact) return nullptr;
    int tw = 0, th = 0;
    SDL_QueryTexture(e->texture.get(), nullptr, nullptr, &tw, &th);
    // Angles are rounded to whole steps so that nearby ones share a raster. If kTurnStep were 2,
    // 31.2 degrees would become step 16 and be drawn at 32.
    const int step = static_cast<int>(std::lround(degrees / kTurnStep));
    auto it =
        turned_.find(std::tuple<std::string_view, int, int, bool, int>(art.file, tw, th, mirrored, step));
    if (it == turned_.end()) {
        // The unturned pixels stay on the entry, so each further angle costs a turn but no new
        // read of the file.
        SurfacePtr& upright = mirrored ? e->uprightMirror : e->upright;
        if (!upright) {
            upright = RasteriseExact(art.file, tw, th);
            if (!upright) return nullptr;
            if (mirrored) Mirror(*upright);
            e->bytes += SurfaceBytes(upright.get());
            bytes_ += SurfaceBytes(upright.get());
        }
        SurfacePtr turned = Turn(*upright, static_cast<float>(step) * kTurnStep);
        if (!turned) return nullptr;
        Turned t;
        t.texture = MakeTexture(*turned);
        if (!t.texture) return nullptr;
        t.w = turned->w;
        t.h = turned->h;
        t.visible = VisibleBox(*turned);
        // Counted in the total only, not in the entry, because turned copies are dropped on their
        // own.
        bytes_ += TextureBytes(t.texture.get());
        it = turned_.emplace(std::make_tuple(art.file, tw, th, mirrored, step), std::move(t)).first;
    }
    it->second.lastUsed = frame_;
    Drawn(it->second.texture.get());
    return &it->second;
}

// Does the bookkeeping for an entry about to be erased; the caller erases it afterwards. The
// minimum keeps the unsigned total from wrapping below zero.
void PictureCache::Drop(Entry& e) {
    opaque_.erase(e.texture.get());
    opaque_.erase(e.mirror.get());
    bytes_ -= std::min(bytes_, e.bytes);
}

bool PictureCache::DropOldest() {
    // The oldest of the three kinds, compared by when each was last drawn.
    long long oldest = frame_;
    std::map<Key, Entry, ViewLess>* from = nullptr;
    std::map<Key, Entry, ViewLess>::iterator entry;
    for (auto* entries : {&exact_, &ladder_})
        for (auto it = entries->begin(); it != entries->end(); ++it)
            if (it->second.lastUsed < oldest) {
                oldest = it->second.lastUsed;
                from = entries;
                entry = it;
            }
    auto turned = turned_.end();
    for (auto it = turned_.begin(); it != turned_.end(); ++it)
        if (it->second.lastUsed < oldest) {
            oldest = it->second.lastUsed;
            turned = it;
            // A turned copy is now the oldest, so the entry found before is no longer the one to
            // drop.
            from = nullptr;
        }
    if (turned != turned_.end()) {
        bytes_ -= std::min(bytes_, TextureBytes(turned->second.texture.get()));
        turned_.erase(turned);
        return true;
    }
    if (!from) return false;
    if (from == &exact_) {
        // Noted before the erase, while the key can still be read, so that Find can bring this
        // size back without a streak.
        droppedExact_.insert_or_assign(entry->first, entry->second.lastUsed);
        ForgetRecent();
    }
    Drop(entry->second);
    from->erase(entry);
    return true;
}

void PictureCache::Trim() {
    // Erases entries not drawn for more than `idle` frames.
    auto sweep = [&](std::map<Key, Entry, ViewLess>& entries, long long idle) {
        for (auto it = entries.begin(); it != entries.end();)
            if (frame_ - it->second.lastUsed > idle) {
                if (&entries == &exact_) ForgetRecent();
                Drop(it->second);
                it = entries.erase(it);
            } else {
                ++it;
            }
    };
    sweep(exact_, kIdleFrames);
    // Ladder rasters stay four times as long: one serves a range of sizes and stands in while an
    // exact one is not ready.
    sweep(ladder_, 4 * kIdleFrames);
    // A turning picture (a spin) leaves a raster per angle behind: they go soonest.
    std::erase_if(turned_, [&](const auto& t) {
        if (frame_ - t.second.lastUsed <= kIdleFrames / 3) return false;
        bytes_ -= std::min(bytes_, TextureBytes(t.second.texture.get()));
        return true;
    });
    if (turned_.size() > kMaxTurned) {
        std::vector<decltype(turned_)::iterator> byAge;
        byAge.reserve(turned_.size());
        for (auto it = turned_.begin(); it != turned_.end(); ++it)
            if (it->second.lastUsed < frame_) byAge.push_back(it);
        // Copies drawn this frame are not in byAge, so the limit can stay exceeded: 6 too many
        // with only 4 older ones drops 4.
        const size_t excess = std::min(turned_.size() - kMaxTurned, byAge.size());
        // Moves the `excess` least recently drawn copies to the front without sorting the rest.
        std::nth_element(byAge.begin(), byAge.begin() + static_cast<std::ptrdiff_t>(excess), byAge.end(),
                         [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        for (size_t i = 0; i < excess; ++i) {
            bytes_ -= std::min(bytes_, TextureBytes(byAge[i]->second.texture.get()));
            turned_.erase(byAge[i]);
        }
    }
    // A streak that missed the last frame would restart in Find anyway, so nothing is lost by
    // forgetting it.
    std::erase_if(streaks_, [&](const auto& s) { return s.second.last < frame_ - 1; });
    // Past the idle time the raster would have gone anyway, and comes back through a streak.
    std::erase_if(droppedExact_, [&](const auto& d) { return frame_ - d.second > kIdleFrames; });
    // Stops once within budget or when everything left was drawn this frame, so the total may stay
    // above the budget.
    while (bytes_ > budget_ && DropOldest()) {
    }
}

// Counts entries, so white and mirrored copies held inside them are not included.
size_t PictureCache::textureCount() const {
    return exact_.size() + ladder_.size() + turned_.size();
}

} // namespace engine::sdl
