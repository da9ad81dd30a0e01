#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/ArtCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/sdl/FrameDrawer.h"
#include "engine/platform/sdl/PictureCache.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/WindowFit.h"
#include "engine/platform/sdl/WindowManagerCheck.h"

#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
// What the audio thread reads: the mixer, kept alive while the device runs, and the mute of
// a minimised window (the mixer keeps playing so sounds stay in step with the game).
struct AudioLink {
    std::shared_ptr<AudioMixer> mixer;
    std::atomic<bool> silenced{false};
};

// Holds back what sound libraries print to stderr while the device is probed: on a machine
// without a sound card they write a screenful, and our own warning line says it all.
class QuietStderr {
  public:
#if defined(__unix__) || defined(__APPLE__)
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
#endif
};

void SDLCALL PullAudio(void* userdata, Uint8* stream, int len) {
    auto* link = static_cast<AudioLink*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = len / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    if (link->mixer) link->mixer->Mix(out, frames);
    if (!link->mixer || link->silenced.load(std::memory_order_relaxed))
        std::memset(stream, 0, static_cast<size_t>(len));
}
} // namespace

struct SdlPlatform::Impl {
    SdlPlatformOptions options;
    SDL_Window* window = nullptr;
    // Full screen on a display without a window manager: the window itself covers the
    // display, and `windowedBox` is where it stood before.
    bool coveredScreen = false;
    PixelBox windowedBox;
    sdl::SurfacePtr target; // the picture of an offscreen platform
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<const ArtCatalog> art;
    std::unique_ptr<sdl::FrameDrawer> drawer;
    WindowFit fit;
    SdlDrawStats stats;
    // Screenshots the game asked for, written after the next frame is drawn.
    std::vector<std::string> requestedScreenshots;
    bool quit = false;
    bool minimised = false;
    bool mouseDown = false;
    std::optional<SDL_FingerID> finger;
    Uint64 lastFrame = 0;
    // The game frames still to play before the next shown frame, and the time each one takes.
    int framesBeforeShown = 0;
    double groupDelta = 0;
    SDL_AudioDeviceID audioDevice = 0;
    std::unique_ptr<AudioLink> audio;
    bool audioTried = false;

    ~Impl() {
        if (audioDevice) SDL_CloseAudioDevice(audioDevice);
        audio.reset();
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        target.reset();
        if (TTF_WasInit()) TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    }

