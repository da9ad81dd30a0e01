// The hit flash and the vignette as the window draws them, and the settings that hide them.
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "feedback/DrawnPicture.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/feedback/FlashEffect.h"
#include "game/feedback/SimpleFlash.h"
#include "game/feedback/VignetteFX.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace engine;

namespace {

// The white here is not always what gets drawn: a FlashEffect started with its own colour shows
// that colour, as the green in the tests below proves.
std::shared_ptr<const Material> WhiteFlash() {
    Material m;
    m.floats["_Fade"] = 1;
    m.colors["_Color"] = Color::white();
    return std::make_shared<const Material>(m);
}

// A soldier's body at the origin that can flash, on a save with flashes on or off.
struct FlashScene {
    MemoryStore store;
    // Members are destroyed in reverse order, so the engine in w goes first, then the scope, then
    // the store the scope refers to. Keep the three in this order.
    SaveStore::Scope scope{store};
    drawn::Window w;
    SpriteRenderer* body = nullptr;
    SimpleFlash* flash = nullptr;

    explicit FlashScene(bool flashesOn) {
        // The scope is already in place when the constructor body runs, and the setting is written
        // before any component exists.
        PlayerData::Settings::FlashEnabled().set_value(flashesOn);
        // Without a window body and flash stay null, so a test must call REQUIRE_WINDOW before
        // touching them.
        if (!w) return;
        auto& go = w.engine->CreateGameObject("Body");
        body = &go.AddComponent<SpriteRenderer>();
        body->sprite = MakeSprite("unit_enemy_tank_body");
        flash = &go.AddComponent<SimpleFlash>();
        flash->flashMaterial = WhiteFlash();
        flash->originalMaterial = std::make_shared<const Material>();
        // The renderer and the flash share one material object, which lets a test check by pointer
        // that the very same material came back.
        body->material = flash->originalMaterial;
    }
};

// A full-screen vignette on a screen canvas over a blue world, on a save with flashes on or off.
struct VignetteScene {
    MemoryStore store;
    SaveStore::Scope scope{store};
    drawn::Window w;
    VignetteFX* fx = nullptr;

    explicit VignetteScene(bool flashesOn) {
        PlayerData::Settings::FlashEnabled().set_value(flashesOn);
        if (!w) return;
        // Blue has no red in it, so any red read from the picture comes from the vignette.
        w.camera->backgroundColor = Color(0, 0, 1, 1);
        // Held in an optional so that it can be closed by hand: the component fields are filled in
        // while it is open, and it ends before the first frame runs.
        std::optional<Engine::BuildScope> build(std::in_place, *w.engine);
        auto& root = w.engine->CreateGameObjectWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        auto& go = w.engine->CreateGameObjectWith<RectTransform>("Vignette", &root.transform());
        auto& rt = static_cast<RectTransform&>(go.transform());
        // Anchors on opposite corners with no extra size stretch the image over the whole canvas.
        rt.SetAnchors({0, 0}, {1, 1});
        rt.set_sizeDelta({0, 0});
        fx = &go.AddComponent<VignetteFX>();
        auto& image = go.AddComponent<Image>();
        image.sprite = MakeSprite("fx_vignette");
        image.raycastTarget = false;
        fx->vignette = &image;
        fx->Disable();
        build.reset();
        w.engine->RunFrames(1);
    }
    // How red the picture is at a corner (near the edge) and in the middle.
    std::pair<int, int> RedAtEdgeAndMiddle() {
        // Each call draws a new frame and so moves the engine on by one. A failed shot gives -1,
        // which no colour channel can hold, so a comparison with 0 fails instead of passing by
        // accident.
        drawn::Picture shot = w.Shoot();
        if (!shot) return {-1, -1};
        return {drawn::Picture::Red(shot.At(4, 4)), drawn::Picture::Red(shot.At(shot.w() / 2, shot.h() / 2))};
    }
};

} // namespace

// Each setting gets a fresh scene, and the same pixel is compared before, during and after the
// flash.
TEST(EffectDraw, AHitFlashWhitensTheBodyOnlyWhileFlashesAreOn) {
    for (bool flashesOn : {true, false}) {
        SCOPED_TRACE(flashesOn ? "flashes on" : "flashes off");
        FlashScene s(flashesOn);
        REQUIRE_WINDOW(s.w);
        const SDL_Point middle = s.w.Pixel({0, 0.4f, 0});
        drawn::Picture before = s.w.Shoot();
        ASSERT_TRUE(before);
        const Uint32 plain = before.At(middle.x, middle.y);
        // The background is pure red. Without this check a missing sprite would show the
        // background in each picture, and the comparisons with plain would pass without a body.
        ASSERT_NE(plain, 0xff0000u) << "the body is drawn there";
        s.flash->Flash(0.5f, s.body);
        drawn::Picture during = s.w.Shoot();
        ASSERT_TRUE(during);
        const Uint32 seen = during.At(middle.x, middle.y);
        if (flashesOn)
            EXPECT_EQ(seen, 0xffffffu) << "the flash lays white over the body";
        else
            EXPECT_EQ(seen, plain) << "no flash is drawn";
        // 0.6 s outlasts the 0.5 s flash.
        s.w.engine->RunSeconds(0.6f);
        drawn::Picture after = s.w.Shoot();
        ASSERT_TRUE(after);
        EXPECT_EQ(after.At(middle.x, middle.y), plain) << "the body looks as before once the flash is over";
    }
}

