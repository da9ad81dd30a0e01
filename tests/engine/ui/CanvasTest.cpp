/*
 * Checks how canvases are scaled to the window, how cameras map between world and window, and
 * which canvas ends up drawing or receiving a tap. Most cases build a scene of a given window size
 * with a root canvas designed for 1080 x 1920. Canvas and camera mappings are read directly, while
 * layout, taps and draw lists are checked after running frames. Taps travel from a window pixel
 * through the canvas or camera mapping to the object found there.
 */
#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawList.h"

#include <functional>
#include <vector>

using namespace engine;
using uitest::ExpectNear;
using uitest::UiScene;

TEST(CanvasScaling, LetterboxedPortraitCanvasFitsAnyWindow) {
    struct Case {
        const char* name;
        int w, h;
        float scale;
        Rect pixels;
    };
    const Case cases[] = {
        {"reference window", 1080, 1920, 1, {0, 0, 1080, 1920}},
        {"half-size desktop window", 540, 960, 0.5f, {0, 0, 540, 960}},
        {"landscape window: bars left and right", 1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}},
        {"tall phone: bars top and bottom", 1080, 2400, 1, {0, 240, 1080, 1920}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s(c.w, c.h);
        // The letterboxed scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080
        // that is 0.5625, so the canvas is 607.5 pixels wide and each side bar takes (1920 -
        // 607.5) / 2 = 656.25.
        EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-4f);
        Rect px = s.canvas->pixelRect();
        ExpectNear(px.min(), c.pixels.min());
        ExpectNear(px.size(), c.pixels.size());
        // The canvas keeps its design size whatever the window, so layouts inside it do not
        // change.
        ExpectNear(s.canvas->canvasSize(), {1080, 1920});
    }
}

