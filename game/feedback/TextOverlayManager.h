#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "game/feedback/FeedbackInstance.h"

#include <string>
#include <string_view>
#include <vector>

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
    // The template of the larger texts that glow yellow as they rise (ShowOverlayText2).
    const engine::Template* overlayTextBlueprint2 = nullptr;
    // Where the floating texts are parented; none: at the scene root. The scene sets it.
    engine::Ref<engine::Transform> container;
    // Texts landing on one target less than `stackWindow` seconds apart climb in rows, so a
    // quick run of hits reads as separate numbers instead of one smear; after `stackRows`
    // rows they start again at the bottom.
    float stackWindow = 0.35f;
    float stackRowHeight = 0.75f;
    // Rows above the first step left and right of the middle by this much, in turn.
    float stackSideStep = 0.5f;
    int stackRows = 4;

    // The scene's overlay manager, made on first use.
    static TextOverlayManager* Instance();
    // Shows a text rising above `target`.
    static void ShowOverlayText(engine::GameObject* target, std::string_view message, engine::Color color,
                                float duration, float fontSize = 10, bool rotatetext = false,
                                bool isCrit = false);

    // Shows a larger text high above `target` that glows yellow, swells and floats away.
    static void ShowOverlayText2(engine::GameObject* target, std::string_view message, engine::Color color,
                                 float duration, float fontSize);

    const feedback::RequestLog<Request>& requests() const { return requests_; }
    void ClearRequests() { requests_.Clear(); }

    // Where a text shown on `target` at game time `now` goes, above the target's head:
    // the row offset of the stack it lands in.
    engine::Vector3 StackOffset(engine::GameObject& target, float now);

  private:
    // The texts lately shown on one target.
    struct Stack {
        engine::Ref<engine::GameObject> target;
        float lastTime = 0;
        int row = 0;
    };
    feedback::RequestLog<Request> requests_;
    std::vector<Stack> stacks_;
};
