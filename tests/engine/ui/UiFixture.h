#pragma once
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>

namespace uitest {

// A screen-space canvas in a window the size of the reference resolution, so canvas units and
// window pixels coincide unless a test resizes the window.
struct UiScene {
    engine::Engine e;
    engine::Canvas* canvas = nullptr;

    explicit UiScene(int w = 1080, int h = 1920) {
        e.GetSystem<engine::Screen>().SetSize(w, h);
        auto& go = e.CreateGameObjectWith<engine::RectTransform>("Canvas");
        canvas = &go.AddComponent<engine::Canvas>();
    }
    engine::RectTransform& root() { return *canvas->rectTransform(); }
    engine::Input& input() { return e.GetSystem<engine::Input>(); }
    engine::EventSystem& events() { return engine::EventSystem::Of(e); }

    // A rectangle anchored at a point of its parent, pivot in the middle.
    engine::RectTransform& Rect(std::string name, engine::Transform* parent, engine::Vector2 anchor,
                                engine::Vector2 pos, engine::Vector2 size) {
        auto& go = e.CreateGameObjectWith<engine::RectTransform>(std::move(name), parent ? parent : &root());
        auto& rt = static_cast<engine::RectTransform&>(go.transform());
        rt.SetAnchors(anchor, anchor);
        rt.set_sizeDelta(size);
        rt.set_anchoredPosition(pos);
        return rt;
    }
    // A full-size image that stretches over its parent.
    engine::Image& Cover(std::string name, engine::Transform* parent = nullptr) {
        auto& go = e.CreateGameObjectWith<engine::RectTransform>(std::move(name), parent ? parent : &root());
        auto& rt = static_cast<engine::RectTransform&>(go.transform());
        rt.SetAnchors({0, 0}, {1, 1});
        rt.set_sizeDelta({0, 0});
        rt.set_anchoredPosition({0, 0});
        return go.AddComponent<engine::Image>();
    }
};

inline void ExpectNear(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace uitest
