#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

#include <functional>
#include <string>

// A one-line text field: a tap focuses it, typed characters edit it, Return hands the text to
// its listeners; a tap elsewhere or Escape leaves it.
class DebugInputField : public engine::Component {
  public:
    engine::Ref<engine::Text> textComponent;
    engine::UiEvent<const std::string&> onValueChanged;

    const std::string& text() const { return text_; }
    // Shows a text without telling the listeners.
    void SetTextWithoutNotify(const std::string& value);
    // What an edit does: shows the text, then tells the listeners.
    void Submit(const std::string& value);
    bool focused() const { return focused_; }
    void Focus();
    void Update() override;

  private:
    std::string text_;
    bool focused_ = false;
    int focusFrame_ = -1;
};

// One titled value field of a debug menu.
class DebugInput : public engine::Component {
  public:
    engine::Ref<DebugInputField> inputField;
    engine::Ref<engine::Text> titleText;
    // Refreshes the text each time the field is shown (integer fields).
    std::function<int()> getValue;

    // Sets the title and the text; `onChanged` becomes the field's only listener.
    void Setup(const std::string& title, const std::string& value,
               std::function<void(const std::string&)> onChanged, std::function<int()> getter = {});
    void OnValueChanged(const std::string& str);
    void OnEnable() override;
};
