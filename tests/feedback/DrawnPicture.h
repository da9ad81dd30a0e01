/*
 * Renders real frames through SDL's dummy video driver and hands them back as pixels. Window
 * creates the platform, gives it to the engine and places the camera; its Shoot runs one frame,
 * passes it through a temporary PNG and returns a Picture, whose At yields a colour that compares
 * as a plain number. Both types convert to bool. Test the window before using engine or camera,
 * since both stay null when the platform can't be created, and test each Picture before reading
 * pixels from it.
 */
#pragma once
// A hidden software-drawn window for tests that look at the drawn picture: a camera of
// half-height 5 at the origin over a pure red background.
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace drawn {

inline std::string ContentDir() {
    const char* env = std::getenv("PANTHEON_CONTENT_DIR");
    return env ? env : PANTHEON_SOURCE_CONTENT_DIR;
}

// One drawn frame read back as ARGB; frees itself.
struct Picture {
    SDL_Surface* surface = nullptr;
    Picture() = default;
    explicit Picture(SDL_Surface* s) : surface(s) {}
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // The source gives up its surface, so exactly one Picture frees it. Pictures can be returned
    // from functions but not reassigned.
    Picture(Picture&& o) noexcept : surface(o.surface) { o.surface = nullptr; }
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    explicit operator bool() const { return surface != nullptr; }
    int w() const { return surface->w; }
    int h() const { return surface->h; }
    // The pixel at x, y from the top-left, as 0xRRGGBB.
    Uint32 At(int x, int y) const {
        // Pitch counts bytes per row, so the row offset is added to a byte pointer before the cast
        // to 32-bit pixels. The mask drops alpha. x and y must lie inside the picture.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x] &
               0xffffff;
    }
    static int Red(Uint32 rgb) { return static_cast<int>((rgb >> 16) & 0xff); }
    static int Green(Uint32 rgb) { return static_cast<int>((rgb >> 8) & 0xff); }
    static int Blue(Uint32 rgb) { return static_cast<int>(rgb & 0xff); }
};

struct Window {
    engine::SdlPlatform* platform = nullptr;
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* camera = nullptr;

    Window() {
        // Set before Create, and with overwrite on, so that a driver already named in the
        // environment doesn't win.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlPlatformOptions o;
        o.artDir = ContentDir() + "/art";
        o.software = true;
        o.hidden = true;
        o.audio = false;
        o.fixedFrameTime = true;
        auto p = engine::SdlPlatform::Create(o);
        // Taken before the move below hands the platform to the engine. A null here is what makes
        // the window convert to false.
        platform = p.get();
        if (!p) return;
        engine = std::make_unique<engine::Engine>(std::move(p));
        auto& camGo = engine->CreateGameObject("Main Camera");
        camGo.set_tag("MainCamera");
        camGo.transform().set_position({0, 0, -10});
        camera = &camGo.AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = engine::Color(1, 0, 0, 1);
    }
    explicit operator bool() const { return platform != nullptr; }

    // Draws one frame and reads the picture back.
    Picture Shoot() {
        // The process id keeps test processes running side by side from overwriting each other's
        // picture.
        auto path = std::filesystem::temp_directory_path() /
                    ("pantheon_effect_draw_" + std::to_string(getpid()) + ".png");
        engine->RunFrames(1);
        if (!platform->SaveScreenshot(path.string())) return {};
        SDL_Surface* raw = IMG_Load(path.string().c_str());
        std::filesystem::remove(path);
        if (!raw) return {};
        // At reads four bytes per pixel in this layout, whatever the PNG loaded as. A failed
        // conversion yields a Picture that is false.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return Picture(s);
    }
    // The window pixel of a world point, from the top-left.
    SDL_Point Pixel(engine::Vector3 world) const {
        engine::Vector3 s = camera->WorldToScreenPoint(world);
        // Screen y counts up from the bottom while picture rows count down from the top: in a
        // 600-pixel-high view, a screen y of 100 becomes row 500.
        return {static_cast<int>(s.x), static_cast<int>(camera->pixelHeight() - s.y)};
    }
};

} // namespace drawn

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper.
#define REQUIRE_WINDOW(w)                                                                                    \
    if (!(w)) GTEST_SKIP() << "SDL's dummy video driver is not available"
