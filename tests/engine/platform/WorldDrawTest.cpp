// How the window draws the world: tiled areas, the ground layer under every combatant,
// world-space canvases at their objects, and particles showing their effect's picture.
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace engine;

namespace {

std::string ArtDir() {
    const char* env = std::getenv("PANTHEON_CONTENT_DIR");
    return std::string(env ? env : PANTHEON_SOURCE_CONTENT_DIR) + "/art";
}

// A hidden software-drawn window with a camera of half-height 5 at the origin and a pure red
// background, so anything drawn over it shows.
struct World {
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;

    World() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SdlPlatformOptions o;
        o.artDir = ArtDir();
        o.software = true;
        o.hidden = true;
        o.audio = false;
        o.fixedFrameTime = true;
        auto p = SdlPlatform::Create(o);
        platform = p.get();
        if (!p) return;
        engine = std::make_unique<Engine>(std::move(p));
        auto& camGo = engine->CreateGameObject("Main Camera");
        camGo.set_tag("MainCamera");
        camGo.transform().set_position({0, 0, -10});
        camera = &camGo.AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = Color(1, 0, 0, 1);
    }
    explicit operator bool() const { return platform != nullptr; }

    SpriteRenderer& Sprite(const char* name, Vector3 at, const char* layer = "Default", int order = 0) {
        auto& go = engine->CreateGameObject(name);
        go.transform().set_position(at);
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(name);
        r.sortingLayer = layer;
        r.sortingOrder = order;
        return r;
    }

    // Draws one frame and reads the picture back (ARGB), owned by the caller.
    SDL_Surface* Shoot() {
        auto path = std::filesystem::temp_directory_path() /
                    ("pantheon_world_draw_" + std::to_string(getpid()) + ".png");
        engine->RunFrames(1);
        if (!platform->SaveScreenshot(path.string())) return nullptr;
        SDL_Surface* raw = IMG_Load(path.string().c_str());
        std::filesystem::remove(path);
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return s;
    }
    // The window pixel of a world point (from the top-left, as the picture is stored).
    SDL_Point Pixel(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), static_cast<int>(camera->pixelHeight() - s.y)};
    }
};

Uint32 At(SDL_Surface* s, SDL_Point p) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + p.y * s->pitch)[p.x] & 0xffffff;
}
bool IsBackground(Uint32 rgb) {
    return rgb == 0xff0000;
}

#define REQUIRE_WORLD(w)                                                                                     \
    if (!(w)) GTEST_SKIP() << "SDL's dummy video driver is not available"

TEST(WorldDraw, ATiledAreaCoversTheViewWithOnlyTheTilesItSees) {
    World w;
    REQUIRE_WORLD(w);
    auto& sea = w.Sprite("sea_tile", {3, 2, 0}, "Background");
    sea.tiledSize = {1000, 1000};
    SDL_Surface* shot = w.Shoot();
    ASSERT_NE(shot, nullptr);
    for (SDL_Point p : {SDL_Point{0, 0}, SDL_Point{shot->w - 1, 0}, SDL_Point{0, shot->h - 1},
                        SDL_Point{shot->w - 1, shot->h - 1}, SDL_Point{shot->w / 2, shot->h / 2}})
        EXPECT_FALSE(IsBackground(At(shot, p))) << "the sea covers " << p.x << "," << p.y;
    SDL_FreeSurface(shot);
    // A 9.6-unit tile over a view of 5.6 x 10 units: a handful of tiles, not the ~10000 of the area.
    EXPECT_GE(w.platform->stats().spritesDrawn, 1);
    EXPECT_LE(w.platform->stats().spritesDrawn, 4);
}

TEST(WorldDraw, AnOpaquePictureFadedStillLetsWhatIsBehindShowThrough) {
    // The sea has no transparent pixel and is copied unblended, but not when it is faded.
    World w;
    REQUIRE_WORLD(w);
    SpriteRenderer& sea = w.Sprite("sea_tile", {0, 0, 0}, "Background");
    sea.tiledSize = {50, 50};
    SDL_Surface* solid = w.Shoot();
    ASSERT_NE(solid, nullptr);
    sea.color.a = 0.5f;
    SDL_Surface* faded = w.Shoot();
    ASSERT_NE(faded, nullptr);
    SDL_Point mid{solid->w / 2, solid->h / 2};
    int redSolid = static_cast<int>(At(solid, mid) >> 16), redFaded = static_cast<int>(At(faded, mid) >> 16);
    EXPECT_GT(redFaded, redSolid + 60) << "the red background shows through the faded sea";
    SDL_FreeSurface(solid);
    SDL_FreeSurface(faded);
}

