/*
 * Creates menu entries from templates, records their objects in elements, and shows or hides them
 * together. Awake makes the toggle button first, then lets the derived menu add its own entries,
 * and ends with a call to ClickedToggleActive that brings them all into line with isActive. In
 * number fields, typed text passes through ParseWhole on the way in, and the value from getValue
 * is printed again on the way back.
 */
#include "game/devtools/DebugMenuBase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace {

// The whole text must be the number: "12abc" is as bad as "abc".
template <class N> bool ParseWhole(const std::string& text, N& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+5" reads as
    // 5.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, out);
    // Empty text, a lone "+", trailing characters and a number too large for N all give false.
    return ec == std::errc() && end == last && first != last;
}

} // namespace

void DebugMenuBase::Awake() {
    if (!canvasGroup)
        canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject().GetComponent<engine::CanvasGroup>());
    elements.clear();
    if (debugButtonTemplate.build) {
        engine::Ref<DebugMenuBase> self(*this);
        if (auto* b = CreateButton("Toggle debug menu", [self] {
                if (self) self->ClickedToggleActive();
            })) {
            debugButton = engine::Ref<DebugButton>(*b);
            auto* rect = dynamic_cast<engine::RectTransform*>(&b->transform());
            // Both sides must be positive; with the default {0, 0} the button keeps its template's
            // size.
            if (rect && toggleSize.x > 0 && toggleSize.y > 0) rect->set_sizeDelta(toggleSize);
        }
    }
    CreateAllInputs();
    // The toggle flips the flag, so starting from false leaves the menu expanded. The call is
    // virtual, so a derived menu's override runs here as well, after its entries exist.
    isActive = false;
    ClickedToggleActive();
}

void DebugMenuBase::ClickedToggleActive() {
    isActive = !isActive;
    for (auto& e : elements) {
        // The toggle button is in elements like the other entries, and it must stay active or a
        // collapsed menu could not be opened again. Entries whose object is gone are passed over.
        if (!e || (debugButton && e.get() == &debugButton->gameObject())) continue;
        e->SetActive(isActive);
    }
    // Only the opacity changes here. The toggle button's object stays active even when the menu is
    // see-through.
    if (canvasGroup) canvasGroup->alpha = isHidden && !isActive ? 0.0f : 1.0f;
}

DebugButton* DebugMenuBase::CreateButton(const std::string& title, std::function<void()> onClick) {
    if (!debugButtonTemplate.build) {
        engine::Log::Error("The debug menu has no button template; \"" + title + "\" was not added");
        return nullptr;
    }
    auto& go = engine().Instantiate(debugButtonTemplate, &transform());
    go.SetActive(true);
    auto* button = go.GetComponent<DebugButton>();
    if (!button) {
        engine::Log::Error("The debug menu's button template has no DebugButton");
        return nullptr;
    }
    button->Setup(title, std::move(onClick));
    // Being listed here is what makes an entry follow the menu's toggle. The menu keeps only a
    // reference, and callers must expect null from the failed paths above.
    elements.emplace_back(go);
    return button;
}

DebugInput* DebugMenuBase::NewInput() {
    if (!debugInputTemplate.build) {
        engine::Log::Error("The debug menu has no field template");
        return nullptr;
    }
    engine::Transform* parent = entriesParent ? entriesParent.get() : &transform();
    auto& go = engine().Instantiate(debugInputTemplate, parent);
    go.SetActive(true);
    auto* input = go.GetComponent<DebugInput>();
    if (!input) {
        engine::Log::Error("The debug menu's field template has no DebugInput");
        return nullptr;
    }
    elements.emplace_back(go);
    return input;
}

DebugInput* DebugMenuBase::CreateInput(const std::string& title,
                                       std::function<void(const std::string&)> onChanged,
                                       std::function<std::string()> getValue) {
    DebugInput* input = NewInput();
    if (!input) return nullptr;
    // Setup gets its own callback, so an empty onChanged is simply ignored on an edit.
    input->Setup(title, getValue ? getValue() : std::string(), [onChanged](const std::string& text) {
        if (onChanged) onChanged(text);
    });
    return input;
}

DebugInput* DebugMenuBase::CreateInput(const std::string& title, std::function<void(float)> onChanged,
                                       std::function<float()> getValue) {
    DebugInput* input = NewInput();
    if (!input) return nullptr;
    engine::Ref<DebugInput> ref(*input);
    // Kept as a function, not a string, because the value is read afresh after each edit.
    auto shown = [getValue] { return FormatFloat(getValue ? getValue() : 0.0f); };
    input->Setup(title, shown(), [ref, onChanged, shown](const std::string& text) {
        float value = 0;
        if (ParseWhole(text, value) && onChanged) onChanged(value);
        // Runs whether or not the text was a number. If the value is 2.5 and "abc" is typed,
        // nothing is handed on and the field returns to "2.5"; if onChanged adjusts the number,
        // the adjusted one is shown.
        if (ref) ref->OnValueChanged(shown());
    });
    return input;
}

DebugInput* DebugMenuBase::CreateInput(const std::string& title, std::function<void(int)> onChanged,
                                       std::function<int()> getValue) {
    DebugInput* input = NewInput();
    if (!input) return nullptr;
    engine::Ref<DebugInput> ref(*input);
    auto shown = [getValue] { return std::to_string(getValue ? getValue() : 0); };
    input->Setup(
        title, shown(),
        [ref, onChanged, shown](const std::string& text) {
            int value = 0;
            if (ParseWhole(text, value) && onChanged) onChanged(value);
            // As with floats, a rejected edit such as "1.5" or "99999999999" is replaced by the
            // current value.
            if (ref) ref->OnValueChanged(shown());
        },
        getValue);
    return input;
}

std::string DebugMenuBase::FormatFloat(float value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567 gives
    // "1.23457e+06". The 32 bytes are ample for that.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}
