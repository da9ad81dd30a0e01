/*
 * Makes the small UI objects that screen builders are put together from. Node creates and places
 * an empty object, PictureNode and Label add a graphic to one, and all three return a reference
 * the caller can go on adjusting.
 */
#include "game/scenes/BuilderHelpers.h"

#include <memory>
#include <utility>

namespace builders {

using engine::Engine;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

engine::SpritePtr Art(const std::string& name) {
    return engine::MakeSprite(name);
}

// The cast is unchecked: the object must have been created with a RectTransform, as Node and Fill
// do.
RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

GameObject& Node(Engine& e, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos,
                 Vector2 size) {
    auto& go = e.CreateGameObjectWith<RectTransform>(name, parent);
    auto& rt = RectOf(go);
    // Equal anchors fix the size. Anchor {0.5, 1} with pos {0, -250} puts the centre 250 below the
    // parent's top middle.
    rt.SetAnchors(anchor, anchor);
    rt.set_pivot({0.5f, 0.5f});
    rt.set_sizeDelta(size);
    rt.set_anchoredPosition(pos);
    return go;
}

GameObject& Fill(Engine& e, const std::string& name, Transform* parent) {
    auto& go = e.CreateGameObjectWith<RectTransform>(name, parent);
    auto& rt = RectOf(go);
    rt.SetAnchors({0, 0}, {1, 1});
    // With anchors at opposite corners the size is a difference from the parent's, so zero matches
    // it exactly.
    rt.set_sizeDelta({0, 0});
    rt.set_anchoredPosition({0, 0});
    return go;
}

engine::Image& Picture(GameObject& go, SpriteSource sprite, engine::Color color) {
    auto& img = go.AddComponent<engine::Image>();
    img.sprite = std::move(sprite.sprite);
    img.color = color;
    return img;
}

engine::Image& PictureNode(Engine& e, const std::string& name, Transform* parent, SpriteSource sprite,
                           Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& img = Picture(Node(e, name, parent, anchor, pos, size), std::move(sprite));
    // Decoration lets taps through; a picture meant to catch them must turn this back on.
    img.raycastTarget = false;
    return img;
}

engine::Text& Label(Engine& e, const std::string& name, Transform* parent, const std::string& text,
                    float fontSize, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto& t = Node(e, name, parent, anchor, pos, size).AddComponent<engine::Text>();
    t.set_text(text);
    t.fontSize = fontSize;
    t.raycastTarget = false;
    return t;
}

} // namespace builders