TEST(WorldDraw, ATiledAreaOutOfViewDrawsNothing) {
    World w;
    REQUIRE_WORLD(w);
    w.Sprite("sea_tile", {100, 0, 0}, "Background").tiledSize = {20, 20};
    w.engine->RunFrames(1);
    EXPECT_EQ(w.platform->stats().spritesDrawn, 0);
}

TEST(WorldDraw, ACombatantFarUpStillDrawsOverTheGroundItStandsOn) {
    // Depth orders fall by 500 a unit of height: high up the map they are far below any fixed
    // order a ground could take, so grounds need a layer of their own beneath the combatants.
    for (float height : {0.0f, 40.0f, -30.0f}) {
        World w;
        REQUIRE_WORLD(w);
        w.camera->transform().set_position({0, height, -10});
        w.Sprite("island_meadow", {0, height, 0}, "Ground");
        SDL_Surface* ground = w.Shoot();
        ASSERT_NE(ground, nullptr);
        w.Sprite("unit_enemy_tank_body", {0, height, 0}, "Default", SortingOrderForHeight(height));
        SDL_Surface* both = w.Shoot();
        ASSERT_NE(both, nullptr);
        SDL_Point body = w.Pixel({0, height + 0.45f, 0});
        EXPECT_NE(At(ground, body), At(both, body)) << "the soldier at height " << height << " is hidden";
        SDL_FreeSurface(ground);
        SDL_FreeSurface(both);
    }
}

TEST(WorldDraw, AWorldSpaceCanvasDrawsAtItsObject) {
    World w;
    REQUIRE_WORLD(w);
    // A bar of 100 x 20 reference pixels at 0.01 world units each, 2 units right of the centre,
    // built as templates build (the canvas starts once it is set up).
    std::optional<Engine::BuildScope> scope(std::in_place, *w.engine);
    auto& root = w.engine->CreateGameObjectWith<RectTransform>("Bar");
    root.transform().set_position({2, 1, 0});
    root.transform().set_localScale({0.01f, 0.01f, 0.01f});
    root.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    static_cast<RectTransform&>(root.transform()).set_sizeDelta({100, 20});
    auto& fillGo = w.engine->CreateGameObjectWith<RectTransform>("Fill", &root.transform());
    static_cast<RectTransform&>(fillGo.transform()).set_sizeDelta({100, 20});
    fillGo.AddComponent<Image>().color = Color(0, 1, 0, 1);
    scope.reset();
    SDL_Surface* shot = w.Shoot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(At(shot, w.Pixel({2, 1, 0})), 0x00ff00u);
    EXPECT_TRUE(IsBackground(At(shot, w.Pixel({2, 1.3f, 0})))) << "the bar is 0.2 units tall";
    EXPECT_TRUE(IsBackground(At(shot, w.Pixel({0, 0, 0}))));
    EXPECT_EQ(w.platform->stats().uiItemsDrawn, 1) << "the bar's image counts as an interface item";
    SDL_FreeSurface(shot);
}

TEST(WorldDraw, ParticlesShowTheirPictureAroundTheirEffect) {
    World w;
    REQUIRE_WORLD(w);
    auto& go = w.engine->CreateGameObject("Splash");
    go.transform().set_position({-1.5f, -2, 0});
    auto& fx = go.AddComponent<ParticleEffect>();
    fx.sprite = MakeSprite("fx_blood_splash");
    fx.burstCount = 6;
    fx.startLifetime = 5;
    fx.Play();
    w.engine->RunFrames(2);
    EXPECT_EQ(w.platform->stats().spritesDrawn, 6);
    SDL_Surface* shot = w.Shoot();
    ASSERT_NE(shot, nullptr);
    // Something is drawn within the effect's spread, and nothing on the far side of the view.
    bool nearEffect = false;
    for (float dx = -0.3f; dx <= 0.3f && !nearEffect; dx += 0.05f)
        for (float dy = -0.3f; dy <= 0.3f && !nearEffect; dy += 0.05f)
            nearEffect = !IsBackground(At(shot, w.Pixel({-1.5f + dx, -2 + dy, 0})));
    EXPECT_TRUE(nearEffect);
    EXPECT_TRUE(IsBackground(At(shot, w.Pixel({1.5f, 2, 0}))));
    SDL_FreeSurface(shot);
}

