#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Random;

// An 8-bit RGBA picture held in memory that can be drawn into (colours kept as 0..1 floats
// rounded to 1/255 on every write).
struct RenderTexture {
    int width = 0, height = 0;
    std::vector<Color> pixels;
    RenderTexture(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), Color::clear()) {}
    Color Get(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    void Set(int x, int y, Color c);
};

// What a splat draws with: the parameters by name, and pictures by name.
struct SplatMaterial {
    std::string shader;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, std::shared_ptr<const RenderTexture>, std::less<>> textures;
};

// Paint splats on a picture: each splat stamps the brush ("_SplatTex"), tinted, turned by a
// random angle and scaled down by the size divisor, centred on a point given in 0..1 of the
// picture. Our renderer has no render targets on the graphics card, so the picture is drawn in
// memory; a material given to Init refers to it as "_Splat".
class SplatMapper {
  public:
    std::array<int, 2> splatMapSize{512, 512};
    std::string drawShader;
    std::shared_ptr<SplatMaterial> drawMaterial;
    std::shared_ptr<RenderTexture> splatMap, splatMapTemp;

    std::shared_ptr<RenderTexture> Init(SplatMaterial* mat = nullptr,
                                        std::shared_ptr<const RenderTexture> inTex = nullptr);
    std::shared_ptr<RenderTexture> Init(std::array<int, 2> size, SplatMaterial* mat,
                                        std::shared_ptr<const RenderTexture> inTex);
    void NewBrush(std::shared_ptr<const RenderTexture> inTex);
    // The turn is drawn from `random` (0 .. 6.4 radians).
    void SplatAtCoordinate(Vector2 uvPosition, Color color, Random& random, float size = 1);
    void Dispose();

    // Brush size in pixels when no brush picture is set (a round spot).
    static constexpr int kDefaultBrushPixels = 32;
};

} // namespace engine
