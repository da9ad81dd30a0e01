/*
 * Turns key presses into the text of a debug menu field and hands the finished text to its
 * listeners. Focus() starts an edit from empty text, Update() changes it frame by frame and
 * Submit() reports it on Return. Leaving by Escape or a tap keeps what was typed but reports
 * nothing. The Setup() methods connect fields and buttons to the callbacks they are given.
 */
#include "game/devtools/DebugInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/devtools/DebugButton.h"

#include <array>

void DebugInputField::SetTextWithoutNotify(const std::string& value) {
    text_ = value;
    // The bar marks focus on screen only; text_ never holds it, so listeners don't see it.
    if (textComponent) textComponent->set_text(focused_ ? text_ + "|" : text_);
}

void DebugInputField::Submit(const std::string& value) {
    SetTextWithoutNotify(value);
    onValueChanged.Invoke(text_);
}

void DebugInputField::Focus() {
    focused_ = true;
    focusFrame_ = engine().time().frameCount();
    text_.clear();
    SetTextWithoutNotify(text_);
}

void DebugInputField::Update() {
    if (!focused_) return;
    auto* input = engine().FindSystem<engine::Input>();
    if (!input) return;
    // The tap that focused the field is not a tap elsewhere.
    const bool tappedAway = input->GetPointerDown() && engine().time().frameCount() != focusFrame_;
    if (input->GetKeyDown("Escape") || tappedAway) {
        focused_ = false;
        SetTextWithoutNotify(text_);
        return;
    }
    static constexpr std::array<const char*, 12> kTyped{"0", "1", "2", "3", "4", "5",
                                                        "6", "7", "8", "9", "-", "."};
    // Keys pressed in one frame are added in kTyped order: "2" and "1" together turn "5" into
    // "512", and Backspace in that frame then leaves "51".
    std::string edited = text_;
    for (const char* key : kTyped)
        if (input->GetKeyDown(key) || input->GetKeyDown(std::string("Keypad ") + key)) edited += key;
    if (input->GetKeyDown("Backspace") && !edited.empty()) edited.pop_back();
    if (edited != text_) SetTextWithoutNotify(edited);
    if (input->GetKeyDown("Return") || input->GetKeyDown("Keypad Enter")) {
        // Cleared before Submit() so the text is redrawn without the bar.
        focused_ = false;
        Submit(text_);
    }
}

void DebugInput::Setup(const std::string& title, const std::string& value,
                       std::function<void(const std::string&)> onChanged, std::function<int()> getter) {
    if (titleText) titleText->set_text(title);
    if (inputField) {
        // Shown silently, so filling in the starting value calls neither the old listener nor the
        // new one.
        inputField->SetTextWithoutNotify(value);
        inputField->onValueChanged.RemoveAllListeners();
        inputField->onValueChanged.AddListener(std::move(onChanged));
    }
    getValue = std::move(getter);
}

void DebugInput::OnValueChanged(const std::string& str) {
    if (inputField) inputField->SetTextWithoutNotify(str);
}

void DebugInput::OnEnable() {
    if (getValue) OnValueChanged(std::to_string(getValue()));
}

void DebugButton::Setup(const std::string& titleText, std::function<void()> onClick) {
    if (title) title->set_text(titleText);
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(onClick));
}