// The drawing finds its sprites through lists kept as components come and go: whatever is
// added, switched off, moved under a hidden parent or destroyed shows or vanishes at once, and
// sprites of equal order keep drawing in the order of their objects.
TEST(WorldDraw, SpritesShowAndVanishAsTheyComeAndGo) {
    World w;
    REQUIRE_WORLD(w);
    // Two opaque squares over the centre, tinted so the picture tells which is on top.
    auto square = [](GameObject& go, Color tint) -> SpriteRenderer& {
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite("sea_tile", {2, 2});
        r.color = tint;
        return r;
    };
    const Uint32 green = 0x00ff00, blue = 0x0000ff;
    auto top = [&]() -> Uint32 {
        SDL_Surface* shot = w.Shoot();
        if (!shot) return 1;
        Uint32 rgb = At(shot, w.Pixel({0, 0, 0}));
        SDL_FreeSurface(shot);
        if (IsBackground(rgb)) return 0xff0000;
        return (rgb & 0xff00) > ((rgb & 0xff) << 8) ? green : blue;
    };
    GameObject& older = w.engine->CreateGameObject("Older");
    GameObject& newer = w.engine->CreateGameObject("Newer");
    SpriteRenderer& front = square(newer, Color(0, 1, 0, 1));
    EXPECT_EQ(top(), green);
    // Added later, but its object is the older one: it draws first, under the newer one.
    SpriteRenderer& back = square(older, Color(0, 0, 1, 1));
    EXPECT_EQ(top(), green) << "equal orders draw in the order of their objects";

    front.set_enabled(false);
    EXPECT_EQ(top(), blue) << "a switched-off sprite vanishes";
    front.set_enabled(true);
    EXPECT_EQ(top(), green);
    newer.SetActive(false);
    EXPECT_EQ(top(), blue) << "a hidden object's sprite vanishes";
    newer.SetActive(true);
    EXPECT_EQ(top(), green);

    GameObject& hidden = w.engine->CreateGameObject("Hidden");
    hidden.SetActive(false);
    newer.transform().SetParent(&hidden.transform());
    EXPECT_EQ(top(), blue) << "moved under a hidden parent";
    newer.transform().SetParent(nullptr);
    EXPECT_EQ(top(), green) << "moved back out";

    back.sortingOrder = 1;
    EXPECT_EQ(top(), blue) << "a higher order draws on top";
    back.sortingOrder = 0;

    w.engine->Destroy(front);
    EXPECT_EQ(top(), green) << "destruction waits for the end of the frame";
    EXPECT_EQ(top(), blue) << "a destroyed sprite is gone after its frame";
    w.engine->DestroyImmediate(older);
    EXPECT_EQ(top(), 0xff0000u) << "nothing left over the centre";
    square(w.engine->CreateGameObject("Latest"), Color(0, 1, 0, 1));
    EXPECT_EQ(top(), green) << "a new sprite shows";
}

} // namespace

// A sprite's place is kept from frame to frame while nothing moved: whatever moves it (its own
// object, a parent, a new parent, a new sprite record) shows on the next frame.
TEST(WorldDraw, ASpriteShowsWhereverItsObjectOrAParentMovesIt) {
    World w;
    REQUIRE_WORLD(w);
    GameObject& holder = w.engine->CreateGameObject("Holder");
    GameObject& other = w.engine->CreateGameObject("Other");
    other.transform().set_position({-1.5f, -3, 0});
    GameObject& go = w.engine->CreateGameObject("Square", &holder.transform());
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = MakeSprite("sea_tile", {0.5f, 0.5f});
    // Whether the square covers a world point (and only there among the points asked).
    auto covers = [&](Vector3 at, std::initializer_list<Vector3> elsewhere) {
        SDL_Surface* shot = w.Shoot();
        if (!shot) return false;
        bool ok = !IsBackground(At(shot, w.Pixel(at)));
        for (Vector3 p : elsewhere)
            ok = ok && IsBackground(At(shot, w.Pixel(p)));
        SDL_FreeSurface(shot);
        return ok;
    };
    EXPECT_TRUE(covers({0, 0, 0}, {{1.5f, 0, 0}}));
    EXPECT_TRUE(covers({0, 0, 0}, {{1.5f, 0, 0}})) << "kept in place";
    holder.transform().set_position({1.5f, 0, 0});
    EXPECT_TRUE(covers({1.5f, 0, 0}, {{0, 0, 0}})) << "the parent moved";
    holder.transform().set_localEulerAngles({0, 0, 90});
    go.transform().set_localPosition({1, 0, 0});
    EXPECT_TRUE(covers({1.5f, 1, 0}, {{2.5f, 0, 0}, {1.5f, 0, 0}})) << "its own move, turned by the parent";
    go.transform().SetParent(&other.transform(), false);
    EXPECT_TRUE(covers({-0.5f, -3, 0}, {{1.5f, 1, 0}})) << "a new parent";
    other.transform().set_localScale({2, 2, 1});
    EXPECT_TRUE(covers({0.5f, -3, 0}, {{-0.5f, -3, 0}})) << "the new parent grew";
    r.sprite = MakeSprite("sea_tile", {0.25f, 0.25f});
    EXPECT_TRUE(covers({0.5f, -3, 0}, {{0.9f, -3, 0}, {0.1f, -3, 0}})) << "a smaller sprite record";
}