TEST(CanvasScaling, WithoutLetterboxTheCanvasTakesTheWindowShape) {
    struct Case {
        const char* name;
        int w, h;
        float match;
        float scale;
        Vector2 size;
    };
    const Case cases[] = {
        {"match width on a tall window", 1080, 2400, 0, 1, {1080, 2400}},
        {"match height on a wide window", 2160, 1920, 1, 1, {2160, 1920}},
        {"halfway between 2x and 0.5x is 1x", 2160, 960, 0.5f, 1, {2160, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene s(c.w, c.h);
        s.canvas->letterbox = false;
        s.canvas->matchWidthOrHeight = c.match;
        // The ratios are blended by their logarithms: 2 and 0.5 meet at 1, where a plain average
        // would give 1.25. No frame has run since the fields were set, so the getters must use the
        // new values at once.
        EXPECT_NEAR(s.canvas->scaleFactor(), c.scale, 1e-4f);
        // Without bars the canvas covers the window, and its size is the window size divided by
        // the scale.
        ExpectNear(s.canvas->canvasSize(), c.size);
        ExpectNear(s.canvas->pixelRect().size(), {static_cast<float>(c.w), static_cast<float>(c.h)});
    }
}

TEST(CanvasScaling, ResizingTheWindowRefitsTheRootOnTheNextFrame) {
    UiScene s(540, 960);
    s.canvas->letterbox = false;
    auto& cover = s.Cover("Cover");
    s.e.GetSystem<Screen>().SetSize(1080, 2400);
    s.e.RunFrames(1);
    ExpectNear(s.root().rect().size(), {1080, 2400});
    ExpectNear(cover.rectTransform()->rect().size(), {1080, 2400});
    // The full-size child has to follow in the same frame, with its lower left corner still at the
    // window's origin.
    ExpectNear(cover.rectTransform()->GetWorldCorners()[0].xy(), {0, 0});
}

TEST(CanvasPointer, WindowPixelsMapIntoTheLetterboxedCanvasAndBack) {
    UiScene s(1920, 1080);
    Canvas& c = *s.canvas;
    // Remove the bar, then the scale: (960 - 656.25) / 0.5625 = 540 and 540 / 0.5625 = 960.
    ExpectNear(c.WindowToCanvas({960, 540}), {540, 960});
    ExpectNear(c.WindowToCanvas({656.25f, 0}), {0, 0});
    ExpectNear(c.CanvasToWindow({1080, 1920}), {1263.75f, 1080});
    ExpectNear(c.CanvasToWindow(c.WindowToCanvas({700, 300})), {700, 300});

    // A full-screen image takes taps inside the canvas but not in the bars beside it.
    auto& cover = s.Cover("Cover");
    EXPECT_EQ(s.events().ObjectUnder({960, 540}), &cover.gameObject());
    // Pixel 100 is left of 656.25 and so lies in the bar.
    EXPECT_EQ(s.events().ObjectUnder({100, 540}), nullptr);
    // Here the point is given in canvas units, so (10, 10) is inside although the same window
    // pixel would be in the bar.
    EXPECT_EQ(s.events().ObjectUnderCanvasPoint(c, {10, 10}), &cover.gameObject());
}

namespace {
Camera& MakeCamera(Engine& e) {
    auto& go = e.CreateGameObject("Main Camera");
    go.set_tag("MainCamera");
    go.transform().set_position({0, 0, -10});
    auto& cam = go.AddComponent<Camera>();
    // Half the view height is 5, so the view is 10 units tall and its width follows from the
    // aspect.
    cam.orthographicSize = 5;
    return cam;
}
} // namespace

TEST(CameraMapping, WorldScreenAndViewportAgree) {
    UiScene s(1080, 1920);
    Camera& cam = MakeCamera(s.e);
    EXPECT_EQ(Camera::main(), &cam);
    EXPECT_EQ(Camera::Main(s.e), &cam);
    EXPECT_NEAR(cam.aspect(), 1080.0f / 1920.0f, 1e-5f);

    Vector3 v = cam.WorldToViewportPoint({0, 0, 0});
    ExpectNear(v.xy(), {0.5f, 0.5f});
    // The third component is the distance from the camera, which stands at z = -10.
    EXPECT_NEAR(v.z, 10, 1e-4f);
    // For this window half the width is 5 * 0.5625 = 2.8125 units.
    float halfW = 5 * cam.aspect();
    ExpectNear(cam.WorldToViewportPoint({halfW, 5, 0}).xy(), {1, 1});
    ExpectNear(cam.WorldToScreenPoint({-halfW, -5, 0}).xy(), {0, 0});
    // Half way from the centre to the right edge is three quarters of the width: 0.75 * 1080 =
    // 810.
    ExpectNear(cam.WorldToScreenPoint({halfW / 2, 0, 0}).xy(), {810, 960});

    // Going back needs the depth as well; 10 units in front of the camera is the plane z = 0.
    Vector3 back = cam.ScreenToWorldPoint({810, 960, 10});
    EXPECT_NEAR(back.x, halfW / 2, 1e-4f);
    EXPECT_NEAR(back.z, 0, 1e-4f);

    cam.transform().set_position({3, -2, -10});
    ExpectNear(cam.WorldToViewportPoint({3, -2, 0}).xy(), {0.5f, 0.5f});
    Ray ray = cam.ScreenPointToRay({540, 960, 0});
    ExpectNear(ray.origin.xy(), {3, -2});
    EXPECT_NEAR(ray.direction.z, 1, 1e-5f);
}

TEST(CameraMapping, WorldSpaceCanvasTakesTapsWhereTheCameraShowsIt) {
    UiScene s(1080, 1920);
    Camera& cam = MakeCamera(s.e);
    auto& go = s.e.CreateGameObjectWith<RectTransform>("IslandCanvas");
    auto& world = go.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WorldSpace;
    auto& rt = *world.rectTransform();
    rt.set_sizeDelta({100, 50});
    rt.set_localScale({0.01f, 0.01f, 1}); // one by half a world unit
    rt.set_position({2, 3, 0});
    auto& button = go.AddComponent<Button>();
    go.AddComponent<Image>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    // The canvas covers x from 1.5 to 2.5 and y from 2.75 to 3.25, so the first point is just
    // inside and the second just past its right edge.
    Vector2 onIt = cam.WorldToScreenPoint({2.4f, 3.2f, 0}).xy();
    Vector2 beside = cam.WorldToScreenPoint({2.6f, 3.0f, 0}).xy();
    EXPECT_EQ(s.events().ObjectUnder(onIt), &go);
    EXPECT_EQ(s.events().ObjectUnder(beside), nullptr);
    ExpectNear(world.WorldToWindow({2, 3, 0}), cam.WorldToScreenPoint({2, 3, 0}).xy());

    s.input().Tap(onIt);
    s.e.RunFrames(2);
    EXPECT_EQ(clicks, 1);
}

TEST(CameraMapping, ALetterboxedViewMapsIntoItsPartOfTheWindow) {
    UiScene s(1920, 1080);
    Camera& cam = MakeCamera(s.e);
    cam.rect = {0.25f, 0, 0.5f, 1}; // the middle half of the window: 960 x 1080
    EXPECT_NEAR(cam.aspect(), 960.0f / 1080.0f, 1e-5f);
    // The view covers window pixels 480 to 1440, so its centre is 960 and its lower left corner is
    // (480, 0).
    ExpectNear(cam.WorldToScreenPoint({0, 0, 0}).xy(), {960, 540});
    ExpectNear(cam.WorldToScreenPoint({-5 * cam.aspect(), -5, 0}).xy(), {480, 0});
    // Viewport coordinates are relative to the camera's own part, so pixel 480 is 0 and not 0.25.
    ExpectNear(cam.ScreenToViewportPoint({480, 0, 0}).xy(), {0, 0});
    ExpectNear(cam.ScreenToWorldPoint({1440, 1080, 10}).xy(), {5 * cam.aspect(), 5});
}

TEST(CameraMapping, ScreenSpaceInterfaceLiesOverWorldSpaceWhateverTheSortingOrder) {
    UiScene s(1080, 1920);
    Camera& cam = MakeCamera(s.e);
    auto& go = s.e.CreateGameObjectWith<RectTransform>("InfoBar");
    auto& world = go.AddComponent<Canvas>();
    world.renderMode = Canvas::RenderMode::WorldSpace;
    // A high order would put this canvas in front if the two kinds were sorted together.
    world.sortingOrder = 100;
    world.rectTransform()->set_sizeDelta({100, 100});
    world.rectTransform()->set_localScale({0.01f, 0.01f, 1});
    world.rectTransform()->set_position({0, 0, 0});
    int worldTaps = 0, screenTaps = 0;
    go.AddComponent<Image>();
    go.AddComponent<Button>().onClick.AddListener([&] { ++worldTaps; });
    auto& panel = s.Cover("Panel");
    panel.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++screenTaps; });

    Vector2 p = cam.WorldToScreenPoint({0, 0, 0}).xy();
    s.input().Tap(p);
    s.e.RunFrames(2);
    EXPECT_EQ(screenTaps, 1);
    EXPECT_EQ(worldTaps, 0);

    // With the panel hidden the same point reaches the world button, which proves that it was
    // covered before and not merely out of reach.
    panel.gameObject().SetActive(false);
    s.input().Tap(p);
    s.e.RunFrames(2);
    EXPECT_EQ(worldTaps, 1);
}

