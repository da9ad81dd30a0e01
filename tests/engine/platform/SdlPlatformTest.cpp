/*
 * Runs whole engine frames without a display and checks what comes out of them: saved pictures,
 * counts of rasters made, pointer input and the audio stream. A test builds a small scene through
 * a helper that owns the engine, runs some frames, then either reads the platform's counters or
 * saves a screenshot and loads it back to probe single pixels. Frames must run before a picture or
 * a counter means anything, since drawing and event handling happen inside them. Environment
 * variables choose SDL's drivers, so they are set before the platform is created. Where a driver
 * is missing, the tests skip instead of failing.
 */
#include "engine/platform/sdl/SdlPlatform.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace engine;

namespace {
// The environment variable wins over the directory fixed at build time, so a built test can be
// pointed at other content. Either one names the content root, and the pictures are expected in
// its "art" subfolder.
std::string ArtDir() {
    const char* env = std::getenv("PANTHEON_CONTENT_DIR");
    return std::string(env ? env : PANTHEON_SOURCE_CONTENT_DIR) + "/art";
}

// A window on SDL's display-less driver, drawn by the software renderer: no screen needed.
struct Window {
    // Borrowed: the engine owns the platform once it is built, so this pointer is good only while
    // `engine` lives. It stays null when the platform could not be created.
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;

    explicit Window(int w = 540, int h = 960, bool audio = false) {
        // SDL reads the driver's name when its video part starts, so this has to come before
        // Create. The last argument overwrites a value already set in the shell.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlPlatformOptions o;
        o.width = w;
        o.height = h;
        o.artDir = ArtDir();
        o.software = true;
        o.hidden = true;
        o.audio = audio;
        o.fixedFrameTime = true;
        auto p = SdlPlatform::Create(o);
        // Taken before the move below, which leaves `p` empty.
        platform = p.get();
        if (p) engine = std::make_unique<Engine>(std::move(p));
    }
    // False means there is no engine either, so check it before calling the helpers below, which
    // use `engine` unchecked.
    explicit operator bool() const { return platform != nullptr; }

    // A main camera over a black background, `orthographicSize` units from the centre to the top.
    Camera& MainCamera(float orthographicSize) {
        auto& go = engine->CreateGameObject("Main Camera");
        go.set_tag("MainCamera");
        Camera& cam = go.AddComponent<Camera>();
        cam.orthographicSize = orthographicSize;
        cam.backgroundColor = Color(0, 0, 0, 1);
        return cam;
    }
    // Inside this struct the method's name hides the component class, which is why the class is
    // written as engine::Canvas here. The returned transform is the parent to hand to Element.
    RectTransform& Canvas() {
        auto& go = engine->CreateGameObjectWith<RectTransform>("Canvas");
        go.AddComponent<engine::Canvas>();
        return static_cast<RectTransform&>(go.transform());
    }
    // Both anchors sit at the parent's centre, so `size` is the element's real size and
    // `anchoredPos` its offset from that centre, with y going up. On the 1080 x 1920 canvas, {0,
    // 800} is 160 units below the top edge.
    template <class G> G& Element(RectTransform& parent, Vector2 anchoredPos, Vector2 size) {
        auto& go = engine->CreateGameObjectWith<RectTransform>("Element", &parent);
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.set_sizeDelta(size);
        rt.set_anchoredPosition(anchoredPos);
        return go.AddComponent<G>();
    }
};

// The picture saved by a window, read back for probing.
struct Shot {
    // Null when the picture could not be loaded or converted; At does not check, so callers do.
    SDL_Surface* surface = nullptr;
    explicit Shot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            // One fixed 32-bit layout, whatever the PNG was stored as, lets At take the channels
            // out by shifting.
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() { SDL_FreeSurface(surface); }
    // The pitch counts bytes and may be more than four times the width, so the row is found on a
    // byte pointer and only then read as 32-bit pixels. Coordinates must lie inside the picture.
    // Alpha is reported as 255 whatever was stored.
    SDL_Color At(int x, int y) const {
        Uint32 p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch)[x];
        return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
    }
};

// A macro because GTEST_SKIP returns from the function it stands in: it must be the test body
// itself that ends, not a helper.
#define REQUIRE_WINDOW(w)                                                                                    \
    if (!(w)) GTEST_SKIP() << "SDL's dummy video driver is not available"
} // namespace

