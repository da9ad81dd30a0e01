#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

struct ArtEntry;

// An interface picture; `fillAmount` crops it for bars and radial timers.
class Image : public Graphic {
  public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Which edge (or corner, for radial fills) the fill starts from, and the sweep direction.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales the border of a sliced picture.
    float pixelsPerUnitMultiplier = 1;
    // Shader values the game feeds the picture (none by default).
    std::shared_ptr<Material> material;

    // Kept by the window's drawer: the picture found for `sprite`, so it is not looked up by
    // name every frame. Holding the record keeps its address from being reused by another.
    struct Found {
        const void* drawer = nullptr;
        SpritePtr sprite;
        const ArtEntry* art = nullptr;
    };
    mutable Found found;

    // The fill the renderer should show: fillAmount held to 0..1 (0 for a bad value).
    float visibleFill() const {
        if (!(fillAmount >= 0)) return 0;
        return fillAmount > 1 ? 1 : fillAmount;
    }
};

} // namespace engine