TEST(CanvasScaling, OnlyRootScreenCanvasesAreFittedToTheWindow) {
    UiScene s(540, 960);
    s.canvas->letterbox = false;
    // A screen canvas below a plain object is a root; one inside another canvas is not.
    auto& holder = s.e.CreateGameObject("Holder");
    auto& loose = s.e.CreateGameObjectWith<RectTransform>("Loose", &holder.transform());
    loose.AddComponent<Canvas>().letterbox = false;
    auto& nested = s.e.CreateGameObjectWith<RectTransform>("Nested", &s.root());
    nested.AddComponent<Canvas>();
    auto& nestedRect = static_cast<RectTransform&>(nested.transform());
    // With both anchors at one point the size is sizeDelta alone, so the parent's new size does
    // not alter it and only a wrong refit could.
    nestedRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    nestedRect.set_sizeDelta({200, 100});
    s.e.GetSystem<Screen>().SetSize(1080, 2400);
    s.e.RunFrames(1);
    ExpectNear(static_cast<RectTransform&>(loose.transform()).rect().size(), {1080, 2400});
    ExpectNear(nestedRect.rect().size(), {200, 100});
    const auto roots = Canvas::RootCanvasesInDrawOrder(s.e);
    // The nested canvas must be missing from the roots, while a plain parent does not stop Loose
    // from being one.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], s.canvas);
    EXPECT_EQ(&roots[1]->gameObject(), &loose);
}

