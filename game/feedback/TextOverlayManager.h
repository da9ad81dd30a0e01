#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "game/feedback/FeedbackInstance.h"

#include <string>
#include <string_view>

// Floating texts over combatants (misses, damage, heals). Each request is recorded, and with a
// text template set it also floats a copy of it over the target.
class TextOverlayManager : public engine::Component {
  public:
    // One floating text that was asked for.
    struct Request {
        engine::Ref<engine::GameObject> target;
        std::string message;
        engine::Color color;
        float duration = 1;
        float fontSize = 10;
        bool rotatetext = false;
        bool isCrit = false;
    };

    // The floating text template (carries a FloatingTextLabel); none: requests are only recorded.
    const engine::Template* overlayTextBlueprint = nullptr;
    // Where the floating texts are parented; none: at the scene root. The scene sets it.
    engine::Ref<engine::Transform> container;

    // The scene's overlay manager, made on first use.
    static TextOverlayManager* Instance();
    // Shows a text rising above `target`.
    static void ShowOverlayText(engine::GameObject* target, std::string_view message, engine::Color color,
                                float duration, float fontSize = 10, bool rotatetext = false,
                                bool isCrit = false);

    const feedback::RequestLog<Request>& requests() const { return requests_; }
    void ClearRequests() { requests_.Clear(); }

  private:
    feedback::RequestLog<Request> requests_;
};
