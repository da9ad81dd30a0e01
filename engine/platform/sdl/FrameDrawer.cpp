#include "engine/platform/sdl/FrameDrawer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SoftBlit.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::sdl {
namespace {
SDL_Color Rgba(Color c) {
    auto u8 = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
}

// std::atan2, answered at once for an edge that runs straight right (most pictures are
// upright): it is y itself there, sign of zero included.
float Atan2(float y, float x) {
    return y == 0 && x > 0 ? y : std::atan2(y, x);
}

// A point of the parallelogram spanned by an item's corners, at fractions (u, v).
Vector2 At(const Vector2 (&c)[4], float u, float v) {
    return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

int LayerIndex(const std::vector<std::string>& layers, const std::string& name) {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == "Default") return static_cast<int>(i);
    return 0;
}
} // namespace

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, const ArtCatalog& art, std::vector<std::string> layers,
                         SDL_Surface* target)
    : renderer_(renderer), art_(art), layers_(std::move(layers)), pictures_(renderer),
      text_(renderer, pictures_, art) {
    SDL_RendererInfo info{};
    skipClear_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (skipClear_ && target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(target)) {
        target_ = target;
        pictures_.KeepPixelsReadable();
        plainByHand_ = PlainBlendMatchesSdl();
    }
}

void FrameDrawer::Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to, SDL_Color tint) {
    if (target_ && BlendIntoTarget(texture, src, to, tint)) return;
    SDL_RenderCopy(renderer_, texture, &src, &to);
}

bool FrameDrawer::BlendIntoTarget(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to,
                                  SDL_Color tint) {
    // SDL's software renderer blends a tinted or scaled copy pixel by pixel through its general
    // blitter (a faded side mark under every soldier: a third of a crowded frame; a health bar's
    // part-filled bar), and an untinted one through a faster one, still with a call's worth of
    // set-up per copy. The same integer steps done here four pixels at a time give the same
    // picture. Anything else is SDL's.
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    const bool tinted = TakesGeneralBlit(tint), scaled = src.w != to.w || src.h != to.h;
    if (!unitScale_ || (!tinted && !scaled && !plainByHand_) ||
        SDL_GetTextureBlendMode(texture, &mode) != 0 ||
        (mode != SDL_BLENDMODE_BLEND && (mode != SDL_BLENDMODE_NONE || tinted || scaled)) ||
        SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    // SDL scales a copy whose box reaches outside the texture.
    if (!scaled && (src.x < 0 || src.y < 0 || src.x + src.w > w || src.y + src.h > h)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    // Whatever SDL still holds queued is drawn first, so the order stays.
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const PixelRows from{pixels, pitch, w, h};
    PixelRows into{target_->pixels, target_->pitch, target_->w, target_->h};
    if (scaled) {
        const bool done =
            BlendScaled(texture, from, src, into, {to.x + view_.x, to.y + view_.y, to.w, to.h}, tint);
        SDL_UnlockTexture(texture);
        return done;
    }
    const SDL_Point at{to.x + view_.x, to.y + view_.y};
    if (tinted)
        TintedBlend(from, src, into, at, clip_, tint);
    else if (mode == SDL_BLENDMODE_BLEND)
        PlainBlend(from, src, into, at, clip_);
    else
        PlainCopy(from, src, into, at, clip_);
    SDL_UnlockTexture(texture);
    return true;
}

bool FrameDrawer::BlendScaled(SDL_Texture* texture, const PixelRows& from, const SDL_Rect& src,
                              PixelRows& into, const SDL_Rect& to, SDL_Color tint) {
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(texture, &scaleMode) != 0) return false;
    if (scaleMode == SDL_ScaleModeNearest) return ScaledBlend(from, src, into, to, clip_, tint);
    // Smoothly scaled, SDL stretches the picture into a scratch one of the drawn size with its
    // own stretcher, then blends that as an unscaled copy. The same steps here, without SDL's
    // scratch picture and blitter set-up made afresh for every copy.
    const int cx0 = std::max(clip_.x, 0), cy0 = std::max(clip_.y, 0);
    const int cx1 = std::min(clip_.x + clip_.w, into.w), cy1 = std::min(clip_.y + clip_.h, into.h);
    if (scaleMode != SDL_ScaleModeLinear || (!TakesGeneralBlit(tint) && !plainByHand_) || src.w <= 0 ||
        src.h <= 0 || to.w <= 0 || to.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > from.w ||
        src.y + src.h > from.h || to.x < cx0 || to.y < cy0 || to.x + to.w > cx1 || to.y + to.h > cy1)
        return false;
    if (!stretched_ || stretched_->w < to.w || stretched_->h < to.h) {
        const int w = std::max(to.w, stretched_ ? stretched_->w : 0),
                  h = std::max(to.h, stretched_ ? stretched_->h : 0);
        stretched_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!stretched_) return false;
    }
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormatFrom(from.pixels, from.w, from.h, 32, from.pitch,
                                                          SDL_PIXELFORMAT_ARGB8888));
    SDL_Rect box = src, part{0, 0, to.w, to.h};
    if (!picture || SDL_SoftStretchLinear(picture.get(), &box, stretched_.get(), &part) != 0) return false;
    const PixelRows scratch{stretched_->pixels, stretched_->pitch, to.w, to.h};
    if (TakesGeneralBlit(tint))
        TintedBlend(scratch, part, into, {to.x, to.y}, clip_, tint);
    else
        PlainBlend(scratch, part, into, {to.x, to.y}, clip_);
    return true;
}

