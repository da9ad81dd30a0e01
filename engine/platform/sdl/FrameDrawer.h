#pragma once
#include "engine/content/ArtCatalog.h"
#include "engine/platform/sdl/PictureCache.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SoftBlit.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/platform/sdl/WindowFit.h"
#include "engine/ui/UiDrawList.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Engine;
class Image;
class RawImage;
class Text;
class Camera;
struct CameraView;
class SpriteRenderer;
class ParticleEffect;
struct Material;
} // namespace engine

namespace engine::sdl {

// Draws one frame of an engine with SDL's 2D renderer inside the game picture's box: each
// camera's background and the sprite renderers it sees (by sorting layer and order, with
// colour, flips and hit flashes), particle effects, then the interface draw list.
class FrameDrawer {
  public:
    // `target`, when given, is the picture a software `renderer` draws into: faded and tinted
    // copies are then blended straight into it (the same pixels, far sooner).
    FrameDrawer(SDL_Renderer* renderer, const ArtCatalog& art, std::vector<std::string> sortingLayers,
                SDL_Surface* target = nullptr);
    bool OpenFonts() { return text_.Open(); }

    void Draw(Engine& engine, const PixelBox& box);

    int spritesDrawn() const { return spritesDrawn_; }
    int uiItemsDrawn() const { return uiItems_; }
    long long pictureRasters() const { return pictures_.rasterCount(); }
    long long textRasters() const { return text_.rasterCount(); }

  private:
    struct Vertex2 {
        float x, y;
    };
    void DrawWorld(Engine& engine);
    // Where a camera draws, in the game picture's pixels (y down).
    SDL_Rect ClipOf(const CameraView& view) const;
    // Where a sprite's picture lies in the world: corners bottom-left, top-left, top-right,
    // bottom-right.
    // A sprite's picture (null when it has none) and, unless tiled, its world corners: both
    // kept on the renderer and worked out again only when its sprite or its placement changed.
    const ArtEntry* Place(const SpriteRenderer& r, Vector3 (&world)[4]);
    static void SpriteCorners(const SpriteRenderer& r, const ArtEntry& art, Vector3 (&world)[4]);
    // A sprite's picture repeated over its tiled area, only the tiles the camera sees.
    void DrawTiled(const Camera& cam, const CameraView& view, const SpriteRenderer& r, const ArtEntry& art);
    void DrawParticles(const Camera& cam, const CameraView& view, const ParticleEffect& fx);
    // One picture at window corners (see Quad), skipped when off the camera's view; a flash
    // material lays its colour over the picture's shape.
    void DrawPicture(const CameraView& view, const ArtEntry& art, const Vector2 (&corners)[4], bool flipX,
                     bool flipY, Color color, const Material* material);
    // The index of a sorting layer in the drawing order (unknown names draw with "Default").
    int LayerOf(const std::string& name);
    void DrawImage(const UiDrawItem& item, const Image& image);
    // An image's picture (it has a sprite), kept on the image while its sprite stays.
    const ArtEntry* ArtOf(const Image& image);
    void DrawRawImage(const UiDrawItem& item, const RawImage& image);
    void DrawText(const UiDrawItem& item, const Text& text);
    // A textured (or plain, when `texture` is null) quad: corners are y-up game-picture pixels
    // bottom-left, top-left, top-right, bottom-right; uv spans the part of the texture shown.
    // `visible`, when known, is the box of the texture's pixels that are not fully clear.
    void Quad(SDL_Texture* texture, const Vector2 (&corners)[4], float u0, float v0, float u1, float v1,
              Color color, const SDL_Rect* visible = nullptr);
    // Narrows an unscaled copy from `src` to `to` to the texture's visible box; false when
    // nothing of it is left to draw.
    bool TrimToVisible(SDL_Texture* texture, const SDL_Rect* visible, SDL_Rect& src, SDL_Rect& to) const;
    // An unscaled copy of `src` to `to` with the tint the texture carries, `tint`.
    void Copy(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to, SDL_Color tint);
    // The same copy blended into the target by hand; false when SDL must draw it.
    bool BlendIntoTarget(SDL_Texture* texture, const SDL_Rect& src, const SDL_Rect& to, SDL_Color tint);
    // Its scaled form, `to` in the target's pixels; false when SDL must draw it.
    bool BlendScaled(SDL_Texture* texture, const PixelRows& from, const SDL_Rect& src, PixelRows& into,
                     const SDL_Rect& to, SDL_Color tint);
    // Sets the renderer's clip rectangle (none: null) unless it is already that, and notes where
    // a copy blended by hand may draw.
    void SetClip(const SDL_Rect* r);
    void Fan(SDL_Texture* texture, const std::vector<Vector2>& points, const std::vector<Vector2>& uvs,
             Color color);
    SDL_FPoint ToSdl(Vector2 p) const { return {p.x, static_cast<float>(box_.h) - p.y}; }
    const ArtEntry* Art(const std::string& name);

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    const ArtCatalog& art_;
    std::vector<std::string> layers_;
    PictureCache pictures_;
    TextCache text_;
    PixelBox box_;
    long long frame_ = 0;
    // Every label's size factor this frame (the engine's text scale).
    float textScale_ = 1;
    int spritesDrawn_ = 0, uiItems_ = 0;
    std::set<std::string> missing_;
    std::unordered_map<std::string, const ArtEntry*> artByName_;
    // Lists kept from frame to frame, so a frame allocates nothing for them.
    // What the drawing needs of a sprite, copied once as its renderer is read, so drawing in
    // order does not go back to renderers scattered in memory.
    struct SpriteItem {
        SpriteRenderer* renderer;
        int layer, order, found;
        const ArtEntry* art;
        Vector3 world[4];
        Color color;
        const Material* material;
        bool flipX, flipY, tiled;
    };
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> renderers_;
    std::vector<SpriteItem> sprites_;
    std::vector<int> drawOrder_;
    std::vector<ParticleEffect*> effects_;
    std::vector<UiDrawItem> uiList_;
    // The last two layers looked up by name, and which one the next new name replaces.
    struct RecentLayer {
        std::string name;
        int index = 0;
        bool known = false;
    };
    RecentLayer recentLayers_[2];
    size_t nextLayerSlot_ = 0;
    // Drawn by the software renderer: clear borders are left out of copies.
    bool skipClear_ = false;
    // The clip last set, and where SDL would clip a copy under it (viewport and clip in the
    // target's pixels), with whether the renderer draws at scale 1.
    bool clipOn_ = false, unitScale_ = false;
    SDL_Rect clipAsked_{}, view_{}, clip_{};
    // Where smoothly scaled copies are stretched before they are blended (grown as needed).
    SurfacePtr stretched_;
    // Untinted copies blended by hand too: SDL's blitter for them rounds as ours does here.
    bool plainByHand_ = false;
};

} // namespace engine::sdl
