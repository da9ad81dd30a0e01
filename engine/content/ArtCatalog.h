#pragma once
#include "engine/content/ContentReport.h"
#include "engine/math/Vector.h"

#include <array>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the art folder's manifest says about one picture.
struct ArtEntry {
    std::string file;          // full path of the SVG
    bool world = true;         // world units (true) or reference pixels of the 540 x 960 canvas
    Vector2 size{1, 1};        // drawn size in those units
    Vector2 pivot{0.5f, 0.5f}; // 0..1 from the left and from the bottom
    // Nine-slice borders (left, top, right, bottom) in reference pixels, when it has them.
    std::optional<std::array<float, 4>> slice;
};

// The pictures the window can draw, read once from `manifest.json` in the art folder. Headless
// runs read it too, to check the names the content asks for.
class ArtCatalog {
  public:
    // Reads `<artDir>/manifest.json`; a missing or broken file is one error and leaves the
    // catalogue empty (sprites then draw as nothing).
    bool Load(const std::string& artDir, content::ContentReport* report = nullptr);
    // The same from a parsed manifest; files are found under `artDir`.
    bool Read(const nlohmann::json& manifest, const std::string& artDir, content::ContentReport& report);
    const ArtEntry* Find(std::string_view name) const;
    // The picture of inline text icon `index` (<sprite=N>), if the manifest names one.
    const ArtEntry* InlineSprite(int index) const;
    size_t size() const { return entries_.size(); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }

  private:
    std::map<std::string, ArtEntry, std::less<>> entries_;
    std::map<int, std::string> inline_;
};

} // namespace engine
