/*
 * Drives short-lived text objects with tweens, and builds the template they are made from. Both
 * setups write the text first, then start a pop from scale zero and a rise from the current
 * position, and both end by destroying the whole object. Place the object before calling either,
 * because the end point of the rise is worked out during the call. A missing text skips only the
 * text steps; the motion and the removal still run.
 */
#include "game/feedback/FloatingTextLabel.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* kTemplate = "UI/FloatingText";
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
} // namespace

// The move, fade, pop and timed removal all start together, so the 0.2 s pop overlaps the rise. A
// critical scales to between 1.3 and 1.6, other text to between 0.9 and 1.1, so the two ranges
// don't meet.
void FloatingTextLabel::Setup(std::string_view message, engine::Color color, float duration,
                              float floatDistance, float fontSize, bool rotateText, bool isCrit) {
    auto& rnd = engine().presentationRandom();
    float size = isCrit ? rnd.Range(1.3f, 1.6f) : rnd.Range(0.9f, 1.1f);
    engine::Text* label = text.get();
    if (label) {
        label->set_text(std::string(message));
        label->color = color;
        label->fontSize = fontSize;
    }
    engine::Transform& t = transform();
    if (rotateText) t.set_rotation(engine::Quaternion::Euler(0, 0, rnd.Range(-10.0f, 10.0f)));
    engine::Tween::Move(t, t.position() + engine::Vector3{0, floatDistance, 0}, duration)
        .SetEase(engine::Ease::OutQuad);
    if (label) {
        // The tween holds a Ref and looks it up on each step, so a label destroyed early is
        // skipped instead of written through a dangling pointer. Only alpha is changed, which
        // leaves the colour set above intact.
        engine::Ref<engine::Text> ref(*label);
        engine::Tween::Value(1, 0, duration, [ref](float a) {
            if (auto* l = ref.get()) l->color.a = a;
        }).SetTarget(gameObject());
    }
    t.set_localScale({0, 0, 0});
    engine::Tween::Scale(t, engine::Vector3{size, size, size}, 0.2f).SetEase(engine::Ease::OutBack);
    engine().Destroy(gameObject(), duration);
}

void FloatingTextLabel::Setup2(std::string_view message, engine::Color color, float duration,
                               float floatDistance, float fontSize) {
    engine::Text* label = text.get();
    if (label) {
        label->set_text(std::string(message));
        label->color = color;
        label->fontSize = fontSize;
        engine::Tween::Tint(*label, kYellow, 2)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
    engine::Transform& t = transform();
    t.set_localScale({0, 0, 0});
    // The steps run one after another: a 0.75 s swell, a 0.05 s pause, then the rise with the fade
    // joined to it. With the default duration of 1 that takes about 1.8 s, so removal hangs on the
    // end of the sequence and not on duration alone.
    engine::Sequence seq = engine::Tween::NewSequence();
    seq.Append(engine::Tween::Scale(t, 1.25f, 0.75f).SetEase(engine::Ease::OutBack));
    seq.AppendInterval(0.05f);
    seq.Append(engine::Tween::Move(t, t.position() + engine::Vector3{0, floatDistance, 0}, duration)
                   .SetEase(engine::Ease::OutQuad));
    if (label) seq.Join(engine::Tween::Fade(*label, 0, duration).SetEase(engine::Ease::InQuad));
    engine::Ref<engine::GameObject> self(gameObject());
    engine::Engine* e = &engine();
    seq.OnComplete([self, e] {
        if (auto* go = self.get()) e->Destroy(*go);
    });
    seq.SetTarget(gameObject());
}

// Looks the template up by name and registers the builder only when it is absent, so repeated
// calls share one entry. The second lookup returns the registered entry itself.
const engine::Template& FloatingTextLabel::FloatingTextTemplate(engine::Engine& engine) {
    if (const auto* t = engine.resources().FindTemplate(kTemplate)) return *t;
    engine.resources().AddTemplate(
        kTemplate, [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
            engine::Engine::BuildScope scope(e);
            // The label's own object keeps scale 1 for its pop; the canvas under it sets the size.
            auto& go = e.CreateGameObject("FloatingText", parent);
            auto& canvasGo = e.CreateGameObjectWith<engine::RectTransform>("Canvas", &go.transform());
            // At 0.18 world units per pixel, the 60 by 16 canvas covers 10.8 by 2.88 world units.
            canvasGo.transform().set_localScale({kWorldPerPixel, kWorldPerPixel, kWorldPerPixel});
            auto& canvas = canvasGo.AddComponent<engine::Canvas>();
            canvas.renderMode = engine::Canvas::RenderMode::WorldSpace;
            canvas.sortingOrder = 30;
            static_cast<engine::RectTransform&>(canvasGo.transform()).set_sizeDelta({60, 16});
            auto& labelGo = e.CreateGameObjectWith<engine::RectTransform>("Label", &canvasGo.transform());
            static_cast<engine::RectTransform&>(labelGo.transform()).set_sizeDelta({60, 16});
            auto& label = labelGo.AddComponent<engine::Text>();
            label.raycastTarget = false;
            label.outline = true;
            // Links the component to its label; the setups reach the text only through this
            // reference.
            go.AddComponent<FloatingTextLabel>().text = &label;
            return go;
        });
    return *engine.resources().FindTemplate(kTemplate);
}