TEST(SdlPlatform, ScreenshotOfAFrameIsAColourfulPng) {
    Window w;
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    w.MainCamera(5);
    auto& island = e.CreateGameObject("Island");
    island.AddComponent<SpriteRenderer>().sprite = MakeSprite("island_meadow");
    auto& soldier = e.CreateGameObject("Soldier");
    soldier.transform().set_position({1, 0, 0});
    auto& body = soldier.AddComponent<SpriteRenderer>();
    body.sprite = MakeSprite("unit_player_tank_body");
    body.sortingOrder = 5;
    RectTransform& canvas = w.Canvas();
    w.Element<Text>(canvas, {0, 800}, {1000, 120}).set_text("Victory <color=#ffd54a>+750</color> <sprite=9>");

    const auto path = std::filesystem::temp_directory_path() / "pantheon_sdl_shot.png";
    // A picture left by an earlier run must not pass for this one.
    std::filesystem::remove(path);
    e.RunFrames(2);
    ASSERT_TRUE(w.platform->SaveScreenshot(path.string()));
    // Two frames have run and the count is still two, so it stands for one frame's sprites, the
    // island and the soldier; the label is not among them.
    EXPECT_EQ(w.platform->stats().spritesDrawn, 2);

    SDL_Surface* raw = IMG_Load(path.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    std::set<Uint32> colours;
    // Every second pixel each way is enough: 270 x 480 samples of a 540 x 960 picture.
    for (int y = 0; y < shot->h; y += 2)
        for (int x = 0; x < shot->w; x += 2)
            colours.insert(reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x]);
    SDL_FreeSurface(shot);
    // A blank or single-colour frame has a handful; the island, a soldier and text have hundreds.
    EXPECT_GT(colours.size(), 200u);
}

TEST(SdlPlatform, ScreenshotFrameIsWrittenAtItsFrameOnly) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const auto path = std::filesystem::temp_directory_path() / "pantheon_sdl_frame3.png";
    std::filesystem::remove(path);
    SdlPlatformOptions o;
    o.software = o.hidden = true;
    o.audio = false;
    o.fixedFrameTime = true;
    o.screenshotPath = path.string();
    o.screenshotFrame = 3;
    // Built by hand because the Window helper has no way to pass the screenshot options.
    auto p = SdlPlatform::Create(o);
    if (!p) GTEST_SKIP() << "SDL's dummy video driver is not available";
    SdlPlatform* platform = p.get();
    Engine e(std::move(p));
    e.RunFrames(2);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Runs three more, five in all. The file appears at the third, and the count of one below
    // shows that the fourth and fifth did not write it again.
    e.RunFrames(3);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(platform->stats().screenshotsWritten, 1);
    // Every frame of such a run is the headless frame length.
    EXPECT_NEAR(e.time().unscaledDeltaTime(), 1.0f / 30, 1e-6f);
}

TEST(SdlPlatform, UnchangedTextIsNotRasterisedAgain) {
    Window w;
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    RectTransform& canvas = w.Canvas();
    Text& score = w.Element<Text>(canvas, {0, 0}, {800, 100});
    score.set_text("Score <color=#ff0000>12</color>");
    Text& title = w.Element<Text>(canvas, {0, 300}, {800, 100});
    title.set_text("Island 1");

    e.RunFrames(1);
    const long long first = w.platform->stats().textRasters;
    // One raster per label, even for the one whose markup mixes two colours.
    EXPECT_EQ(first, 2);
    e.RunFrames(5);
    EXPECT_EQ(w.platform->stats().textRasters, first) << "labels that did not change were drawn again";

    // A single digit differs, which makes this another text and so a new raster; the title beside
    // it must keep its own.
    score.set_text("Score <color=#ff0000>13</color>");
    e.RunFrames(1);
    EXPECT_EQ(w.platform->stats().textRasters, first + 1) << "only the changed label is made again";
    // A fade changes alpha only: drawn from the same texture.
    title.color.a = 0.5f;
    e.RunFrames(2);
    EXPECT_EQ(w.platform->stats().textRasters, first + 1);
    // Going back to a text still cached costs nothing either.
    score.set_text("Score <color=#ff0000>12</color>");
    e.RunFrames(1);
    EXPECT_EQ(w.platform->stats().textRasters, first + 1);
}