// The edge is read before the pulse, a little past 0.2 s into it, and again after more than 1.2 s,
// when it must be back to no red at all.
TEST(EffectDraw, AVignettePulseReddensTheEdgesNotTheMiddleAndFadesOut) {
    VignetteScene s(true);
    REQUIRE_WINDOW(s.w);
    auto [edgeBefore, middleBefore] = s.RedAtEdgeAndMiddle();
    EXPECT_EQ(edgeBefore, 0) << "hidden until the first pulse";
    VignetteFX::PlayVignette(1.0f);
    s.w.engine->RunSeconds(0.2f);
    auto [edge, middle] = s.RedAtEdgeAndMiddle();
    EXPECT_GT(edge, 40) << "the edges turn red at the height of the pulse";
    // Compared with the earlier reading, so the middle must not change even slightly.
    EXPECT_EQ(middle, middleBefore) << "the middle of the battle stays clear";
    s.w.engine->RunSeconds(1.0f);
    EXPECT_EQ(s.RedAtEdgeAndMiddle().first, 0) << "the pulse has faded";
    EXPECT_EQ(s.fx->runningPulses(), 0u);
}

TEST(EffectDraw, WithFlashesOffAHurtGodDoesNotPulseTheScreen) {
    VignetteScene s(false);
    REQUIRE_WINDOW(s.w);
    VignetteFX::PlayVignette(1.0f);
    // Sampled at roughly 0.2, 0.4, 0.6 and 0.8 s, each shot adding a frame. The first sample falls
    // where the test above finds the edges red, so a pulse that ignored the setting would be
    // caught.
    for (int i = 0; i < 4; ++i) {
        s.w.engine->RunSeconds(0.2f);
        EXPECT_EQ(s.RedAtEdgeAndMiddle().first, 0) << "at " << 0.2f * static_cast<float>(i + 1) << " s";
    }
}

TEST(EffectDraw, AFlashEffectTintsTheSpriteAndItsChildrenButNotThoseThatIgnoreFlashes) {
    FlashScene s(true);
    REQUIRE_WINDOW(s.w);
    // A second body to the right, below the first, and a third tagged to keep its look.
    auto& child = s.w.engine->CreateGameObject("Child", &s.body->transform());
    child.transform().set_localPosition({2, 0, 0});
    auto& childBody = child.AddComponent<SpriteRenderer>();
    childBody.sprite = MakeSprite("unit_enemy_tank_body");
    auto& kept = s.w.engine->CreateGameObject("Kept", &s.body->transform());
    kept.transform().set_localPosition({-2, 0, 0});
    kept.set_tag("IgnoreFlash");
    kept.AddComponent<SpriteRenderer>().sprite = MakeSprite("unit_enemy_tank_body");
    // The three bodies stand two units apart, and each point lies 0.4 above its own body's centre,
    // so all of them look at the same spot of the same sprite.
    const SDL_Point points[3] = {s.w.Pixel({0, 0.4f, 0}), s.w.Pixel({2, 0.4f, 0}), s.w.Pixel({-2, 0.4f, 0})};
    drawn::Picture before = s.w.Shoot();
    ASSERT_TRUE(before);
    auto& fx = s.body->gameObject().AddComponent<FlashEffect>();
    // The constant curve holds the flash at full strength from start to end, so whichever frame is
    // shot shows pure green and not a blend.
    fx.StartFlashEffect(AnimationCurve::Constant(0, 1, 1), WhiteFlash(), Color(0, 1, 0, 1), 0.5f, true);
    drawn::Picture during = s.w.Shoot();
    ASSERT_TRUE(during);
    EXPECT_EQ(during.At(points[0].x, points[0].y), 0x00ff00u) << "the body flashes green";
    EXPECT_EQ(during.At(points[1].x, points[1].y), 0x00ff00u) << "and so does its child";
    EXPECT_EQ(during.At(points[2].x, points[2].y), before.At(points[2].x, points[2].y))
        << "the tagged one not";
    s.w.engine->RunSeconds(0.6f);
    drawn::Picture after = s.w.Shoot();
    ASSERT_TRUE(after);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(after.At(points[i].x, points[i].y), before.At(points[i].x, points[i].y))
            << "the flashed sprites look as before";
    EXPECT_NE(after.At(points[2].x, points[2].y), 0x00ff00u);
    // This compares pointers: an equal copy of the material would fail.
    EXPECT_EQ(s.body->material, s.flash->originalMaterial) << "with exactly the material it had";
    // The component outlives its flash by two seconds. The flash ends at 0.5 s, so it should be
    // gone by about 2.5 s, and 0.6 + 2.1 gives 2.7 s. The child is checked as well because the
    // flash reached it.
    s.w.engine->RunSeconds(2.1f);
    EXPECT_EQ(s.body->gameObject().GetComponent<FlashEffect>(), nullptr) << "gone two seconds later";
    EXPECT_EQ(child.GetComponent<FlashEffect>(), nullptr);
}

TEST(EffectDraw, WithFlashesOffAFlashEffectLeavesTheSpriteAlone) {
    FlashScene s(false);
    REQUIRE_WINDOW(s.w);
    const SDL_Point middle = s.w.Pixel({0, 0.4f, 0});
    drawn::Picture before = s.w.Shoot();
    ASSERT_TRUE(before);
    s.body->gameObject().AddComponent<FlashEffect>().StartFlashEffect(AnimationCurve::Constant(0, 1, 1),
                                                                      WhiteFlash(), Color(0, 1, 0, 1));
    // Shot in the first frame after the start, where the test above already sees full green.
    drawn::Picture during = s.w.Shoot();
    ASSERT_TRUE(during);
    EXPECT_EQ(during.At(middle.x, middle.y), before.At(middle.x, middle.y));
}
