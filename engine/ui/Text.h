#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <string>
#include <vector>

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
    // A dark rim round the letters, so the label reads over bright or busy pictures.
    bool outline = false;
    // Draw the label smaller, down to this fraction of its size, when its wrapped lines would
    // not fit the rectangle (1: never shrink).
    float shrinkToFit = 1;

    // The text split into coloured runs and icons (one plain run when rich text is off).
    // Parsed once per change of the text.
    const std::vector<TextRun>& runs() const;
    // The text as it reads, without tags.
    std::string plainText() const;
    // The colour a run is drawn in: its tag's colour, or the label's, faded like the label.
    Color RunColor(const TextRun& run) const;

  private:
    std::string text_;
    unsigned revision_ = 0;
    mutable std::vector<TextRun> runs_;
    mutable unsigned parsedRevision_ = 0;
    mutable bool parsedRich_ = false;
    mutable bool parsed_ = false;
};

} // namespace engine