TEST(SdlPlatform, ALabelAllowedToShrinkKeepsItsLinesInsideItsBox) {
    // Ink rows above or below a 60-unit-high label box holding text of four lines or so.
    auto inkOutside = [](float shrinkToFit) {
        // Each call opens a window of its own, so the two measurements share no cached text.
        // GTEST_SKIP cannot be used in a lambda that returns a number, so -1 reports that no
        // window or picture was to be had.
        Window w;
        if (!w) return -1;
        RectTransform& canvas = w.Canvas();
        Text& label = w.Element<Text>(canvas, {0, 0}, {400, 60});
        label.set_text("Four upgraded archers join and every archer on the island is upgraded");
        label.shrinkToFit = shrinkToFit;
        const auto path = std::filesystem::temp_directory_path() / "pantheon_sdl_shrink.png";
        w.engine->RunFrames(2);
        // Counted after two frames and compared after three more, so a label that searched for its
        // size again on each frame would show up here.
        const long long rasters = w.platform->stats().textRasters;
        w.engine->RunFrames(3);
        EXPECT_EQ(w.platform->stats().textRasters, rasters) << "a shrunk label is made once";
        if (!w.platform->SaveScreenshot(path.string())) return -1;
        Shot shot(path.string());
        if (!shot.surface) return -1;
        // Pixels per canvas unit: the canvas is 1920 units high, so a 960-pixel picture gives 0.5.
        const float scale = shot.surface->h / 1920.0f;
        // The box is 60 units high about the centre, 30 each way, with two pixels of slack. At 960
        // pixels that makes the top 480 - 15 - 2 = 463 and the bottom 497; only bright pixels
        // beyond those rows count as ink.
        const int top = static_cast<int>(shot.surface->h / 2 - 30 * scale) - 2;
        const int bottom = static_cast<int>(shot.surface->h / 2 + 30 * scale) + 2;
        int ink = 0;
        for (int y = 0; y < shot.surface->h; ++y)
            for (int x = 0; x < shot.surface->w; ++x)
                if ((y < top || y > bottom) && shot.At(x, y).r > 128) ++ink;
        return ink;
    };
    // The control run: unless the text spills out at a factor of 1, finding no ink outside at 0.3
    // would prove nothing.
    const int fixed = inkOutside(1);
    if (fixed < 0) GTEST_SKIP() << "SDL's dummy video driver is not available";
    EXPECT_GT(fixed, 50) << "the test text should overflow a label that may not shrink";
    EXPECT_EQ(inkOutside(0.3f), 0);
}

TEST(SdlPlatform, GrowingSpriteReusesAFewRasters) {
    Window w;
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    w.MainCamera(5);
    auto& go = e.CreateGameObject("Soldier");
    go.AddComponent<SpriteRenderer>().sprite = MakeSprite("unit_enemy_archer_body");
    e.RunFrames(1);
    // The raster for the starting size is already counted, so only those made during the growth
    // are measured.
    const long long before = w.platform->stats().pictureRasters;
    // A spawn animation: sixty frames of a steadily growing sprite.
    for (int i = 1; i <= 60; ++i) {
        // Goes from 61/60 on the first pass to exactly 2 on the last, a different size each frame.
        float s = 1 + i / 60.0f;
        go.transform().set_localScale({s, s, 1});
        e.RunFrames(1);
    }
    // Doubling in size crosses four rungs of the size ladder per axis, not sixty.
    EXPECT_LE(w.platform->stats().pictureRasters - before, 5);
}

