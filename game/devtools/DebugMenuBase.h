#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "game/devtools/DebugButton.h"
#include "game/devtools/DebugInput.h"

#include <functional>
#include <string>
#include <vector>

// A collapsible on-screen menu of buttons and value fields. The concrete menu names its entries
// in CreateAllInputs; the menu's own toggle button shows and hides them.
class DebugMenuBase : public engine::Component {
  public:
    // Builders of one field and of one button (none: the menu has no toggle button).
    engine::Template debugInputTemplate;
    engine::Template debugButtonTemplate;
    // Where the entries go (the menu's object when none).
    engine::Ref<engine::Transform> entriesParent;
    engine::Ref<DebugButton> debugButton;
    // The toggle's own size on screen (none: the button template's).
    engine::Vector2 toggleSize{0, 0};
    std::vector<engine::Ref<engine::GameObject>> elements;
    bool isActive = true;
    bool isHidden = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Awake() override;

    DebugButton* CreateButton(const std::string& title, std::function<void()> onClick);
    // A text field: starts with getValue() (empty without one); each edit hands on the text.
    DebugInput* CreateInput(const std::string& title, std::function<void(const std::string&)> onChanged,
                            std::function<std::string()> getValue);
    // A float field: an edit that reads as a number is handed on; either way the field then
    // shows getValue() again.
    DebugInput* CreateInput(const std::string& title, std::function<void(float)> onChanged,
                            std::function<float()> getValue);
    // The same with whole numbers; the field also refreshes from getValue when shown.
    DebugInput* CreateInput(const std::string& title, std::function<void(int)> onChanged,
                            std::function<int()> getValue);

    virtual void ClickedToggleActive();

    // Float fields show their value in this form.
    static std::string FormatFloat(float value);

  protected:
    virtual void CreateAllInputs() = 0;

  private:
    DebugInput* NewInput();
};
