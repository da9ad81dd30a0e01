#include "engine/platform/sdl/SoftBlit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {
// One pixel, step by step as SDL's blitter takes it: the tint, the alpha, the colour weighted by
// that alpha, then over the destination, each product divided by 255 and rounded down.
Uint32 BlendPixel(Uint32 s, Uint32 d, SDL_Color t) {
    Uint32 sa = s >> 24, sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    Uint32 da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
    sr = sr * t.r / 255, sg = sg * t.g / 255, sb = sb * t.b / 255;
    sa = sa * t.a / 255;
    if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
    const Uint32 keep = 255 - sa;
    dr = sr + keep * dr / 255, dg = sg + keep * dg / 255, db = sb + keep * db / 255;
    da = sa + keep * da / 255;
    return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// v / 255 rounded down, exactly, for every v up to 255 * 255.
inline __m128i Div255(__m128i v) {
    return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels spread to 16 bits a channel (b, g, r, a, b, g, r, a), blended as BlendPixel does.
// A colour weighted by a full alpha is the colour itself, so weighting every pixel is the same.
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLanes) {
    s = Div255(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i weighted = Div255(_mm_mullo_epi16(s, a));
    const __m128i src = _mm_or_si128(_mm_andnot_si128(alphaLanes, weighted), _mm_and_si128(alphaLanes, s));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(src, Div255(_mm_mullo_epi16(d, keep)));
}
#endif

void BlendRow(const Uint32* s, Uint32* d, int n, SDL_Color t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo =
            BlendTwo(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), tint, alphaLanes);
        const __m128i hi =
            BlendTwo(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), tint, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = BlendPixel(s[i], d[i], t);
}
// Where a copy of `from` to `at` lands within the source, the clip and the destination (each cut
// moving the other's corner with it), then `row` on each row of it.
template <class Row>
void EachRow(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip,
             Row row) {
    int sx = from.x, sy = from.y, w = from.w, h = from.h, dx = at.x, dy = at.y;
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    w = std::min(w, src.w - sx);
    h = std::min(h, src.h - sy);
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.w, dst.w), cy1 = std::min(clip.y + clip.h, dst.h);
    if (dx < cx0) w -= cx0 - dx, sx += cx0 - dx, dx = cx0;
    if (dy < cy0) h -= cy0 - dy, sy += cy0 - dy, dy = cy0;
    w = std::min(w, cx1 - dx);
    h = std::min(h, cy1 - dy);
    if (w <= 0 || h <= 0) return;
    const auto* s = static_cast<const Uint8*>(src.pixels) + sy * src.pitch + sx * 4;
    auto* d = static_cast<Uint8*>(dst.pixels) + dy * dst.pitch + dx * 4;
    for (int y = 0; y < h; ++y, s += src.pitch, d += dst.pitch)
        row(reinterpret_cast<const Uint32*>(s), reinterpret_cast<Uint32*>(d), w);
}

// One pixel of an untinted blended copy: each channel weighted by the source alpha and its
// complement, each product shifted down by 8 (the source's own alpha counting as full).
Uint32 PlainPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 sc = shift == 24 ? 255 : (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << shift;
    }
    return out;
}

void PlainRow(const Uint32* s, Uint32* d, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i fullAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto mix = [&](__m128i s16, __m128i d16) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        const __m128i from = _mm_srli_epi16(_mm_mullo_epi16(_mm_or_si128(s16, fullAlpha), a), 8);
        return _mm_add_epi16(from, _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), 8));
    };
    auto group = [&](const Uint32* from, Uint32* to) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i a = _mm_and_si128(sv, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, alphaMask);
        // Most groups of a sprite are wholly clear or wholly solid.
        if (_mm_movemask_epi8(clear) == 0xffff) return;
        auto* at = reinterpret_cast<__m128i*>(to);
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(at, sv);
            return;
        }
        const __m128i dv = _mm_loadu_si128(at);
        __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                       mix(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
        out = _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, dv));
        out = _mm_or_si128(_mm_andnot_si128(solid, out), _mm_and_si128(solid, sv));
        _mm_storeu_si128(at, out);
    };
    for (; i + 4 <= n; i += 4)
        group(s + i, d + i);
    if (i < n) {
        // The last one to three pixels, padded with clear ones (which leave what is under them).
        Uint32 from[4] = {0, 0, 0, 0}, to[4] = {0, 0, 0, 0};
        const size_t left = static_cast<size_t>(n - i);
        std::memcpy(from, s + i, left * 4);
        std::memcpy(to, d + i, left * 4);
        group(from, to);
        std::memcpy(d + i, to, left * 4);
        i = n;
    }
