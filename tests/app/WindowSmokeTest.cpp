// Plays the real game in a window on a virtual display and checks the picture it takes is a
// real frame: the whole program, window, art and built-in player together.
#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct PictureStats {
    int width = 0;
    int height = 0;
    size_t colours = 0;
    double commonestShare = 1; // share of the pixels taken by the most frequent colour
};

PictureStats Measure(const fs::path& png) {
    PictureStats s;
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return s;
    s.width = rgba->w;
    s.height = rgba->h;
    std::unordered_map<uint32_t, int> counts;
    for (int y = 0; y < rgba->h; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            ++counts[row[x]];
    }
    int most = 0;
    for (auto& [colour, n] : counts)
        most = std::max(most, n);
    s.colours = counts.size();
    s.commonestShare = double(most) / (double(rgba->w) * rgba->h);
    SDL_FreeSurface(rgba);
    return s;
}

} // namespace

TEST(WindowSmoke, AutoplayInAWindowDrawsARealFrame) {
    ASSERT_TRUE(OnPath("xvfb-run")) << "xvfb-run is missing: scripts/bootstrap installs it";
    const fs::path dir = fs::temp_directory_path() / ("pantheon-smoke-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shot = dir / "frame600.png";
    const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' '") + PANTHEON_BINARY +
                                "' --autoplay --odds estimate --frames 600 --seed 1 --screenshot '" +
                                shot.string() + "' --save '" + (dir / "save.db").string() +
                                "' --log-level error >'" + (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << "the windowed run failed; its log is in " << (dir / "log.txt");
    ASSERT_TRUE(fs::exists(shot));

    const PictureStats s = Measure(shot);
    EXPECT_GT(s.width, 0);
    EXPECT_GT(s.height, s.width) << "the game is portrait";
    // A blank or single-colour screen fails; art with edges and text has hundreds of colours.
    EXPECT_GE(s.colours, 200u);
    EXPECT_LT(s.commonestShare, 0.8);
    if (!HasFailure()) fs::remove_all(dir);
}