TEST(SdlPlatform, OpaquePictureStillFadesWhenItsColourIsSeeThrough) {
    Window w;
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    w.MainCamera(5);
    auto& sea = e.CreateGameObject("Sea").AddComponent<SpriteRenderer>();
    sea.sprite = MakeSprite("sea_tile"); // covers every pixel it is drawn over
    const auto path = (std::filesystem::temp_directory_path() / "pantheon_sdl_fade.png").string();
    auto centre = [&] {
        e.RunFrames(5); // long enough for the picture's own raster
        EXPECT_TRUE(w.platform->SaveScreenshot(path));
        Shot shot(path);
        EXPECT_NE(shot.surface, nullptr);
        // A missing picture gives all zeros, which the brightness check on the first colour turns
        // into a failure rather than a crash. The point probed is the middle of the 540 x 960
        // window.
        return shot.surface ? shot.At(270, 480) : SDL_Color{};
    };
    const SDL_Color full = centre();
    ASSERT_GT(full.r + full.g + full.b, 120) << "the sea is drawn";
    // A picture without transparent pixels needs no blending at full strength, but a see-through
    // tint does need it. A channel of 100 must come out as 50, give or take 3; drawn without
    // blending it would miss that.
    sea.color.a = 0.5f;
    const SDL_Color half = centre();
    // Over black, half strength shows half of each channel.
    EXPECT_NEAR(half.r, full.r / 2.0, 3);
    EXPECT_NEAR(half.g, full.g / 2.0, 3);
    EXPECT_NEAR(half.b, full.b / 2.0, 3);
}

TEST(SdlPlatform, FlippedAndTurnedOverSpritesShowTheMirrorImage) {
    Window w;
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    w.MainCamera(2);
    auto& soldier = e.CreateGameObject("Soldier");
    auto& body = soldier.AddComponent<SpriteRenderer>();
    body.sprite = MakeSprite("unit_enemy_archer_body");
    const auto path = (std::filesystem::temp_directory_path() / "pantheon_sdl_mirror.png").string();
    auto picture = [&] {
        // Several frames at an unchanged size, so each picture is taken once the sprite has
        // settled on its own raster and the comparisons are like with like.
        e.RunFrames(5);
        EXPECT_TRUE(w.platform->SaveScreenshot(path));
        std::vector<Uint32> px;
        Shot shot(path);
        if (!shot.surface) return px;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                SDL_Color c = shot.At(x, y);
                // Alpha is left out so that the black background packs to 0, the value `mismatch`
                // takes to mean "not covered".
                px.push_back(Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
            }
        return px;
    };
    // Pixels (of those the soldier covers) that differ from `b` mirrored about the middle,
    // allowing the mirror line a pixel either way.
    auto mismatch = [](const std::vector<Uint32>& a, const std::vector<Uint32>& b, bool mirror) {
        // The result is the share of covered pixels that differ, from 0 to 1, for the best of the
        // three shifts. Without `mirror` the shift is not used and the three passes agree.
        double best = 1;
        for (int shift : {-1, 0, 1}) {
            int covered = 0, differ = 0;
            for (int y = 0; y < 960; ++y)
                for (int x = 1; x < 539; ++x) {
                    // Leaving out the outermost columns keeps the mirrored index in range: x = 1
                    // with shift 1 reads column 539, and x = 538 with shift -1 reads column 0.
                    Uint32 pa = a[y * 540 + x], pb = b[y * 540 + (mirror ? 539 - x + shift : x)];
                    if (!pa && !pb) continue;
                    ++covered;
                    differ += pa != pb;
                }
            // Two empty pictures count as wholly different, so a soldier that was never drawn
            // cannot pass as a perfect mirror image.
            best = std::min(best, covered ? double(differ) / covered : 1.0);
        }
        return best;
    };
    const std::vector<Uint32> upright = picture();
    // `mismatch` indexes the whole 540 x 960 picture unchecked, and `picture` returns an empty
    // list when loading fails.
    ASSERT_EQ(upright.size(), 540u * 960u);
    body.flipX = true;
    const std::vector<Uint32> flipped = picture();
    // The flip is undone first, so the next picture shows the effect of the negative scale alone.
    body.flipX = false;
    soldier.transform().set_localScale({-1, 1, 1});
    const std::vector<Uint32> turnedOver = picture();
    body.flipX = true; // both at once show it the right way round
    const std::vector<Uint32> both = picture();

    // Rules out a soldier so symmetric that the mirror checks below would pass without any
    // flipping.
    EXPECT_GT(mismatch(flipped, upright, false), 0.3) << "the flipped soldier looks the same";
    EXPECT_LT(mismatch(flipped, upright, true), 0.02);
    EXPECT_LT(mismatch(turnedOver, upright, true), 0.02);
    EXPECT_LT(mismatch(both, upright, false), 0.02);
}