TEST(CanvasNesting, AGraphicIsDrawnOnceUnderItsOutermostCanvasThroughEveryChangeAbove) {
    // A health bar's canvas under a plain soldier, and a world panel with a canvas of its own.
    UiScene s(1080, 1920);
    MakeCamera(s.e);
    // The return type is spelled out because deduction alone would return a Canvas by value. The
    // object passed in must have a RectTransform, as the cast does not check it.
    auto worldCanvas = [](GameObject& go) -> Canvas& {
        auto& c = go.AddComponent<Canvas>();
        c.renderMode = Canvas::RenderMode::WorldSpace;
        static_cast<RectTransform&>(go.transform()).set_sizeDelta({100, 20});
        return c;
    };
    auto& panel = s.e.CreateGameObjectWith<RectTransform>("Panel");
    Canvas& panelCanvas = worldCanvas(panel);
    auto& soldier = s.e.CreateGameObject("Soldier");
    auto& holder = s.e.CreateGameObjectWith<RectTransform>("Holder", &soldier.transform());
    auto& bar = s.e.CreateGameObjectWith<RectTransform>("Bar", &holder.transform());
    Canvas& barCanvas = worldCanvas(bar);
    Image& fill = bar.AddComponent<Image>();
    // Filled in by a later step and read through a reference; after the step that destroys the
    // canvas it is not used again.
    Canvas* holderCanvas = nullptr;

    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<Canvas*()> drawnUnder; // null: not drawn
    };
    // The steps build on each other, each starting from the scene the previous one left, so their
    // order matters. A graphic belongs to the outermost canvas above it, and disabling that canvas
    // hides it rather than handing it back to the inner one.
    const Step steps[] = {
        {"as built", [] {}, [&] { return &barCanvas; }},
        {"soldier moved into the panel", [&] { soldier.transform().SetParent(&panel.transform()); },
         [&] { return &panelCanvas; }},
        {"and out again", [&] { soldier.transform().SetParent(nullptr); }, [&] { return &barCanvas; }},
        {"a canvas added above", [&] { holderCanvas = &worldCanvas(holder); }, [&] { return holderCanvas; }},
        {"that canvas disabled", [&] { holderCanvas->set_enabled(false); }, [] { return nullptr; }},
        {"that canvas destroyed", [&] { s.e.DestroyImmediate(*holderCanvas); }, [&] { return &barCanvas; }},
        {"soldier hidden", [&] { soldier.SetActive(false); }, [] { return nullptr; }},
        {"soldier shown", [&] { soldier.SetActive(true); }, [&] { return &barCanvas; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Run a frame after the change, then collect the list from the settled scene.
        s.e.RunFrames(1);
        std::vector<const UiDrawItem*> drawn;
        const auto list = CollectUiDrawList(s.e);
        for (const UiDrawItem& item : list)
            if (item.graphic == &fill) drawn.push_back(&item);
        // Asked only after the step has acted, so a canvas created by the step is already known.
        Canvas* under = step.drawnUnder();
        if (!under) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        // Exactly one entry: nested canvases must not each collect the graphic.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0]->canvas, under);
    }
}
