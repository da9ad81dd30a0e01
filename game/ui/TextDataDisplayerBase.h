/*
 * Turns a list of data keys into the text of one label. Enabling subscribes and then draws once,
 * so the label is right before the first change arrives; later changes come in through
 * DataChanged, and disabling unsubscribes. Subclasses supply the value of a key and the event to
 * listen to.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/foundation/FormatText.h"

#include <string>
#include <vector>

// A label kept in step with game data: it shows the texts of its data keys, through a format
// text with {0}, {1}, ... when one is set, and refreshes when told the data changed.
template <class T> class TextDataDisplayerBase : public engine::Component {
  public:
    bool updateOnPlayerDataChanges = true;
    std::vector<T> values;
    std::string formattingText;
    std::string localizerId;
    bool IsBlueprint() const { return false; }

    engine::Text* textComponent() {
        // Kept after the first find; a miss is looked up again on the next call.
        if (!_textComponent) _textComponent = gameObject().template GetComponent<engine::Text>();
        return _textComponent;
    }
    void SetText(const std::string& text) {
        if (auto* t = textComponent()) t->set_text(text);
    }

    void DataChanged() {
        if (!updateOnPlayerDataChanges) return;
        // A localizer id wins over a format set by hand, which is overwritten here.
        if (!localizerId.empty()) formattingText = GetLocalizerText(localizerId);
        std::string shown;
        if (formattingText.empty()) {
            // Without a format only the first key is shown.
            if (!values.empty()) shown = GetValue(values.front());
        } else if (values.empty()) {
            shown = formattingText;
        } else {
            std::vector<std::string> args;
            // Arguments keep the order of the keys, so values[1] fills {1}.
            for (const T& v : values)
                args.push_back(GetValue(v));
            shown = FormatText(formattingText, args);
        }
        SetText(shown);
    }
    void DataChangedForce() {
        const bool was = updateOnPlayerDataChanges;
        updateOnPlayerDataChanges = true;
        DataChanged();
        updateOnPlayerDataChanges = was;
    }

    void OnEnable() override {
        // A label without keys is switched off before the first draw, so the text it already has
        // is not replaced. After that only DataChangedForce draws it, unless the flag is set
        // again.
        if (values.empty()) updateOnPlayerDataChanges = false;
        SubscribeOnChangeEvent();
        DataChanged();
    }
    void OnDisable() override { UnsubscribeOnChangeEvent(); }

    virtual std::string GetValue(const T& value) = 0;
    virtual void SubscribeOnChangeEvent() = 0;
    virtual void UnsubscribeOnChangeEvent() = 0;
    virtual std::vector<std::string> GetTextIds() = 0;
    virtual std::string GetLocalizerText(const std::string& textId) = 0;

  private:
    engine::Text* _textComponent = nullptr;
};