bool FrameDrawer::TrimToVisible(SDL_Texture* texture, const SDL_Rect* visible, SDL_Rect& src,
                                SDL_Rect& to) const {
    // Blending a fully clear pixel leaves the one under it as it was, so an unscaled copy may
    // leave out the clear border of its picture: the software renderer then blends far fewer
    // pixels for the same result. A graphics card does not care.
    if (!skipClear_ || !visible || src.w != to.w || src.h != to.h) return true;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    if (SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return true;
    const int x0 = std::max(src.x, visible->x), y0 = std::max(src.y, visible->y);
    const int x1 = std::min(src.x + src.w, visible->x + visible->w),
              y1 = std::min(src.y + src.h, visible->y + visible->h);
    if (x1 <= x0 || y1 <= y0) return false;
    to = {to.x + x0 - src.x, to.y + y0 - src.y, x1 - x0, y1 - y0};
    src = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

const ArtEntry* FrameDrawer::Art(const std::string& name) {
    if (name.empty()) return nullptr; // a layer left without a picture
    // Every sprite asks every frame: one hash and one comparison instead of a search of the
    // manifest. Holds no more names than the manifest and the missing ones.
    if (auto it = artByName_.find(name); it != artByName_.end()) return it->second;
    const ArtEntry* a = art_.Find(name);
    if (!a && missing_.insert(name).second) Log::Warning("Sprite '" + name + "' is not in the art manifest");
    artByName_.emplace(name, a);
    return a;
}

void FrameDrawer::Quad(SDL_Texture* texture, const Vector2 (&c)[4], float u0, float v0, float u1, float v1,
                       Color color, const SDL_Rect* visible) {
    SDL_Color col = Rgba(color);
    if (col.a == 0) return;
    SDL_FPoint p0 = ToSdl(c[0]), p1 = ToSdl(c[1]), p3 = ToSdl(c[3]);
    Vector2 e1{p3.x - p0.x, p3.y - p0.y}, e2{p1.x - p0.x, p1.y - p0.y};
    float w = e1.magnitude(), h = e2.magnitude();
    // A rectangle (turned or not) goes through the renderer's copy, far cheaper than triangles
    // in software; only a sheared quad needs the geometry path.
    if (w > 0 && h > 0 && std::fabs(Vector2::Dot(e1, e2)) < 1e-3f * w * h) {
        bool mirrored = e1.x * e2.y - e1.y * e2.x > 0;
        if (mirrored) e1 = -e1;
        float angle = Atan2(e1.y, e1.x) * 180 / std::numbers::pi_v<float>;
        SDL_FRect dst{(p1.x + p3.x) / 2 - w / 2, (p1.y + p3.y) / 2 - h / 2, w, h};
        if (!texture) {
            if (std::fabs(angle) < 0.01f) {
                SDL_SetRenderDrawBlendMode(renderer_,
                                           col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(renderer_, &dst);
                return;
            }
        } else {
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const float ftw = static_cast<float>(tw), fth = static_cast<float>(th);
            SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * ftw)),
                         static_cast<int>(std::lround(std::min(v0, v1) * fth)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(std::max(u0, u1) * ftw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(std::max(v0, v1) * fth)) - src.y);
            int flip = ((u0 > u1) != mirrored ? SDL_FLIP_HORIZONTAL : 0) | (v0 > v1 ? SDL_FLIP_VERTICAL : 0);
            SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(texture, col.a);
            // A picture with no transparency at full strength is copied, not blended.
            if (pictures_.IsOpaque(texture))
                SDL_SetTextureBlendMode(texture, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            if (flip == 0 && std::fabs(angle) < 0.01f) {
                // Upright and unflipped: a plain copy on whole pixels, so a raster of the drawn
                // size is copied unscaled (the turning copy goes through scratch pictures).
                SDL_Rect to{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                            static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
                if (TrimToVisible(texture, visible, src, to)) Copy(texture, src, to, col);
                return;
            }
            SDL_FPoint centre{w / 2, h / 2};
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, &centre,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }
    SDL_Vertex v[4] = {{ToSdl(c[0]), col, {u0, v1}},
                       {ToSdl(c[1]), col, {u0, v0}},
                       {ToSdl(c[2]), col, {u1, v0}},
                       {ToSdl(c[3]), col, {u1, v1}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void FrameDrawer::Fan(SDL_Texture* texture, const std::vector<Vector2>& points,
                      const std::vector<Vector2>& uvs, Color color) {
    if (points.size() < 3) return;
    SDL_Color col = Rgba(color);
    std::vector<SDL_Vertex> v;
    v.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        v.push_back({ToSdl(points[i]), col, {uvs[i].x, uvs[i].y}});
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    std::vector<int> idx;
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void FrameDrawer::Draw(Engine& engine, const PixelBox& box) {
    box_ = box;
    ++frame_;
    pictures_.BeginFrame(frame_);
    spritesDrawn_ = uiItems_ = 0;
    SDL_Rect vp{box.x, box.y, box.w, box.h};
    SDL_RenderSetViewport(renderer_, &vp);
    clipOn_ = true; // unknown: set for sure
    SetClip(nullptr);
    DrawWorld(engine);

    const auto* scale = engine.FindSystem<TextScale>();
    textScale_ = scale ? std::clamp(scale->scale, 0.5f, 3.0f) : 1.0f;
    CollectUiDrawList(engine, uiList_);
    for (const UiDrawItem& item : uiList_) {
        if (item.clip) {
            const Rect& c = *item.clip;
            SDL_Rect r{static_cast<int>(std::floor(c.x)),
                       static_cast<int>(std::floor(static_cast<float>(box.h) - c.yMax())),
                       static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
            if (r.w <= 0 || r.h <= 0) continue;
            SetClip(&r);
        } else {
            SetClip(nullptr);
        }
        if (auto* image = item.graphic->As<Image>()) {
            DrawImage(item, *image);
            ++uiItems_;
        } else if (auto* raw = item.graphic->As<RawImage>()) {
            DrawRawImage(item, *raw);
            ++uiItems_;
        } else if (auto* text = item.graphic->As<Text>()) {
            DrawText(item, *text);
            ++uiItems_;
        }
    }
    SetClip(nullptr);
    text_.Trim(frame_);
    pictures_.Trim();
}

SDL_Rect FrameDrawer::ClipOf(const CameraView& view) const {
    const Rect& px = view.pixels;
    return {static_cast<int>(std::lround(px.x)),
            static_cast<int>(std::lround(static_cast<float>(box_.h) - px.yMax())),
            static_cast<int>(std::lround(px.width)), static_cast<int>(std::lround(px.height))};
}

void FrameDrawer::DrawWorld(Engine& engine) {
    auto* registry = engine.FindSystem<CameraRegistry>();
    cameras_.clear();
    if (registry) {
        cameras_.assign(registry->cameras().begin(), registry->cameras().end());
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](Camera* a, Camera* b) { return a->depth < b->depth; });
    }
    // The backdrop shows where no camera draws; a camera over the whole picture paints its own
    // background over all of it first, so the backdrop is not filled in vain.
    const auto first = std::find_if(cameras_.begin(), cameras_.end(), [](Camera* c) { return c->enabled(); });
    const SDL_Rect seen = first != cameras_.end() ? ClipOf((*first)->view()) : SDL_Rect{};
    if (seen.x > 0 || seen.y > 0 || seen.x + seen.w < box_.w || seen.y + seen.h < box_.h) {
        // Opaque fills copy, which software drawing does far faster than blending.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0x10, 0x18, 0x28, 255);
        SDL_Rect all{0, 0, box_.w, box_.h};
        SDL_RenderFillRect(renderer_, &all);
    }
    if (cameras_.empty()) return;

    // Each sprite's picture and world corners, once a frame (not once a camera), in the order
    // the renderers were made: neighbours in memory one after another.
    engine.FindObjectsOfType(renderers_);
    sprites_.clear();
    // Renderers lie apart on the heap: a few places ahead, each is fetched in steps (the
    // renderer, its object, its transform) so those waits overlap the reading of the ones before.
    const size_t count = renderers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 6 < count) __builtin_prefetch(renderers_[i + 6]);
        if (i + 4 < count) __builtin_prefetch(&renderers_[i + 4]->gameObject());
        if (i + 2 < count) __builtin_prefetch(&renderers_[i + 2]->gameObject().transform());
        SpriteRenderer* r = renderers_[i];
        if (!r->enabled() || !r->sprite) continue;
        SpriteItem item{r,
                        LayerOf(r->sortingLayer),
                        r->sortingOrder,
                        static_cast<int>(sprites_.size()),
                        nullptr,
                        {},
                        r->color,
                        r->material.get(),
                        r->flipX,
                        r->flipY,
                        r->tiledSize.x > 0 && r->tiledSize.y > 0};
        item.art = Place(*r, item.world);
        sprites_.push_back(item);
    }
    // By layer, then order, then the order they were found in: the same as a stable sort. No two
    // sprites tie, so there is one such order: when last frame's still holds (nothing came,
    // went or changed its order), it is kept as it is.
    auto before = [&](int a, int b) {
        const SpriteItem &x = sprites_[static_cast<size_t>(a)], &y = sprites_[static_cast<size_t>(b)];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.found < y.found;
    };
    if (drawOrder_.size() != sprites_.size()) {
        drawOrder_.resize(sprites_.size());
        for (size_t i = 0; i < drawOrder_.size(); ++i)
            drawOrder_[i] = static_cast<int>(i);
    }
    if (!std::is_sorted(drawOrder_.begin(), drawOrder_.end(), before))
        std::sort(drawOrder_.begin(), drawOrder_.end(), before);
    engine.FindObjectsOfType(effects_);

    for (Camera* cam : cameras_) {
        if (!cam->enabled()) continue;
        const CameraView view = cam->view();
        SDL_Rect clip = ClipOf(view);
        SetClip(&clip);
        SDL_Color bg = Rgba(cam->backgroundColor);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderFillRect(renderer_, &clip);

        for (int index : drawOrder_) {
            const SpriteItem& it = sprites_[static_cast<size_t>(index)];
            if (!it.art) continue;
            if (it.tiled) {
                DrawTiled(*cam, view, *it.renderer, *it.art);
                continue;
            }
            Vector2 c[4];
            view.WorldToScreenPoints(it.world, c);
            DrawPicture(view, *it.art, c, it.flipX, it.flipY, it.color, it.material);
        }

        // Live particles: each shows its effect's picture (or a bright speck) where it flew.
        for (ParticleEffect* fx : effects_)
            DrawParticles(*cam, view, *fx);
    }
    SetClip(nullptr);
}

void FrameDrawer::SetClip(const SDL_Rect* r) {
    // Most interface items share their clip (none, for health bars): a change is passed on only
    // when there is one.
    if (r ? clipOn_ && SDL_RectEquals(r, &clipAsked_) : !clipOn_) return;
    SDL_RenderSetClipRect(renderer_, r);
    clipOn_ = r != nullptr;
    if (r) clipAsked_ = *r;
    if (!target_) return;
    // Where SDL clips a copy: the viewport, narrowed by the clip rectangle (given within it); and
    // a renderer scale moves pixels.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    unitScale_ = scaleX == 1 && scaleY == 1;
    SDL_RenderGetViewport(renderer_, &view_);
    clip_ = view_;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c{};
        SDL_RenderGetClipRect(renderer_, &c);
        c.x += view_.x, c.y += view_.y;
        if (!SDL_IntersectRect(&view_, &c, &clip_)) clip_ = {0, 0, 0, 0};
    }
}

int FrameDrawer::LayerOf(const std::string& name) {
    // Most pictures share a handful of layers, and a soldier's alternate between two (its mark
    // on the ground, the rest by default): the last two answers are usually the one wanted.
    for (const RecentLayer& l : recentLayers_)
        if (l.known && l.name == name) return l.index;
    RecentLayer& slot = recentLayers_[nextLayerSlot_];
    nextLayerSlot_ ^= 1;
    slot = {name, LayerIndex(layers_, name), true};
    return slot.index;
}

const ArtEntry* FrameDrawer::Place(const SpriteRenderer& r, Vector3 (&world)[4]) {
    SpriteRenderer::Placement& p = r.placement;
    if (p.drawer != this || p.sprite != r.sprite) {
        p.drawer = this;
        p.sprite = r.sprite;
        p.art = Art(r.sprite->name);
        p.moveMark = ~0ull;
    }
    if (!p.art || (r.tiledSize.x > 0 && r.tiledSize.y > 0)) return p.art;
    const unsigned long long mark = r.transform().moveMark();
    if (p.moveMark != mark) {
        SpriteCorners(r, *p.art, p.world);
        p.moveMark = mark;
    }
    std::copy(std::begin(p.world), std::end(p.world), std::begin(world));
    return p.art;
}

void FrameDrawer::SpriteCorners(const SpriteRenderer& r, const ArtEntry& art, Vector3 (&world)[4]) {
    const Sprite& s = *r.sprite;
    // A sprite record left at the default size takes the picture's own size and pivot.
    Vector2 size = s.size == Vector2{1, 1} && art.world ? art.size : s.size;
    Vector2 pivot = s.pivot == Vector2{0.5f, 0.5f} ? art.pivot : s.pivot;
    float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    world[0] = {x0, y0, 0}, world[1] = {x0, y1, 0}, world[2] = {x1, y1, 0}, world[3] = {x1, y0, 0};
    r.transform().TransformPoints(world);
}

void FrameDrawer::DrawPicture(const CameraView& view, const ArtEntry& art, const Vector2 (&c)[4], bool flipX,
                              bool flipY, Color color, const Material* material) {
    const Rect& px = view.pixels;
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const Vector2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    if (mx.x < px.x || mn.x > px.xMax() || mx.y < px.y || mn.y > px.yMax()) return;
    float w = Vector2::Distance(c[0], c[3]), h = Vector2::Distance(c[0], c[1]);
    if (w < 0.5f || h < 0.5f) return;
    // A picture shown mirrored (flipped, or turned over by a negative scale) is drawn from a
    // mirrored raster, so the copy itself needs no flip.
    SDL_FPoint p0 = ToSdl(c[0]), p1 = ToSdl(c[1]), p3 = ToSdl(c[3]);
    Vector2 e1{p3.x - p0.x, p3.y - p0.y}, e2{p1.x - p0.x, p1.y - p0.y};
    bool turnedOver = e1.x * e2.y - e1.y * e2.x > 0;
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1 - u0;
    float v0 = flipY ? 1.0f : 0.0f, v1 = 1 - v0;
    // A slightly turned picture (a soldier's sway) is copied from a raster turned once for
    // that angle: the renderer's own turning copy is slow.
    float angle =
        Atan2(turnedOver ? -e1.y : e1.y, turnedOver ? -e1.x : e1.x) * 180 / std::numbers::pi_v<float>;
    const PictureCache::Turned* turned = nullptr;
    if (!flipY && std::fabs(angle) >= 0.01f && std::fabs(Vector2::Dot(e1, e2)) < 1e-3f * w * h)
        turned = pictures_.GetTurned(art, w, h, flipX != turnedOver, angle);
    if (turned) {
        SDL_Color col = Rgba(color);
        if (col.a > 0) {
            SDL_Texture* t = turned->texture.get();
            SDL_SetTextureColorMod(t, col.r, col.g, col.b);
            SDL_SetTextureAlphaMod(t, col.a);
            SDL_Rect to{static_cast<int>(std::lround((p1.x + p3.x - static_cast<float>(turned->w)) / 2)),
                        static_cast<int>(std::lround((p1.y + p3.y - static_cast<float>(turned->h)) / 2)),
                        turned->w, turned->h};
            SDL_Rect src{0, 0, turned->w, turned->h};
            if (TrimToVisible(t, &turned->visible, src, to)) Copy(t, src, to, col);
        }
    } else {
        SDL_Rect visible{};
        SDL_Texture* tex = pictures_.Get(art, w, h, flipX != turnedOver, &visible);
        if (!tex) return;
        float m0 = turnedOver ? 1.0f : 0.0f;
        Quad(tex, c, m0, v0, 1 - m0, v1, color, &visible);
    }
    ++spritesDrawn_;
    // A flash material lays its colour over the picture's shape, by its strength.
    if (material) {
        auto fade = material->floats.find("_Fade");
        if (fade != material->floats.end() && fade->second > 0) {
            auto tint = material->colors.find("_Color");
            Color col = tint != material->colors.end() ? tint->second : Color::white();
            col.a *= std::clamp(fade->second, 0.0f, 1.0f) * color.a;
            if (SDL_Texture* white = pictures_.GetWhite(art, w, h)) Quad(white, c, u0, v0, u1, v1, col);
        }
    }
}

void FrameDrawer::DrawTiled(const Camera& cam, const CameraView& view, const SpriteRenderer& r,
                            const ArtEntry& art) {
    // Tiles are laid on the world axes from the object's position (a tiled area does not turn).
    const Sprite& s = *r.sprite;
    Vector2 tile = s.size == Vector2{1, 1} && art.world ? art.size : s.size;
    Vector3 scale = r.transform().lossyScale();
    tile = {tile.x * std::fabs(scale.x), tile.y * std::fabs(scale.y)};
    if (tile.x <= 0.01f || tile.y <= 0.01f) return;
    Vector3 centre = r.transform().position();
    Vector2 areaMin{centre.x - r.tiledSize.x / 2, centre.y - r.tiledSize.y / 2};
    Vector2 areaMax{centre.x + r.tiledSize.x / 2, centre.y + r.tiledSize.y / 2};
    // The world rectangle the camera sees.
    Vector3 v0 = cam.ViewportToWorldPoint({0, 0, 0}), v1 = cam.ViewportToWorldPoint({1, 1, 0});
    Vector2 seeMin{std::max(areaMin.x, std::min(v0.x, v1.x)), std::max(areaMin.y, std::min(v0.y, v1.y))};
    Vector2 seeMax{std::min(areaMax.x, std::max(v0.x, v1.x)), std::min(areaMax.y, std::max(v0.y, v1.y))};
    if (seeMin.x >= seeMax.x || seeMin.y >= seeMax.y) return;
    int i0 = static_cast<int>(std::floor((seeMin.x - areaMin.x) / tile.x));
    int i1 = static_cast<int>(std::floor((seeMax.x - areaMin.x) / tile.x));
    int j0 = static_cast<int>(std::floor((seeMin.y - areaMin.y) / tile.y));
    int j1 = static_cast<int>(std::floor((seeMax.y - areaMin.y) / tile.y));
    // Whole pixels per tile, so neighbouring tiles meet without seams.
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            float x = areaMin.x + static_cast<float>(i) * tile.x,
                  y = areaMin.y + static_cast<float>(j) * tile.y;
            Vector2 a = view.WorldToScreenPoint({x, y, 0}).xy(),
                    b = view.WorldToScreenPoint({x + tile.x, y + tile.y, 0}).xy();
            a = {std::floor(a.x), std::floor(a.y)};
            b = {std::floor(b.x), std::floor(b.y)};
            Vector2 c[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
            DrawPicture(view, art, c, false, false, r.color, nullptr);
        }
}

void FrameDrawer::DrawParticles(const Camera& cam, const CameraView& view, const ParticleEffect& fx) {
    int n = std::min(fx.particleCount(), 200);
    if (n <= 0) return;
    const ArtEntry* art = fx.sprite ? Art(fx.sprite->name) : nullptr;
    const Rect& px = view.pixels;
    float unit = px.height / std::max(1e-3f, 2 * cam.orthographicSize);
    Vector3 origin = fx.transform().position();
    for (int i = 0; i < n; ++i) {
        float age = fx.particleAge(i);
        Vector2 off = fx.particleOffset(i);
        Vector2 p = view.WorldToScreenPoint(origin + Vector3{off.x, off.y, 0}).xy();
        Color col = fx.startColor;
        col.a *= 1 - age * age;
        if (!art) {
            float dot = std::max(2.0f, 0.08f * unit);
            Vector2 q[4] = {p + Vector2{-dot, -dot}, p + Vector2{-dot, dot}, p + Vector2{dot, dot},
                            p + Vector2{dot, -dot}};
            Quad(nullptr, q, 0, 0, 1, 1, Color(1, 0.95f, 0.8f, 0.7f * col.a));
            continue;
        }
        Vector2 size = (fx.sprite->size == Vector2{1, 1} && art->world ? art->size : fx.sprite->size) *
                       (fx.startSize * (1 - 0.35f * age) * unit);
        Vector2 lo{p.x - size.x * art->pivot.x, p.y - size.y * art->pivot.y};
        Vector2 c[4] = {lo, lo + Vector2{0, size.y}, lo + size, lo + Vector2{size.x, 0}};
        DrawPicture(view, *art, c, false, false, col, nullptr);
    }
}

void FrameDrawer::DrawRawImage(const UiDrawItem& item, const RawImage& image) {
    const Vector2 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
    const float w = Vector2::Distance(c[0], c[3]), h = Vector2::Distance(c[0], c[1]);
    const Rect uv = image.uvRect;
    // A window too small, too large or not a number shows nothing rather than thousands of tiles.
    constexpr float kMostTiles = 16;
    if (w < 0.5f || h < 0.5f || !(uv.width > 1e-4f && uv.height > 1e-4f) || !(uv.width <= kMostTiles) ||
        !(uv.height <= kMostTiles) || !std::isfinite(uv.x) || !std::isfinite(uv.y))
        return;
    const ArtEntry* art = image.texture ? Art(image.texture->name) : nullptr;
    if (image.texture && !art) return;
    SDL_Texture* tex = art ? pictures_.Get(*art, w / uv.width, h / uv.height) : nullptr;
    if (art && !tex) return;
    // One quad per whole repeat of the picture the window crosses.
    auto pieces = [](float from, float size, auto&& each) {
        float at = from;
        const float end = from + size;
        while (at < end - 1e-6f) {
            const float tile = std::floor(at);
            const float next = std::min(end, tile + 1);
            each((at - from) / size, (next - from) / size, at - tile, next - tile);
            at = next;
        }
    };
    pieces(uv.x, uv.width, [&](float s0, float s1, float u0, float u1) {
        pieces(uv.y, uv.height, [&](float t0, float t1, float v0, float v1) {
            Vector2 q[4] = {At(c, s0, t0), At(c, s0, t1), At(c, s1, t1), At(c, s1, t0)};
            // Picture rows run top-down on the screen's side.
            Quad(tex, q, u0, 1 - v1, u1, 1 - v0, item.color);
        });
    });
}

const ArtEntry* FrameDrawer::ArtOf(const Image& image) {
    Image::Found& f = image.found;
    if (f.drawer != this || f.sprite != image.sprite) {
        f.drawer = this;
        f.sprite = image.sprite;
        f.art = Art(image.sprite->name);
    }
    return f.art;
}

void FrameDrawer::DrawImage(const UiDrawItem& item, const Image& image) {
    Vector2 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
    float w = Vector2::Distance(c[0], c[3]), h = Vector2::Distance(c[0], c[1]);
    if (w < 0.5f || h < 0.5f) return;
    // Without a picture the image is a plain block of its colour (fills still apply).
    const ArtEntry* art = image.sprite ? ArtOf(image) : nullptr;
    if (image.sprite && !art) return;

    if (art && image.preserveAspect && art->size.x > 0 && art->size.y > 0) {
        float want = art->size.x / art->size.y, have = w / h;
        Vector2 fit[4];
        if (have > want) {
            float f = want / have, m = (1 - f) / 2;
            fit[0] = At(c, m, 0), fit[1] = At(c, m, 1), fit[2] = At(c, 1 - m, 1), fit[3] = At(c, 1 - m, 0);
            w *= f;
        } else {
            float f = have / want, m = (1 - f) / 2;
            fit[0] = At(c, 0, m), fit[1] = At(c, 0, 1 - m), fit[2] = At(c, 1, 1 - m), fit[3] = At(c, 1, m);
            h *= f;
        }
        std::copy(std::begin(fit), std::end(fit), std::begin(c));
    }

    if (art && image.type == Image::Type::Sliced && art->slice && art->size.x > 0 && art->size.y > 0) {
        // Borders keep their size on screen; the middle stretches.
        Canvas* canvas = item.canvas;
        float perRef = canvas && canvas->isScreenSpace()
                           ? canvas->scaleFactor() * canvas->referenceResolution.y / 960.0f
                           : std::min(w / art->size.x, h / art->size.y);
        perRef /= std::max(0.01f, image.pixelsPerUnitMultiplier);
        auto [l, t, r, b] = *art->slice;
        float L = l * perRef, R = r * perRef, T = t * perRef, B = b * perRef;
        if (L + R > w) {
            float k = w / (L + R);
            L *= k, R *= k;
        }
        if (T + B > h) {
            float k = h / (T + B);
            T *= k, B *= k;
        }
        SDL_Texture* tex = pictures_.Get(*art, art->size.x * perRef, art->size.y * perRef);
        if (!tex) return;
        const float us[4] = {0, L / w, 1 - R / w, 1};
        const float vs[4] = {0, B / h, 1 - T / h, 1};
        const float tu[4] = {0, l / art->size.x, 1 - r / art->size.x, 1};
        const float tv[4] = {1, 1 - b / art->size.y, t / art->size.y, 0};
        SDL_Color col = Rgba(item.color);
        SDL_Vertex v[16];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                v[j * 4 + i] = {ToSdl(At(c, us[i], vs[j])), col, {tu[i], tv[j]}};
        int idx[54];
        int n = 0;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                int a = j * 4 + i;
                for (int k : {a, a + 4, a + 5, a, a + 5, a + 1})
                    idx[n++] = k;
            }
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderGeometry(renderer_, tex, v, 16, idx, 54);
        return;
    }

    SDL_Rect visible{};
    SDL_Texture* tex = art ? pictures_.Get(*art, w, h, false, &visible) : nullptr;
    if (art && !tex) return;
    if (image.type != Image::Type::Filled) {
        Quad(tex, c, 0, 0, 1, 1, item.color, &visible);
        return;
    }
    float f = image.visibleFill();
    if (f <= 0) return;
    switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
        float u0 = image.fillOrigin == 1 ? 1 - f : 0, u1 = image.fillOrigin == 1 ? 1 : f;
        Vector2 q[4] = {At(c, u0, 0), At(c, u0, 1), At(c, u1, 1), At(c, u1, 0)};
        Quad(tex, q, u0, 0, u1, 1, item.color, &visible);
        return;
    }
    case Image::FillMethod::Vertical: {
        float b0 = image.fillOrigin == 1 ? 1 - f : 0, b1 = image.fillOrigin == 1 ? 1 : f;
        Vector2 q[4] = {At(c, 0, b0), At(c, 0, b1), At(c, 1, b1), At(c, 1, b0)};
        Quad(tex, q, 0, 1 - b1, 1, 1 - b0, item.color, &visible);
        return;
    }
    default: {
        // Radial fills sweep round the middle from the origin edge.
        static const float kStart[4] = {-90, 0, 90, 180};
        float start = kStart[std::clamp(image.fillOrigin, 0, 3)] * std::numbers::pi_v<float> / 180;
        float sweep = f * 2 * std::numbers::pi_v<float> * (image.fillClockwise ? -1.0f : 1.0f);
        int steps = std::max(2, static_cast<int>(48 * f));
        std::vector<Vector2> pts{At(c, 0.5f, 0.5f)}, uvs{{0.5f, 0.5f}};
        for (int k = 0; k <= steps; ++k) {
            float a = start + sweep * static_cast<float>(k) / static_cast<float>(steps);
            float dx = std::cos(a), dy = std::sin(a);
            float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            float u = 0.5f + dx * reach, v = 0.5f + dy * reach;
            pts.push_back(At(c, u, v));
            uvs.push_back({u, 1 - v});
        }
        Fan(tex, pts, uvs, item.color);
        return;
    }
    }
}

void FrameDrawer::DrawText(const UiDrawItem& item, const Text& text) {
    auto* rt = text.rectTransform();
    if (!rt || item.color.a <= 0) return;
    Vector2 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
    float w = Vector2::Distance(c[0], c[3]), h = Vector2::Distance(c[0], c[1]);
    float unitsWide = rt->rect().width;
    if (w < 1 || h < 1 || unitsWide <= 0 || text.fontSize <= 0) return;
    float actualPerUnit = w / unitsWide;
    // Rasterise at the canvas's own scale (a screen canvas) or a rung of the size ladder, so a
    // label that grows or shrinks in an animation keeps its texture and is drawn scaled.
    Canvas* canvas = item.canvas;
    float rasterPerUnit =
        canvas && canvas->isScreenSpace()
            ? canvas->scaleFactor()
            : static_cast<float>(PictureCache::LadderSize(text.fontSize * actualPerUnit)) / text.fontSize;
    const int designedSize = std::max(1, static_cast<int>(std::lround(text.fontSize * rasterPerUnit)));
    const int pixelSize =
        std::max(1, static_cast<int>(std::lround(text.fontSize * textScale_ * rasterPerUnit)));
    Color color = item.color;
    float k = actualPerUnit / rasterPerUnit;
    // Too many lines or too wide a word for the box: step the size down until it fits. A larger
    // text size may give way down to the designed size, so it never spills where that fits.
    const int smallest = static_cast<int>(std::ceil(static_cast<float>(std::min(pixelSize, designedSize)) *
                                                    std::clamp(text.shrinkToFit, 0.1f, 1.0f)));
    const TextImage* img =
        text_.GetFitted(text, pixelSize, smallest, unitsWide * rasterPerUnit, h / k, color, frame_);
    if (!img) return;
    float dw = static_cast<float>(img->width) * k, dh = static_cast<float>(img->height) * k;
    float x = 0;
    if (text.alignment == Text::Alignment::Center) x = (w - dw) / 2;
    if (text.alignment == Text::Alignment::Right) x = w - dw;
    float y = (h - dh) / 2;
    Vector2 e1 = (c[3] - c[0]) / w, e2 = (c[1] - c[0]) / h;
    Vector2 o = c[0] + e1 * x + e2 * y;
    Vector2 q[4] = {o, o + e2 * dh, o + e2 * dh + e1 * dw, o + e1 * dw};
    Quad(img->texture.get(), q, 0, 0, 1, 1, Color(1, 1, 1, color.a));
}

} // namespace engine::sdl