    void Refit() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        if (window)
            SDL_GetWindowSize(window, &ww, &wh);
        else
            ww = target->w, wh = target->h;
        if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0) dw = ww, dh = wh;
        fit.Update(ww, wh, dw, dh);
    }

    void OpenAudio(Engine& engine) {
        audioTried = true;
        if (!options.audio) return;
        std::optional<QuietStderr> quiet(std::in_place);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            quiet.reset();
            Log::Warning(std::string("No sound: the audio device could not start: ") + SDL_GetError());
            return;
        }
        audio = std::make_unique<AudioLink>();
        audio->mixer = engine.GetSystem<AudioSystem>().sharedMixer();
        SDL_AudioSpec want{}, have{};
        want.freq = AudioMixer::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = AudioMixer::kChannels;
        want.samples = 1024;
        want.callback = PullAudio;
        want.userdata = audio.get();
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        quiet.reset();
        if (!audioDevice) {
            Log::Warning(std::string("No sound: the audio device could not open: ") + SDL_GetError());
            audio.reset();
            return;
        }
        audio->mixer->set_listened(true);
        SDL_PauseAudioDevice(audioDevice, 0);
    }

    void ToggleFullScreen() {
        if (!window) return;
        if (coveredScreen) {
            // Back to the window it was before it covered the screen.
            SDL_SetWindowBordered(window, SDL_TRUE);
            SDL_SetWindowSize(window, windowedBox.w, windowedBox.h);
            SDL_SetWindowPosition(window, windowedBox.x, windowedBox.y);
            coveredScreen = false;
        } else if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            SDL_SetWindowFullscreen(window, 0);
        } else if (HasWindowManager(window)) {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            // Nobody would grant a full-screen request: the window covers its display itself.
            SDL_Rect screen;
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) return;
            SDL_GetWindowPosition(window, &windowedBox.x, &windowedBox.y);
            SDL_GetWindowSize(window, &windowedBox.w, &windowedBox.h);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, screen.x, screen.y);
            SDL_SetWindowSize(window, screen.w, screen.h);
            coveredScreen = true;
        }
        Refit();
    }

    void Handle(const SDL_Event& e, Input& input) {
        switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                Refit();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimised = false;
                Refit();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A press held while the window lost the mouse would never be released.
                if (mouseDown || finger) input.Reset();
                mouseDown = false;
                finger.reset();
                break;
            default:
                break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) ToggleFullScreen();
            input.PushKeyDown(SDL_GetKeyName(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            input.PushKeyUp(SDL_GetKeyName(e.key.keysym.sym));
            break;
        // The mouse stands in for touch; the copies SDL makes of finger events are skipped,
        // so one tap is one press.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger) break;
            if (auto p = fit.ToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)})) {
                input.PushPointerDown(*p);
                mouseDown = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || finger) break;
            input.PushPointerMove(
                fit.ToCanvasClamped({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown)
                break;
            input.PushPointerUp(
                fit.ToCanvasClamped({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
            mouseDown = false;
            break;
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        case SDL_FINGERDOWN:
            if (finger || mouseDown) break;
            if (auto p = fit.ToCanvas(fit.FromNormalized({e.tfinger.x, e.tfinger.y}))) {
                finger = e.tfinger.fingerId;
                input.PushPointerDown(*p);
            }
            break;
        case SDL_FINGERMOTION:
            if (finger && *finger == e.tfinger.fingerId)
                input.PushPointerMove(fit.ToCanvasClamped(fit.FromNormalized({e.tfinger.x, e.tfinger.y})));
            break;
        case SDL_FINGERUP:
            if (finger && *finger == e.tfinger.fingerId) {
                input.PushPointerUp(fit.ToCanvasClamped(fit.FromNormalized({e.tfinger.x, e.tfinger.y})));
                finger.reset();
            }
            break;
        default:
            break;
        }
    }
};

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    if (options.offscreen) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("The drawing could not start: ") + SDL_GetError());
            return nullptr;
        }
        impl->target.reset(SDL_CreateRGBSurfaceWithFormat(
            0, std::max(1, options.width), std::max(1, options.height), 32, SDL_PIXELFORMAT_ARGB8888));
        if (impl->target) impl->renderer = SDL_CreateSoftwareRenderer(impl->target.get());
        if (!impl->renderer) {
            Log::Error(std::string("The offscreen picture has no renderer: ") + SDL_GetError());
            return nullptr;
        }
    } else {
        // Without a graphics card, the GL driver is a software rasteriser that starts a drawing
        // thread per core. Their queued frames held some 12 MB more of our heap on three cores,
        // growing as the session went on, and at 30 frames a second one thread keeps up. A value
        // set by the user stays.
        setenv("LP_NUM_THREADS", "0", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("The window could not open: ") + SDL_GetError());
            return nullptr;
        }
        // The 2D renderer draws without depth or stencil tests: a depth buffer would only hold
        // memory the size of the window in the graphics driver.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(1, options.width), std::max(1, options.height), flags);
        if (!impl->window) {
            Log::Error(std::string("The window could not open: ") + SDL_GetError());
            return nullptr;
        }
        if (!options.software) {
            Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            impl->renderer = SDL_CreateRenderer(impl->window, -1, rflags);
        }
        if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (!impl->renderer) {
            Log::Error(std::string("The window has no renderer: ") + SDL_GetError());
            return nullptr;
        }
    }
    if (impl->window && !options.iconFile.empty()) {
        sdl::PictureCache icons(impl->renderer);
        if (sdl::SurfacePtr icon = icons.Rasterise(options.iconFile, 128, 128))
            SDL_SetWindowIcon(impl->window, icon.get());
    }
    if (options.art) {
        impl->art = options.art;
    } else {
        auto art = std::make_shared<ArtCatalog>();
        if (!options.artDir.empty()) art->Load(options.artDir);
        impl->art = std::move(art);
    }
    impl->drawer = std::make_unique<sdl::FrameDrawer>(impl->renderer, *impl->art, options.sortingLayers,
                                                      impl->target.get());
    impl->drawer->OpenFonts();
    impl->Refit();
    impl->lastFrame = SDL_GetPerformanceCounter();
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(std::move(impl)));
}

SdlPlatform::SdlPlatform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPlatform::~SdlPlatform() = default;

