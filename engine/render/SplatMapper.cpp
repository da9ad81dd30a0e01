/*
 * Paints rotated, tinted brush stamps into a picture in memory. Init must come first: it creates
 * the picture, a scratch copy and the draw material that holds the brush and the last splat's
 * parameters. Each splat copies the picture to the scratch, then reads old colours from the
 * scratch while writing blended ones to the picture.
 */
#include "engine/render/SplatMapper.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float Byte(float v) {
    // Snaps to the nearest of 256 levels: 0.5 becomes 128 / 255. Values outside 0..1 are clamped
    // first.
    return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

// The brush's cover at a point of its own square, -0.5 .. 0.5 on each axis.
float Cover(const RenderTexture* brush, Vector2 p) {
    // The upper edges are excluded, so the scaled coordinate stays below the brush's size.
    if (p.x < -0.5f || p.x >= 0.5f || p.y < -0.5f || p.y >= 0.5f) return 0;
    // With no usable brush picture the cover is a solid disc of radius 0.5, filling the square's
    // width.
    if (!brush || brush->width <= 0 || brush->height <= 0) return p.sqrMagnitude() <= 0.25f ? 1.0f : 0.0f;
    int x =
        std::clamp(static_cast<int>((p.x + 0.5f) * static_cast<float>(brush->width)), 0, brush->width - 1);
    int y =
        std::clamp(static_cast<int>((p.y + 0.5f) * static_cast<float>(brush->height)), 0, brush->height - 1);
    return brush->Get(x, y).a;
}

} // namespace

void RenderTexture::Set(int x, int y, Color c) {
    // No bounds check: the caller must keep x and y inside the picture.
    pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {
        Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

std::shared_ptr<RenderTexture> SplatMapper::Init(SplatMaterial* mat,
                                                 std::shared_ptr<const RenderTexture> inTex) {
    return Init(splatMapSize, mat, std::move(inTex));
}

std::shared_ptr<RenderTexture> SplatMapper::Init(std::array<int, 2> size, SplatMaterial* mat,
                                                 std::shared_ptr<const RenderTexture> inTex) {
    if (drawShader.empty()) drawShader = "Unlit/SplatMap";
    const int w = std::max(1, size[0]), h = std::max(1, size[1]);
    splatMap = std::make_shared<RenderTexture>(w, h);
    splatMapTemp = std::make_shared<RenderTexture>(w, h);
    drawMaterial = std::make_shared<SplatMaterial>();
    drawMaterial->shader = drawShader;
    // The caller's material shares this picture, so later splats show through it without being set
    // again.
    if (mat) mat->textures["_Splat"] = splatMap;
    // The draw material is new on each Init, so without a picture here the brush is the round
    // spot.
    if (inTex) drawMaterial->textures["_SplatTex"] = std::move(inTex);
    return splatMap;
}

void SplatMapper::NewBrush(std::shared_ptr<const RenderTexture> inTex) {
    // Does nothing before Init. A null picture goes back to the round spot.
    if (drawMaterial) drawMaterial->textures["_SplatTex"] = std::move(inTex);
}

void SplatMapper::SplatAtCoordinate(Vector2 uvPosition, Color color, Random& random, float size) {
    if (!splatMap || !splatMapTemp || !drawMaterial) return;
    auto& m = *drawMaterial;
    m.colors["_Color"] = color;
    m.floats["_SizeDivisor"] = size;
    m.floats["_Rotation"] = random.Range(0.0f, 6.4f);
    // A four-part vector (u, v, 0, 0), kept with the colours.
    m.colors["_Coordinate"] = Color{uvPosition.x, uvPosition.y, 0, 0};
    *splatMapTemp = *splatMap;

    auto it = m.textures.find("_SplatTex");
    const RenderTexture* brush = it != m.textures.end() ? it->second.get() : nullptr;
    // A zero or negative size counts as 1.
    const float divisor = size > 0 ? size : 1;
    // A larger size gives a smaller stamp: the 32-pixel default with size 2 covers 16 pixels.
    const float side =
        static_cast<float>(brush ? std::max(brush->width, brush->height) : kDefaultBrushPixels) / divisor;
    const float turn = m.floats["_Rotation"];
    const float c = std::cos(turn), s = std::sin(turn);
    const Vector2 centre{uvPosition.x * static_cast<float>(splatMap->width),
                         uvPosition.y * static_cast<float>(splatMap->height)};
    // A turned square reaches half its diagonal, about 0.707 of its side, so 0.75 covers any
    // angle. A side of 32 gives 24 pixels.
    const int reach = static_cast<int>(std::ceil(side * 0.75f));
    // Clipping to the picture keeps the unchecked Get and Set in range; a splat wholly outside
    // leaves an empty loop.
    const int x0 = std::max(0, static_cast<int>(centre.x) - reach),
              x1 = std::min(splatMap->width - 1, static_cast<int>(centre.x) + reach);
    const int y0 = std::max(0, static_cast<int>(centre.y) - reach),
              y1 = std::min(splatMap->height - 1, static_cast<int>(centre.y) + reach);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The pixel's centre in the brush's own turned square.
            const Vector2 d{static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y};
            // Rotates by the opposite angle and divides by the side, taking the pixel back to
            // brush space.
            const Vector2 local{(d.x * c + d.y * s) / side, (-d.x * s + d.y * c) / side};
            const float cover = Cover(brush, local) * color.a;
            if (cover <= 0) continue;
            const Color under = splatMapTemp->Get(x, y);
            Color painted = Color::Lerp(under, color, cover);
            // Alpha keeps the stronger value instead of adding up: 0.5 under a cover of 0.25 stays
            // 0.5.
            painted.a = std::max(under.a, cover);
            splatMap->Set(x, y, painted);
        }
}

void SplatMapper::Dispose() {
    // Drops only this object's hold; other owners keep the picture. Later splats return early
    // until Init runs again.
    splatMap.reset();
}

} // namespace engine