// An image's picture is found once and kept while its sprite stays: a new sprite record shows
// its own picture on the next frame, and one with no picture shows nothing.
TEST(WorldDraw, AnImageShowsEachNewPictureItIsGiven) {
    World w;
    REQUIRE_WORLD(w);
    std::optional<Engine::BuildScope> scope(std::in_place, *w.engine);
    auto& root = w.engine->CreateGameObjectWith<RectTransform>("Panel");
    root.transform().set_localScale({0.01f, 0.01f, 0.01f});
    root.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    static_cast<RectTransform&>(root.transform()).set_sizeDelta({200, 200});
    auto& picGo = w.engine->CreateGameObjectWith<RectTransform>("Picture", &root.transform());
    static_cast<RectTransform&>(picGo.transform()).set_sizeDelta({200, 200});
    auto& image = picGo.AddComponent<Image>();
    scope.reset();
    auto centre = [&] {
        SDL_Surface* shot = w.Shoot();
        if (!shot) return Uint32{1};
        Uint32 rgb = At(shot, w.Pixel({0, 0, 0}));
        SDL_FreeSurface(shot);
        return rgb;
    };
    image.sprite = MakeSprite("sea_tile");
    const Uint32 sea = centre();
    EXPECT_FALSE(IsBackground(sea));
    EXPECT_EQ(centre(), sea) << "kept";
    image.sprite = MakeSprite("hpbar_fill_player");
    const Uint32 green = centre();
    EXPECT_NE(green, sea) << "a new picture";
    EXPECT_GT((green >> 8) & 0xff, (green >> 16) & 0xff) << "the player's green fill";
    image.sprite = MakeSprite("no_such_picture");
    EXPECT_TRUE(IsBackground(centre())) << "a name with no picture draws nothing";
    image.sprite = MakeSprite("sea_tile");
    EXPECT_EQ(centre(), sea) << "and back";
}

namespace {
// Where no camera draws, the picture shows the dark backdrop; a camera over all of it leaves
// none, and one narrowed or switched off again brings it back.
TEST(WorldDraw, TheBackdropShowsWhereNoCameraDraws) {
    World w;
    REQUIRE_WORLD(w);
    constexpr Uint32 kBackdrop = 0x101828;
    const struct {
        const char* what;
        Rect rect;
        bool enabled;
        Uint32 top, bottom;
    } steps[] = {
        {"whole picture", {0, 0, 1, 1}, true, 0xff0000, 0xff0000},
        {"lower half", {0, 0, 1, 0.5f}, true, kBackdrop, 0xff0000},
        {"whole again", {0, 0, 1, 1}, true, 0xff0000, 0xff0000},
        {"switched off", {0, 0, 1, 1}, false, kBackdrop, kBackdrop},
    };
    for (const auto& s : steps) {
        w.camera->rect = s.rect;
        w.camera->set_enabled(s.enabled);
        SDL_Surface* shot = w.Shoot();
        ASSERT_NE(shot, nullptr) << s.what;
        EXPECT_EQ(At(shot, {shot->w / 2, shot->h / 8}), s.top) << s.what;
        EXPECT_EQ(At(shot, {shot->w / 2, shot->h * 7 / 8}), s.bottom) << s.what;
        EXPECT_EQ(At(shot, {0, 0}), s.top) << s.what << ", the corner";
        SDL_FreeSurface(shot);
    }
}
} // namespace

namespace {
// Each sprite draws in its own layer, whatever layers the sprites before it named: a picture
// in front stays in front of the sea made after it behind.
TEST(WorldDraw, EachSpriteDrawsInTheLayerItNames) {
    World w;
    REQUIRE_WORLD(w);
    SpriteRenderer& front = w.Sprite("unit_enemy_tank_body", {0, 0, 0}, "Foreground");
    const SDL_Point p = w.Pixel({0, 0, 0});
    SDL_Surface* alone = w.Shoot();
    ASSERT_NE(alone, nullptr);
    ASSERT_FALSE(IsBackground(At(alone, p))) << "the picture covers its middle";
    w.Sprite("sea_tile", {0, 0, 0}, "Background").tiledSize = {50, 50};
    front.set_enabled(false);
    SDL_Surface* sea = w.Shoot();
    front.set_enabled(true);
    SDL_Surface* both = w.Shoot();
    ASSERT_TRUE(sea && both);
    EXPECT_NE(At(both, p), At(sea, p)) << "the front picture shows over the sea";
    SDL_FreeSurface(alone);
    SDL_FreeSurface(sea);
    SDL_FreeSurface(both);
}
} // namespace