double SdlPlatform::BeginFrame(Engine& engine) {
    Impl& m = *impl_;
    // Inside a shown frame at 2x or 4x: the next game frame, as long as the first, at once.
    if (m.framesBeforeShown > 0) {
        --m.framesBeforeShown;
        return m.groupDelta;
    }
    if (!m.audioTried) m.OpenAudio(engine);
    Input& input = engine.GetSystem<Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        m.Handle(e, input);
    if (m.audio) m.audio->silenced.store(m.minimised, std::memory_order_relaxed);
    const PixelBox& box = m.fit.viewport();
    engine.GetSystem<Screen>().SetSize(box.w, box.h);
    m.framesBeforeShown = engine.framesPerShownFrame() - 1;

    if (m.options.fixedFrameTime && !m.options.paceFixedFrames)
        return m.groupDelta = HeadlessPlatform::kFrameSeconds;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    // Minimised, nobody sees the frames: a few a second keep the game alive.
    int fps = m.minimised ? 5 : std::max(1, m.options.targetFrameRate);
    double target = 1.0 / fps;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - m.lastFrame) / freq;
    if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000));
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - m.lastFrame) / freq;
    m.lastFrame = now;
    if (m.options.fixedFrameTime) return m.groupDelta = HeadlessPlatform::kFrameSeconds;
    // A long stall (a dragged window, a debugger) must not fast-forward the game.
    return m.groupDelta = std::clamp(dt, 0.0, 0.25);
}

void SdlPlatform::EndFrame(Engine& engine) {
    Impl& m = *impl_;
    ++m.stats.frames;
    const bool screenshotNow =
        !m.options.screenshotPath.empty() && m.stats.frames == m.options.screenshotFrame;
    // Only the last game frame of a shown frame is drawn (the asked-for screenshot always is).
    if (m.framesBeforeShown > 0 && !screenshotNow) return;
    if (m.minimised && m.options.screenshotPath.empty()) return;
    ++m.stats.shownFrames;
    SDL_RenderSetViewport(m.renderer, nullptr);
    // The bars beside the game picture; none when it fills the window (the drawer covers it).
    const auto box = m.fit.viewport();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(m.renderer, &outW, &outH);
    if (box.x > 0 || box.y > 0 || box.x + box.w < outW || box.y + box.h < outH) {
        SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
        SDL_RenderClear(m.renderer);
    }
    m.drawer->Draw(engine, box);
    m.stats.spritesDrawn = m.drawer->spritesDrawn();
    m.stats.uiItemsDrawn = m.drawer->uiItemsDrawn();
    m.stats.pictureRasters = m.drawer->pictureRasters();
    m.stats.textRasters = m.drawer->textRasters();
    if (screenshotNow) SaveScreenshot(m.options.screenshotPath);
    for (auto& path : m.requestedScreenshots)
        SaveScreenshot(path);
    m.requestedScreenshots.clear();
    SDL_RenderPresent(m.renderer);
}

bool SdlPlatform::QuitRequested() const {
    return impl_->quit;
}

void SdlPlatform::SetTargetFrameRate(int fps) {
    if (fps > 0) impl_->options.targetFrameRate = fps;
}

bool SdlPlatform::RequestScreenshot(const std::string& path) {
    impl_->requestedScreenshots.push_back(path);
    return true;
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
    Impl& m = *impl_;
    SDL_RenderSetViewport(m.renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    sdl::SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!shot ||
        SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        Log::Error("Screenshot " + path + " could not be read: " + SDL_GetError());
        return false;
    }
    // The window is opaque: whatever alpha the renderer left is not part of the picture.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch);
        for (int x = 0; x < w; ++x)
            row[x] |= 0xff000000u;
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        Log::Error("Screenshot " + path + " could not be written: " + IMG_GetError());
        return false;
    }
    ++m.stats.screenshotsWritten;
    Log::Info("Screenshot written to " + path);
    return true;
}

const SdlDrawStats& SdlPlatform::stats() const {
    return impl_->stats;
}

void SdlPlatform::viewport(int& x, int& y, int& w, int& h) const {
    const PixelBox& b = impl_->fit.viewport();
    x = b.x, y = b.y, w = b.w, h = b.h;
}

void SdlPlatform::ResizeWindow(int width, int height) {
    if (!impl_->window) return;
    SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
    impl_->Refit();
}

} // namespace engine
