#pragma once
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// An interface label. Rich text: <color=#RRGGBB>...</color> and <sprite=N> inline icons.
class Text : public Graphic {
public:
    enum class Alignment { Left, Center, Right };
    const std::string& text() const { return text_; }
    void set_text(std::string t) {
        if (t == text_) return;
        text_ = std::move(t);
        ++revision_;
    }
    // Grows by one each time the text changes: drawing caches by it.
    unsigned revision() const { return revision_; }
    float fontSize = 36;
    bool richText = true;
    Alignment alignment = Alignment::Center;

private:
    std::string text_;
    unsigned revision_ = 0;
};

} // namespace engine