#endif
    for (; i < n; ++i)
        d[i] = PlainPixel(s[i], d[i]);
}
} // namespace

void TintedBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip,
                 SDL_Color tint) {
    EachRow(src, from, dst, at, clip, [&](const Uint32* s, Uint32* d, int n) { BlendRow(s, d, n, tint); });
}

void PlainBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip) {
    EachRow(src, from, dst, at, clip, PlainRow);
}

void PlainCopy(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip) {
    EachRow(src, from, dst, at, clip,
            [](const Uint32* s, Uint32* d, int n) { std::memcpy(d, s, static_cast<size_t>(n) * 4); });
}

bool ScaledBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Rect to, const SDL_Rect& clip,
                 SDL_Color tint) {
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.w, dst.w), cy1 = std::min(clip.y + clip.h, dst.h);
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || from.x < 0 || from.y < 0 ||
        from.x + from.w > src.w || from.y + from.h > src.h || to.x < cx0 || to.y < cy0 || to.x + to.w > cx1 ||
        to.y + to.h > cy1)
        return false;
    // Source positions step in 16.16 fixed point from half a step in, as SDL steps them.
    const int stepX = (from.w << 16) / to.w, stepY = (from.h << 16) / to.h;
    constexpr int kRun = 64;
    Uint32 picked[kRun];
    Uint32 posY = static_cast<Uint32>(stepY / 2);
    for (int y = 0; y < to.h; ++y, posY += static_cast<Uint32>(stepY)) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src.pixels) +
                                            (from.y + static_cast<int>(posY >> 16)) * src.pitch) +
            from.x;
        auto* out =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst.pixels) + (to.y + y) * dst.pitch) + to.x;
        Uint32 posX = static_cast<Uint32>(stepX / 2);
        for (int x = 0; x < to.w; x += kRun) {
            const int n = std::min(kRun, to.w - x);
            for (int i = 0; i < n; ++i, posX += static_cast<Uint32>(stepX))
                picked[i] = row[posX >> 16];
            BlendRow(picked, out + x, n, tint);
        }
    }
    return true;
}

bool PlainBlendMatchesSdl() {
    // Every source alpha against every destination alpha, with noise in the colours.
    constexpr int kSide = 256;
    auto make = [] { return SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888); };
    SDL_Surface *src = make(), *bySdl = make(), *byHand = make();
    bool same = src && bySdl && byHand;
    if (same) {
        Uint32 seed = 12345;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const Uint32 noise = seed >> 8;
                // Neighbours differ in alpha, so groups of four mix clear, solid and faint pixels.
                static_cast<Uint32*>(src->pixels)[y * src->pitch / 4 + x] =
                    static_cast<Uint32>((x + y) & 0xff) << 24 | (noise & 0xffffff);
                const Uint32 under = static_cast<Uint32>(x) << 24 | ((noise * 2654435761u) & 0xffffff);
                static_cast<Uint32*>(bySdl->pixels)[y * bySdl->pitch / 4 + x] = under;
                static_cast<Uint32*>(byHand->pixels)[y * byHand->pitch / 4 + x] = under;
            }
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        same = SDL_BlitSurface(src, nullptr, bySdl, nullptr) == 0;
        PixelRows into{byHand->pixels, byHand->pitch, kSide, kSide};
        PlainBlend({src->pixels, src->pitch, kSide, kSide}, {0, 0, kSide, kSide}, into, {0, 0},
                   {0, 0, kSide, kSide});
        for (int y = 0; y < kSide && same; ++y)
            same = std::memcmp(static_cast<Uint8*>(bySdl->pixels) + y * bySdl->pitch,
                               static_cast<Uint8*>(byHand->pixels) + y * byHand->pitch, kSide * 4) == 0;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byHand);
    return same;
}

} // namespace engine::sdl
