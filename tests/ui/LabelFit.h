#pragma once
#include "engine/content/ArtCatalog.h"
#include "engine/platform/sdl/PictureCache.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/TextCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace labelfit {

// Measures labels with the font the window draws them with, at the reference resolution (one
// unit, one pixel), fitted the way the window fits them. Needs no window: it draws into a
// software renderer.
class LabelMeasure {
  public:
    explicit LabelMeasure(const std::string& contentDir) {
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888));
        if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) return;
        art_.Load(contentDir + "/art");
        pictures_ = std::make_unique<engine::sdl::PictureCache>(renderer_.get());
        text_ = std::make_unique<engine::sdl::TextCache>(renderer_.get(), *pictures_, art_);
        open_ = text_->Open();
    }
    ~LabelMeasure() {
        text_.reset();
        pictures_.reset();
    }
    explicit operator bool() const { return open_; }

    // Empty when `label` fits its box at `minSize` or more; otherwise what is wrong. `textScale`
    // is the player's text size (a larger one may give way down to the designed size).
    std::optional<std::string> Misfit(const engine::Text& label, float minSize, float textScale = 1) {
        auto* rt = label.rectTransform();
        if (!rt) return "no box";
        const float w = rt->rect().width, h = rt->rect().height;
        const int designed = static_cast<int>(std::lround(label.fontSize));
        const int size = static_cast<int>(std::lround(label.fontSize * textScale));
        const int smallest = static_cast<int>(std::ceil(static_cast<float>(std::min(size, designed)) *
                                                        std::clamp(label.shrinkToFit, 0.1f, 1.0f)));
        int used = size;
        const auto* img =
            text_->GetFitted(label, size, smallest, w, h, engine::Color::white(), ++frame_, &used);
        if (!img) return "not drawn";
        const int rim = label.outline ? std::max(1, used / 12) : 0;
        std::ostringstream out;
        if (static_cast<float>(used) < minSize - 0.5f)
            out << "shrinks to " << used << " (below " << minSize << ") ";
        if (static_cast<float>(img->height) > h + 0.5f)
            out << "is " << img->height << " tall in a box of " << h << " ";
        if (static_cast<float>(img->width - 2 * rim) > w + 0.5f)
            out << "is " << img->width - 2 * rim << " wide in a box of " << w << " ";
        if (out.str().empty()) return std::nullopt;
        return "\"" + label.plainText() + "\" " + out.str();
    }

  private:
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    engine::sdl::SurfacePtr surface_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    engine::ArtCatalog art_;
    std::unique_ptr<engine::sdl::PictureCache> pictures_;
    std::unique_ptr<engine::sdl::TextCache> text_;
    long long frame_ = 0;
    bool open_ = false;
};

} // namespace labelfit