TEST(SdlPlatform, MouseTapReachesInputOnceInsideThePicture) {
    Window w(1920, 1080); // landscape: the picture has bars left and right
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    Input& input = e.GetSystem<Input>();
    e.RunFrames(1);
    // The picture keeps the canvas's 9:16 shape: 1080 * 9 / 16 = 607.5, cut down to 607.
    EXPECT_EQ(e.GetSystem<Screen>().width(), 607);
    EXPECT_EQ(e.GetSystem<Screen>().height(), 1080);

    // Only queues the event; the platform sees it when the next frame runs. `which` names the
    // mouse that sent it, 0 standing for an ordinary one.
    auto push = [](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.which = which;
        ev.button.x = x;
        ev.button.y = y;
        SDL_PushEvent(&ev);
    };
    // A press on the bar is not a tap.
    push(SDL_MOUSEBUTTONDOWN, 100, 500);
    // The bar is about 656 pixels wide, (1920 - 607) / 2, so x = 100 lies well outside the
    // picture.
    push(SDL_MOUSEBUTTONUP, 100, 500);
    e.RunFrames(1);
    EXPECT_FALSE(input.GetPointerDown());
    e.RunFrames(1);
    EXPECT_FALSE(input.GetPointerUp());

    // A tap in the picture, with the mouse copy a touch screen also sends: one press.
    push(SDL_MOUSEBUTTONDOWN, 756, 80);
    push(SDL_MOUSEBUTTONDOWN, 756, 80, SDL_TOUCH_MOUSEID);
    push(SDL_MOUSEBUTTONUP, 756, 80);
    // Added up over four frames, so the test does not depend on which frame reports the press or
    // the release, yet a second press would still be noticed.
    int downs = 0, ups = 0;
    Vector2 at;
    for (int i = 0; i < 4; ++i) {
        e.RunFrames(1);
        if (input.GetPointerDown()) {
            ++downs;
            at = input.pointerPosition();
        }
        ups += input.GetPointerUp();
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // The bar's 656 pixels come off x, 756 - 656 = 100, and y is turned to count from the bottom,
    // 1080 - 80 = 1000.
    EXPECT_NEAR(at.x, 100, 1e-3f);
    EXPECT_NEAR(at.y, 1000, 1e-3f);
}

TEST(SdlPlatform, InterfaceFillsGroupsAndMasksDrawInALandscapeWindow) {
    Window w(1280, 720);
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    RectTransform& canvas = w.Canvas();
    // A health bar half full, filled from the left.
    Image& bar = w.Element<Image>(canvas, {0, 600}, {800, 100});
    bar.color = Color(1, 0, 0, 1);
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    // The bar runs from -400 to 400 across, so the fill ends at 0; the probes at -200 and 200 fall
    // in the middle of each half.
    bar.fillAmount = 0.5f;
    // A white panel faded to half by its group.
    Image& panel = w.Element<Image>(canvas, {0, 0}, {400, 200});
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    // A masked view whose content reaches below it.
    Image& view = w.Element<Image>(canvas, {0, -600}, {400, 200});
    // Draws nothing itself, so any green found comes from the content and is cut only by the mask.
    view.color = Color::clear();
    view.gameObject().AddComponent<RectMask2D>();
    // The position is relative to the view, so the content is centred at -700 and spans -400 to
    // -1000, while the view spans only -500 to -700. The probe at -850 is therefore inside the
    // content but outside the mask.
    Image& content = w.Element<Image>(static_cast<RectTransform&>(view.transform()), {0, -100}, {400, 600});
    content.color = Color(0, 1, 0, 1);

    const auto path = (std::filesystem::temp_directory_path() / "pantheon_sdl_landscape.png").string();
    e.RunFrames(1);
    ASSERT_TRUE(w.platform->SaveScreenshot(path));
    Shot shot(path);
    ASSERT_NE(shot.surface, nullptr);
    ASSERT_EQ(shot.surface->w, 1280);
    // The 405 x 720 picture sits in the middle; canvas units map at 0.375 pixels each.
    auto px = [](float cx, float cy) {
        // 437 is the left bar, (1280 - 405) / 2 cut down, and 0.375 is 720 / 1920. Canvas y goes
        // up from the centre and picture y down from the top, hence 960 - cy. For (-200, 600) this
        // gives pixel (564, 135).
        return std::pair<int, int>{static_cast<int>(437 + (540 + cx) * 0.375f),
                                   static_cast<int>((960 - cy) * 0.375f)};
    };
    auto probe = [&](float cx, float cy) {
        auto [x, y] = px(cx, cy);
        return shot.At(x, y);
    };
    // The picture covers columns 437 to about 842, so these two points lie in the left and right
    // bars.
    SDL_Color bars = shot.At(100, 360), barsRight = shot.At(1200, 360);
    EXPECT_EQ(bars.r + bars.g + bars.b, 0) << "letterbox bars are black";
    EXPECT_EQ(barsRight.r + barsRight.g + barsRight.b, 0);
    SDL_Color filled = probe(-200, 600), empty = probe(200, 600);
    EXPECT_GT(filled.r, 240);
    EXPECT_LT(filled.g, 20);
    // Not compared with 0, because the background behind the interface is dark but not black.
    EXPECT_LT(empty.r, 100) << "the unfilled half of the bar is not drawn";
    SDL_Color faded = probe(0, 0);
    // White at half strength over that background, whose red is 0x10 and blue 0x28: about 135 and
    // 147.
    EXPECT_NEAR(faded.r, (255 + 0x10) / 2, 6) << "half the group's alpha";
    EXPECT_NEAR(faded.b, (255 + 0x28) / 2, 6);
    SDL_Color inside = probe(0, -600), outside = probe(0, -850);
    EXPECT_GT(inside.g, 240);
    EXPECT_LT(outside.g, 100) << "content below its masked view is clipped";
}

namespace {
// The samples the audio device wrote from byte `from` on (SDL's disk driver writes the raw
// float stream to a file).
std::vector<float> DeviceOutput(const std::string& path, std::streamoff from) {
    // `from` must fall on a whole sample, or the floats are read out of step. A missing file or a
    // start past the end gives an empty list, and a last sample cut short is dropped.
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    std::vector<float> out;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        out.push_back(v);
    return out;
}
// Returns 0 for an empty list too, so a check for silence must first make sure there are samples.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}
} // namespace

TEST(SdlPlatform, MixerPlaysOnTheAudioDeviceAndGoesQuietWhenMinimised) {
    const std::string file = (std::filesystem::temp_directory_path() / "pantheon_sdl_audio.raw").string();
    // The file's existence later tells whether the disk driver opened, so an old one has to go.
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Window w(540, 960, true);
    REQUIRE_WINDOW(w);
    Engine& e = *w.engine;
    // A tenth of a second at 48000 samples a second, peaking at 0.5. It has to loop, since the
    // frames below last about 0.3 seconds.
    std::vector<float> tone(4800);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    auto clip = std::make_shared<AudioClip>("tone", 48000, tone);
    e.RunFrames(1); // the device opens with the first frame
    // Only needed until the device is open; left set, it would send the audio of later tests in
    // this process to the file as well.
    unsetenv("SDL_AUDIODRIVER");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "SDL's disk audio driver is not available";
    VoiceSettings loop;
    loop.loop = true;
    e.GetSystem<AudioSystem>().mixer().Start(clip, loop);
    // The device pulls in real time: give it a few buffers.
    for (int i = 0; i < 10; ++i) {
        e.RunFrames(1);
        SDL_Delay(30);
    }
    EXPECT_GT(Peak(DeviceOutput(file, 0)), 0.3f) << "a playing voice reaches the device";

    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&ev);
    e.RunFrames(1);
    SDL_Delay(200); // let buffers mixed before the minimise drain out
    // Everything before this offset may still hold the tone; only what is written after it is
    // judged.
    auto mark = static_cast<std::streamoff>(std::filesystem::file_size(file));
    for (int i = 0; i < 6; ++i) {
        e.RunFrames(1);
        SDL_Delay(30);
    }
    // One device buffer (1024 stereo frames) may still have been in flight at the mark.
    auto quiet = DeviceOutput(file, mark + 1024 * 2 * sizeof(float));
    // The device must go on writing while minimised: with no samples at all the peak would also be
    // 0 and the silence would prove nothing.
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(Peak(quiet), 0.0f) << "a minimised window is silent";
}
